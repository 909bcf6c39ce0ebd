// SPDX-License-Identifier: GPL-3.0-or-later
// The class registry: names, duplicates, creation into a variable, and classes going with their module.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Modules.h"

#include <QObject>
#include <QPointer>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Class records are registered, looked up by name, used to create objects and taken off again. The
// two local records share a name but for its case, which makes one stand in the other's way. The
// last test loads a real library and attaches it as a module, to see its record leave the registry
// with it. The registry is shared by the tests of this program, so the fixture clears both local
// records after each one.
QObject* CreateObject(QObject* aOwner) { return new QObject(aOwner); }
// The variable arrives untyped, so the caller must pass the address of a QObject*.
void AssignObject(void* aReference, QObject* aInstance) { *static_cast<QObject**>(aReference) = aInstance; }

const TClassRecord kFoo = {"TFoo", &QObject::staticMetaObject, CreateObject, AssignObject};
const TClassRecord kOtherFoo = {"TFOO", &QObject::staticMetaObject, CreateObject, AssignObject};

class ClassRegistry : public ::testing::Test {
protected:
  // Runs after tests that registered neither record too, so removing an absent class has to be
  // harmless.
  void TearDown() override {
    UnregisterClass(&kFoo);
    UnregisterClass(&kOtherFoo);
  }
};

TEST_F(ClassRegistry, FindsARegisteredClassByItsNameIgnoringCase) {
  RegisterClass(&kFoo);
  const struct {
    const char* Name;
    const TClassRecord* Found;
  } lCases[] = {{"TFoo", &kFoo}, {"tfoo", &kFoo}, {"TFOO", &kFoo}, {"TFo", nullptr}, {"TFooo", nullptr}, {"", nullptr}};
  for (const auto& c : lCases) EXPECT_EQ(GetClass(c.Name), c.Found) << c.Name;
}

TEST_F(ClassRegistry, RegisteringTheSameClassAgainKeepsOneEntry) {
  RegisterClass(&kFoo);
  RegisterClass(&kFoo);
  const auto lClasses = RegisteredClasses();
  EXPECT_EQ(std::count(lClasses.begin(), lClasses.end(), &kFoo), 1);
  // One removal is enough after two registrations: they are not counted.
  UnregisterClass(&kFoo);
  EXPECT_EQ(GetClass("TFoo"), nullptr);
}

TEST_F(ClassRegistry, AnotherClassUnderATakenNameIsRefused) {
  RegisterClass(&kFoo);
  EXPECT_THROW(RegisterClass(&kOtherFoo), EClassError);
  EXPECT_EQ(GetClass("TFoo"), &kFoo);
}

TEST_F(ClassRegistry, FindClassNamesTheClassItDidNotFind) {
  try {
    FindClass("TfrmNenhum");
    // Without this line the test would pass if nothing were thrown.
    FAIL() << "found";
  } catch (const EClassError& e) {
    EXPECT_STREQ(e.what(), "Classe TfrmNenhum não encontrada");
  }
}

TEST_F(ClassRegistry, CreateFormMakesAnOwnedInstanceIntoTheVariable) {
  RegisterClass(&kFoo);
  QObject lOwner;
  QObject* lVariable = nullptr;
  QObject* lInstance = CreateForm(FindClass("TFoo"), &lVariable, &lOwner);
  EXPECT_EQ(lVariable, lInstance);
  EXPECT_EQ(lInstance->parent(), &lOwner);
  // With no variable given, the instance is only returned.
  EXPECT_EQ(CreateForm(&kFoo, nullptr, &lOwner)->parent(), &lOwner);
}

TEST_F(ClassRegistry, UnregisteringAModuleTakesOnlyItsOwnClasses) {
  void* lLibrary = dlopen(FAKE_PACKAGE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lLibrary, nullptr) << dlerror();
  using TClassProc = const TClassRecord* (*)();
  const TClassRecord* lModuleClass = reinterpret_cast<TClassProc>(dlsym(lLibrary, "FakeModuleClass"))();
  // dladdr tells which library an address lies in. The base it gives identifies the module to
  // LibraryEntry, and the record lies inside that same library.
  Dl_info lInfo{};
  ASSERT_NE(dladdr(lModuleClass, &lInfo), 0);
  TLibModule lModule;
  LibraryEntry(&lModule, lInfo.dli_fbase, erProcessAttach);

  RegisterClass(&kFoo);
  RegisterClass(lModuleClass);
  EXPECT_EQ(GetClass("TModuleClass"), lModuleClass);
  // Must come before lModule goes out of scope and before dlclose, which may unmap the record the
  // registry points to.
  LibraryEntry(&lModule, lInfo.dli_fbase, erProcessDetach);
  EXPECT_EQ(GetClass("TModuleClass"), nullptr);
  EXPECT_EQ(GetClass("TFoo"), &kFoo);
  dlclose(lLibrary);
}

}  // namespace
