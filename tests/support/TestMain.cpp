// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the window tests: Qt offscreen and the application object of the program.
#include "TestEnvironment.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const TTestEnvironment lEnvironment;
  TApplication lApplication(argc, argv);
  return RUN_ALL_TESTS();
}
