// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/rtl/RtlApi.h"

#include <functional>
#include <vector>

// The module list and the package load and unload services. Every library of the platform (a
// package or a host) describes itself with a module record and registers it while it is loaded;
// there is one list a process, kept by this library.

enum TModuleFlag : unsigned {
  mfLibrary = 0x1,  // a shared library rather than a program
  mfPackage = 0x2,  // a run-time package, with a unit table and an export directory
};

struct TLibModule {
  TLibModule* Next = nullptr;
  // The load address of the module, which identifies it (dladdr's base address).
  void* Instance = nullptr;
  // A separate resource library (a translation, say), opened with dlopen; null when none was loaded.
  void* ResInstance = nullptr;
  unsigned Flags = 0;
  // How many package loads are outstanding: PackageLoad counts up, PackageUnload back.
  int LoadCount = 0;
};

// Adds aModule to the list; a module that is already listed stays once.
RTL_API void RegisterModule(TLibModule* aModule);
// Takes aModule off the list, with every class it registered.
RTL_API void UnregisterModule(TLibModule* aModule);
RTL_API std::vector<const TLibModule*> RegisteredModules();
// The listed module loaded at aInstance, or null.
RTL_API const TLibModule* FindModule(const void* aInstance);

// The reasons for which the loader calls a library's entry point.
enum TEntryReason : unsigned {
  erProcessDetach = 0,
  erProcessAttach = 1,
  erThreadAttach = 2,
  erThreadDetach = 3,
};

// The work of a package's entry point: marks aModule as a library and a package loaded at
// aInstance; on attach registers it, on detach unregisters it and closes its separate resource
// library. Gives 1 (success) for every reason.
RTL_API int LibraryEntry(TLibModule* aModule, void* aInstance, unsigned aReason);

// A package's unit table: one row a unit, with its initialization and finalization parts (either
// may be null), platform units first and the package's own units last.
using TUnitProc = void (*)();

struct TPackageUnitEntry {
  const char* UnitName;
  TUnitProc Init;
  TUnitProc FInit;
};

struct TPackageInfoTable {
  int UnitCount;
  const TPackageUnitEntry* UnitInfo;
};

// Runs the initialization parts in table order. When one fails, the parts already run are finalized
// in reverse order and the error goes on to the caller.
RTL_API void PackageLoad(const TPackageInfoTable* aTable, TLibModule* aModule);
// Runs the finalization parts in reverse order, once for every PackageLoad still outstanding on
// aModule; with none outstanding it runs nothing, so that no unit counts below zero.
RTL_API void PackageUnload(const TPackageInfoTable* aTable, TLibModule* aModule);

// Watching units start and stop, for a host that wants to know (a debugger, a test).
enum class TUnitPart { upInitialization, upFinalization };
using TUnitWatcher = std::function<void(const char* aUnitName, TUnitPart aPart)>;
// Installs aWatcher and gives back the one it replaces.
RTL_API TUnitWatcher SetUnitWatcher(TUnitWatcher aWatcher);
