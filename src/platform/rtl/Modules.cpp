// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rtl/Modules.h"

#include "platform/rtl/RtlInternal.h"

#include <dlfcn.h>

#include <exception>
#include <mutex>

namespace {

// Keeps the process's linked list of loaded modules and runs the start and stop parts of their
// units. LibraryEntry puts a module on the list at attach and takes it off at detach, which also
// drops its registered classes. PackageLoad and PackageUnload walk a unit table forwards and
// backwards through RunPart, which tells the watcher before each part. One mutex guards the list,
// the load counts and the watcher, and it is released before any unit code runs.
struct TModuleList {
  std::mutex Lock;
  TLibModule* Head = nullptr;
  TUnitWatcher Watcher;
};

TModuleList& ModuleList() {
  static TModuleList lList;
  return lList;
}

// A unit without the requested part is skipped before the watcher hears of it. The watcher is
// copied under the lock and called outside it, so it and the unit's code can call back into
// functions here that take the same non-recursive mutex.
void RunPart(const TPackageUnitEntry& aUnit, TUnitPart aPart) {
  const TUnitProc lProc = aPart == TUnitPart::upInitialization ? aUnit.Init : aUnit.FInit;
  if (!lProc) return;
  TUnitWatcher lWatcher;
  {
    std::lock_guard lGuard(ModuleList().Lock);
    lWatcher = ModuleList().Watcher;
  }
  if (lWatcher) lWatcher(aUnit.UnitName, aPart);
  lProc();
}

// Finalizes units aCount-1 down to 0; every unit gets its turn even when one before it fails, and the
// first failure goes on to the caller.
void FinalizeUnits(const TPackageInfoTable* aTable, int aCount) {
  std::exception_ptr lFirstError;
  for (int i = aCount - 1; i >= 0; --i) {
    try {
      RunPart(aTable->UnitInfo[i], TUnitPart::upFinalization);
    } catch (...) {
      if (!lFirstError) lFirstError = std::current_exception();
    }
  }
  if (lFirstError) std::rethrow_exception(lFirstError);
}

}  // namespace

void RegisterModule(TLibModule* aModule) {
  TModuleList& lList = ModuleList();
  std::lock_guard lGuard(lList.Lock);
  // Linking a listed module again would overwrite its Next and could close the list into a loop.
  for (TLibModule* lModule = lList.Head; lModule; lModule = lModule->Next)
    if (lModule == aModule) return;
  aModule->Next = lList.Head;
  lList.Head = aModule;
}

void UnregisterModule(TLibModule* aModule) {
  {
    TModuleList& lList = ModuleList();
    std::lock_guard lGuard(lList.Lock);
    // lLink points at the pointer that leads to the current module, so removing the head needs no
    // separate case.
    for (TLibModule** lLink = &lList.Head; *lLink; lLink = &(*lLink)->Next) {
      if (*lLink == aModule) {
        *lLink = aModule->Next;
        aModule->Next = nullptr;
        break;
      }
    }
  }
  // Runs after the list's lock is released, so this lock and the class list's are not held
  // together, and runs even when aModule was not listed.
  UnregisterModuleClasses(aModule->Instance);
}

std::vector<const TLibModule*> RegisteredModules() {
  TModuleList& lList = ModuleList();
  std::lock_guard lGuard(lList.Lock);
  std::vector<const TLibModule*> lModules;
  for (const TLibModule* lModule = lList.Head; lModule; lModule = lModule->Next) lModules.push_back(lModule);
  return lModules;
}

const TLibModule* FindModule(const void* aInstance) {
  for (const TLibModule* lModule : RegisteredModules())
    if (lModule->Instance == aInstance) return lModule;
  return nullptr;
}

int LibraryEntry(TLibModule* aModule, void* aInstance, unsigned aReason) {
  aModule->Flags |= mfLibrary | mfPackage;
  aModule->Instance = aInstance;
  if (aReason == erProcessAttach) {
    RegisterModule(aModule);
  } else if (aReason == erProcessDetach) {
    UnregisterModule(aModule);
    if (aModule->ResInstance) {
      dlclose(aModule->ResInstance);
      // Cleared so that a repeated detach does not close the same handle twice.
      aModule->ResInstance = nullptr;
    }
  }
  return 1;
}

void PackageLoad(const TPackageInfoTable* aTable, TLibModule* aModule) {
  int lDone = 0;
  try {
    // lDone outlives the loop to tell how far it came: if unit 2 throws, lDone is 2 and units 1
    // and 0 are finalized.
    for (; lDone < aTable->UnitCount; ++lDone) RunPart(aTable->UnitInfo[lDone], TUnitPart::upInitialization);
  } catch (...) {
    // The failing unit did not finish its initialization, so only those before it are finalized;
    // the original error is the one the caller needs.
    try {
      FinalizeUnits(aTable, lDone);
    } catch (...) {}
    throw;
  }
  std::lock_guard lGuard(ModuleList().Lock);
  // Counted only once every unit has started, so a failed load leaves nothing for PackageUnload to
  // undo.
  ++aModule->LoadCount;
}

void PackageUnload(const TPackageInfoTable* aTable, TLibModule* aModule) {
  {
    std::lock_guard lGuard(ModuleList().Lock);
    if (aModule->LoadCount == 0) return;
    // Counted down before the units stop, so the load is used up even when a finalization part
    // throws.
    --aModule->LoadCount;
  }
  FinalizeUnits(aTable, aTable->UnitCount);
}

TUnitWatcher SetUnitWatcher(TUnitWatcher aWatcher) {
  std::lock_guard lGuard(ModuleList().Lock);
  TUnitWatcher lOld = std::move(ModuleList().Watcher);
  ModuleList().Watcher = std::move(aWatcher);
  return lOld;
}
