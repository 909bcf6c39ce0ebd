// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rtl/ClassRegistry.h"

#include "platform/rtl/RtlInternal.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>

namespace {

// Keeps one list of class records for the process, each paired with the load address of the
// library that holds it, so that a class can be found by name and a module's classes can be
// dropped together. The functions that read or change the list take its mutex first, and Lookup
// relies on its callers for that. Creating an instance goes straight through the record's function
// pointers, without the list or its lock.
struct TRegisteredClass {
  const TClassRecord* Class;
  const void* ModuleInstance;  // load address of the module that holds the record
};

struct TClassList {
  std::mutex Lock;
  std::vector<TRegisteredClass> Classes;
};

// Built on the first call, so a registration made during static initialization already finds a
// constructed list.
TClassList& ClassList() {
  static TClassList lList;
  return lList;
}

char UpperAscii(char aChar) { return aChar >= 'a' && aChar <= 'z' ? char(aChar - 'a' + 'A') : aChar; }

// Lengths must match too: "TForm" equals "TFORM" but not "TForm1".
bool SameName(std::string_view aLeft, std::string_view aRight) {
  return std::equal(aLeft.begin(), aLeft.end(), aRight.begin(), aRight.end(),
                    [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
}

const void* ModuleInstanceOf(const void* aAddress) {
  Dl_info lInfo{};
  return dladdr(aAddress, &lInfo) ? lInfo.dli_fbase : nullptr;
}

// Callers hold the lock.
const TClassRecord* Lookup(std::string_view aName) {
  for (const TRegisteredClass& lEntry : ClassList().Classes)
    if (SameName(lEntry.Class->ClassName, aName)) return lEntry.Class;
  return nullptr;
}

}  // namespace

void RegisterClass(const TClassRecord* aClass) {
  TClassList& lList = ClassList();
  std::lock_guard lGuard(lList.Lock);
  // Lookup, not GetClass: the mutex is not recursive, and GetClass would lock it a second time.
  if (const TClassRecord* lKnown = Lookup(aClass->ClassName)) {
    if (lKnown == aClass) return;
    throw EClassError(std::string("A classe ") + aClass->ClassName + " já está registrada");
  }
  lList.Classes.push_back({aClass, ModuleInstanceOf(aClass)});
}

void UnregisterClass(const TClassRecord* aClass) {
  TClassList& lList = ClassList();
  std::lock_guard lGuard(lList.Lock);
  std::erase_if(lList.Classes, [aClass](const TRegisteredClass& e) { return e.Class == aClass; });
}

void UnregisterModuleClasses(const void* aInstance) {
  // Entries whose module dladdr could not name hold a null address; without this check a null
  // aInstance would remove all of them.
  if (!aInstance) return;
  TClassList& lList = ClassList();
  std::lock_guard lGuard(lList.Lock);
  std::erase_if(lList.Classes, [aInstance](const TRegisteredClass& e) { return e.ModuleInstance == aInstance; });
}

const TClassRecord* GetClass(std::string_view aName) {
  std::lock_guard lGuard(ClassList().Lock);
  return Lookup(aName);
}

const TClassRecord* FindClass(std::string_view aName) {
  if (const TClassRecord* lClass = GetClass(aName)) return lClass;
  throw EClassError("Classe " + std::string(aName) + " não encontrada");
}

std::vector<const TClassRecord*> RegisteredClasses() {
  std::lock_guard lGuard(ClassList().Lock);
  std::vector<const TClassRecord*> lClasses;
  for (const TRegisteredClass& lEntry : ClassList().Classes) lClasses.push_back(lEntry.Class);
  return lClasses;
}

QObject* CreateForm(const TClassRecord* aClass, void* aReference, QObject* aOwner) {
  QObject* lInstance = aClass->Create(aOwner);
  // Written only after Create returns, so code running inside the constructor still sees the
  // variable's old value.
  if (aReference) aClass->Assign(aReference, lInstance);
  return lInstance;
}
