// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every benchmark binary: Qt offscreen with a private runtime folder, the application
// object of the program, and pt_BR as the regional settings the program is made for.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/Forms.h"

int main(int argc, char** argv) {
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir lRuntime;
  QFile::setPermissions(lRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(lRuntime.path()));
  // The program keeps a copy of the catalogue among the user's caches; a run keeps its own.
  QTemporaryDir lCache;
  qputenv("XDG_CACHE_HOME", QFile::encodeName(lCache.path()));
  // And the automatic copies of the books among the user's data, under the run's own settings.
  QTemporaryDir lData, lConfig;
  qputenv("XDG_DATA_HOME", QFile::encodeName(lData.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(lConfig.path()));
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  TApplication lApplication(argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
