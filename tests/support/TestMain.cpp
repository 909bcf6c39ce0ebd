// The main of every test binary: Qt offscreen with private runtime and config folders, the
// application object of the program, and pt_BR as the regional settings the program is made for.
#include "platform/Forms.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir lRuntime;
  QFile::setPermissions(lRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(lRuntime.path()));
  QTemporaryDir lConfig;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(lConfig.path()));
  // A developer's own database password must not leak into the tests.
  qunsetenv("ISC_USER");
  qunsetenv("ISC_PASSWORD");
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  TApplication lApplication(argc, argv);
  return RUN_ALL_TESTS();
}
