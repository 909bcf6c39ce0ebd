// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the catalogue's and the data layer's tests: a QCoreApplication, so that these
// binaries link no widgets and a wrong-way include fails to link.
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const TTestEnvironment lEnvironment;
  QCoreApplication lApplication(argc, argv);
  return RUN_ALL_TESTS();
}
