// SPDX-License-Identifier: GPL-3.0-or-later
// The module list, the library entry point's work and the package load and unload services.
#include "platform/rtl/Modules.h"
#include "platform/rtl/PackageLoader.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// These tests cover the module list, the entry point that fills it, the running of a package's
// unit procedures, and the refusals of LoadPackage. Registration is checked through Listed, which
// wants a count of exactly one, so a module entered twice fails as surely as a missing one. The
// unit procedures append to the shared list Ran, and the package tests compare that list with the
// expected order of steps. Ran and the two failure switches are globals, so the fixture resets
// them before each of its tests.
bool Listed(const TLibModule* aModule) {
  const std::vector<const TLibModule*> lModules = RegisteredModules();
  return std::count(lModules.begin(), lModules.end(), aModule) == 1;
}

TEST(ModuleList, HoldsEachRegisteredModuleOnceUntilItIsUnregistered) {
  int lFirstPlace = 0, lSecondPlace = 0;
  TLibModule lFirst, lSecond;
  lFirst.Instance = &lFirstPlace;
  lSecond.Instance = &lSecondPlace;
  RegisterModule(&lFirst);
  RegisterModule(&lSecond);
  // A repeated registration must not add a second entry, because the single UnregisterModule below
  // has to remove the module completely.
  RegisterModule(&lFirst);
  EXPECT_TRUE(Listed(&lFirst));
  EXPECT_TRUE(Listed(&lSecond));
  EXPECT_EQ(FindModule(&lSecondPlace), &lSecond);

  UnregisterModule(&lFirst);
  EXPECT_FALSE(Listed(&lFirst));
  EXPECT_TRUE(Listed(&lSecond));
  EXPECT_EQ(FindModule(&lFirstPlace), nullptr);
  UnregisterModule(&lFirst);  // no longer listed: nothing happens
  // The list holds addresses of local variables, so both modules must be off it before this test
  // returns.
  UnregisterModule(&lSecond);
  EXPECT_FALSE(Listed(&lSecond));
}

TEST(LibraryEntry, RegistersOnAttachUnregistersOnDetachAndSucceedsForEveryReason) {
  int lPlace = 0;
  TLibModule lModule;
  EXPECT_EQ(LibraryEntry(&lModule, &lPlace, erProcessAttach), 1);
  EXPECT_EQ(lModule.Flags, unsigned(mfLibrary | mfPackage));
  EXPECT_EQ(lModule.Instance, &lPlace);
  EXPECT_TRUE(Listed(&lModule));
  // Thread reasons also answer 1 but leave the list alone. Only the process detach further down
  // takes the module off.
  EXPECT_EQ(LibraryEntry(&lModule, &lPlace, erThreadAttach), 1);
  EXPECT_EQ(LibraryEntry(&lModule, &lPlace, erThreadDetach), 1);
  EXPECT_TRUE(Listed(&lModule));
  EXPECT_EQ(LibraryEntry(&lModule, &lPlace, erProcessDetach), 1);
  EXPECT_FALSE(Listed(&lModule));
}

