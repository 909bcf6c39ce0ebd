// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry.
#include "platform/Forms.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
  TApplication lApplication(argc, argv);
  const int lResult = RunReportingApplicationError([&lApplication] { return RunMexolar(lApplication); });
  WaitForEndCopy();
  return lResult;
}
