// The program entry.
#include "Forms.h"
#include "Startup.h"

int main(int argc, char** argv) {
  TApplication lApplication(argc, argv);
  return RunReportingApplicationError([&lApplication] { return RunMexolar(lApplication); });
}
