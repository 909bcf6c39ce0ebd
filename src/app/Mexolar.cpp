// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry.
#include "platform/Forms.h"
#include "app/Startup.h"

#include <cstdio>

int main(int argc, char** argv) {
  // Without a display Qt would abort with its own advice in English; the cook gets one line instead.
  if (!GraphicalSessionAvailable(argc, argv)) {
    std::fprintf(stderr, "%s\n", NoGraphicalSessionText().toLocal8Bit().constData());
    return 1;
  }
  ExitQuietlyWhenTheDisplayFails();
  TApplication lApplication(argc, argv);
  const int lResult = RunReportingApplicationError([&lApplication] { return RunMexolar(lApplication); });
  WaitForEndCopy();
  return lResult;
}
