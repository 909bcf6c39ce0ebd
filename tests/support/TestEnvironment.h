// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>

// What every test binary's main sets up before the application object exists: private runtime,
// config, cache and data folders, no database login of the developer's own, and pt_BR as the regional settings
// the program is made for.
class TTestEnvironment {
public:
  TTestEnvironment();

private:
  QTemporaryDir oRuntime;
  QTemporaryDir oConfig;
  QTemporaryDir oCache;
  QTemporaryDir oData;
};