TEST(LibraryEntry, ClosesTheSeparateResourceLibraryOnDetach) {
  // RTLD_NOLOAD loads nothing and yields a handle only if the library is already resident. A copy
  // left open earlier would make the final check meaningless, hence the assertion.
  ASSERT_EQ(dlopen(FAKE_PACKAGE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the test";
  int lPlace = 0;
  TLibModule lModule;
  LibraryEntry(&lModule, &lPlace, erProcessAttach);
  // This handle is the only one open on the library, so the detach has to close it for the last
  // check to find the library gone.
  lModule.ResInstance = dlopen(FAKE_PACKAGE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lModule.ResInstance, nullptr) << dlerror();
  LibraryEntry(&lModule, &lPlace, erProcessDetach);
  EXPECT_EQ(lModule.ResInstance, nullptr);
  EXPECT_EQ(dlopen(FAKE_PACKAGE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "still open";
}

// A table of three units that write down what runs; unit B can be told to fail.
std::vector<std::string> Ran;
bool FailInitB = false, FailFinB = false;

void InitA() { Ran.push_back("A+"); }
void FinA() { Ran.push_back("A-"); }
// The step is written down before the throw, so Ran shows a failing part as having run.
void InitB() {
  Ran.push_back("B+");
  if (FailInitB) throw std::runtime_error("B não iniciou");
}
void FinB() {
  Ran.push_back("B-");
  if (FailFinB) throw std::runtime_error("B não terminou");
}
void InitC() { Ran.push_back("C+"); }
void FinC() { Ran.push_back("C-"); }

// The entry with two null procedures leaves no trace in Ran, which shows that a unit without code
// is passed over.
const TPackageUnitEntry kUnits[] = {
    {"A", InitA, FinA}, {"Empty", nullptr, nullptr}, {"B", InitB, FinB}, {"C", InitC, FinC}};
// The 4 is the number of entries in kUnits and has to change together with that array.
const TPackageInfoTable kTable = {4, kUnits};

class PackageServices : public ::testing::Test {
protected:
  void SetUp() override {
    Ran.clear();
    FailInitB = FailFinB = false;
  }
  TLibModule oModule;
};

using TSteps = std::vector<std::string>;

// Each load runs the whole table again instead of only raising a count, so two loads need two
// unloads, each running C, B, A. An unload beyond the loads runs nothing.
TEST_F(PackageServices, LoadRunsTableOrderAndUnloadTheReverseOncePerOutstandingLoad) {
  const struct {
    const char* What;
    int Loads, Unloads;
    TSteps Expected;
  } lCases[] = {
      {"load", 1, 0, {"A+", "B+", "C+"}},
      {"load, unload", 1, 1, {"A+", "B+", "C+", "C-", "B-", "A-"}},
      {"unload without a load", 0, 1, {}},
      {"load, two unloads", 1, 2, {"A+", "B+", "C+", "C-", "B-", "A-"}},
      {"two loads, two unloads", 2, 2, {"A+", "B+", "C+", "A+", "B+", "C+", "C-", "B-", "A-", "C-", "B-", "A-"}},
  };
  for (const auto& c : lCases) {
    Ran.clear();
    TLibModule lModule;
    for (int i = 0; i < c.Loads; ++i) PackageLoad(&kTable, &lModule);
    for (int i = 0; i < c.Unloads; ++i) PackageUnload(&kTable, &lModule);
    EXPECT_EQ(Ran, c.Expected) << c.What;
    // The count stops at zero: one load and two unloads give max(0, -1), which is 0.
    EXPECT_EQ(lModule.LoadCount, std::max(0, c.Loads - c.Unloads)) << c.What;
  }
}

TEST_F(PackageServices, AFailedInitializationFinalizesTheUnitsBeforeItAndCountsNoLoad) {
  FailInitB = true;
  // The inner catch checks the message and then rethrows, since EXPECT_THROW needs the exception
  // to reach it.
  EXPECT_THROW(
      try { PackageLoad(&kTable, &oModule); } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "B não iniciou");
        throw;
      },
      std::runtime_error);
  // A had finished and is undone. B began but did not finish, so there is no B-, and C was never
  // reached.
  EXPECT_EQ(Ran, (TSteps{"A+", "B+", "A-"}));
  EXPECT_EQ(oModule.LoadCount, 0);
  Ran.clear();
  PackageUnload(&kTable, &oModule);
  EXPECT_TRUE(Ran.empty());
}

TEST_F(PackageServices, AFailedFinalizationStillFinalizesTheOtherUnits) {
  PackageLoad(&kTable, &oModule);
  FailFinB = true;
  Ran.clear();
  EXPECT_THROW(PackageUnload(&kTable, &oModule), std::runtime_error);
  // The error from B reaches the caller only after A has been finalized too, and the load no
  // longer counts.
  EXPECT_EQ(Ran, (TSteps{"C-", "B-", "A-"}));
  EXPECT_EQ(oModule.LoadCount, 0);
}

TEST_F(PackageServices, TheWatcherSeesEveryPartThatRuns) {
  std::vector<std::string> lSeen;
  TUnitWatcher lOld = SetUnitWatcher([&](const char* aUnit, TUnitPart aPart) {
    lSeen.push_back(std::string(aUnit) + (aPart == TUnitPart::upInitialization ? "+" : "-"));
  });
  PackageLoad(&kTable, &oModule);
  PackageUnload(&kTable, &oModule);
  // The watcher writes to the local lSeen, so the former one goes back before that list is
  // destroyed.
  SetUnitWatcher(lOld);
  EXPECT_EQ(lSeen, (TSteps{"A+", "B+", "C+", "C-", "B-", "A-"}));
  EXPECT_EQ(lSeen, Ran);
}

TEST(PackageLoader, RefusesWhatIsNotALoadablePackageAndSaysWhy) {
  const struct {
    const char* Path;
    const char* Said;
  } lCases[] = {
      {"/nao/existe/Nada.bpl", "Não foi possível carregar o pacote /nao/existe/Nada.bpl."},
      {RTL_PATH, "não é um pacote válido"},
      {FAKE_PACKAGE_PATH, "falhou de propósito"},
  };
  for (const auto& c : lCases) {
    try {
      LoadPackage(QString::fromUtf8(c.Path));
      ADD_FAILURE() << c.Path << " loaded";
    } catch (const EPackageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Said), std::string::npos) << e.what();
    }
  }
  // The package whose initialization failed was closed again.
  EXPECT_EQ(dlopen(FAKE_PACKAGE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
