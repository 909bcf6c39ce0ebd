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

QObject* CreateObject(QObject* aOwner) { return new QObject(aOwner); }
void AssignObject(void* aReference, QObject* aInstance) { *static_cast<QObject**>(aReference) = aInstance; }

const TClassRecord Foo = {"TFoo", &QObject::staticMetaObject, CreateObject, AssignObject};
const TClassRecord OtherFoo = {"TFOO", &QObject::staticMetaObject, CreateObject, AssignObject};

class ClassRegistry : public ::testing::Test {
protected:
  void TearDown() override {
    UnregisterClass(&Foo);
    UnregisterClass(&OtherFoo);
  }
};

TEST_F(ClassRegistry, FindsARegisteredClassByItsNameIgnoringCase) {
  RegisterClass(&Foo);
  const struct {
    const char* Name;
    const TClassRecord* Found;
  } lCases[] = {{"TFoo", &Foo}, {"tfoo", &Foo}, {"TFOO", &Foo}, {"TFo", nullptr}, {"TFooo", nullptr}, {"", nullptr}};
  for (const auto& c : lCases) EXPECT_EQ(GetClass(c.Name), c.Found) << c.Name;
}

TEST_F(ClassRegistry, RegisteringTheSameClassAgainKeepsOneEntry) {
  RegisterClass(&Foo);
  RegisterClass(&Foo);
  const auto lClasses = RegisteredClasses();
  EXPECT_EQ(std::count(lClasses.begin(), lClasses.end(), &Foo), 1);
  UnregisterClass(&Foo);
  EXPECT_EQ(GetClass("TFoo"), nullptr);
}

TEST_F(ClassRegistry, AnotherClassUnderATakenNameIsRefused) {
  RegisterClass(&Foo);
  EXPECT_THROW(RegisterClass(&OtherFoo), EClassError);
  EXPECT_EQ(GetClass("TFoo"), &Foo);
}

TEST_F(ClassRegistry, FindClassNamesTheClassItDidNotFind) {
  try {
    FindClass("TfrmNenhum");
    FAIL() << "found";
  } catch (const EClassError& e) {
    EXPECT_STREQ(e.what(), "Classe TfrmNenhum não encontrada");
  }
}

TEST_F(ClassRegistry, CreateFormMakesAnOwnedInstanceIntoTheVariable) {
  RegisterClass(&Foo);
  QObject lOwner;
  QObject* lVariable = nullptr;
  QObject* lInstance = CreateForm(FindClass("TFoo"), &lVariable, &lOwner);
  EXPECT_EQ(lVariable, lInstance);
  EXPECT_EQ(lInstance->parent(), &lOwner);
  EXPECT_EQ(CreateForm(&Foo, nullptr, &lOwner)->parent(), &lOwner);
}

TEST_F(ClassRegistry, UnregisteringAModuleTakesOnlyItsOwnClasses) {
  void* lLibrary = dlopen(FAKE_PACKAGE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lLibrary, nullptr) << dlerror();
  using TClassProc = const TClassRecord* (*)();
  const TClassRecord* lModuleClass = reinterpret_cast<TClassProc>(dlsym(lLibrary, "FakeModuleClass"))();
  Dl_info lInfo{};
  ASSERT_NE(dladdr(lModuleClass, &lInfo), 0);
  TLibModule lModule;
  LibraryEntry(&lModule, lInfo.dli_fbase, erProcessAttach);

  RegisterClass(&Foo);
  RegisterClass(lModuleClass);
  EXPECT_EQ(GetClass("TModuleClass"), lModuleClass);
  LibraryEntry(&lModule, lInfo.dli_fbase, erProcessDetach);
  EXPECT_EQ(GetClass("TModuleClass"), nullptr);
  EXPECT_EQ(GetClass("TFoo"), &Foo);
  dlclose(lLibrary);
}

}  // namespace
