// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnvironment.h"

#include <QFile>
#include <QLocale>

TTestEnvironment::TTestEnvironment() {
  QFile::setPermissions(oRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(oRuntime.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(oConfig.path()));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(oCache.path()));
  qputenv("XDG_DATA_HOME", QFile::encodeName(oData.path()));  // the automatic copies of the books
  // A developer's own database password must not leak into the tests.
  qunsetenv("ISC_USER");
  qunsetenv("ISC_PASSWORD");
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
