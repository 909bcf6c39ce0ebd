// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/rtl/RtlApi.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QObject;
struct QMetaObject;

// The class registry: a module makes a class known by name, and a host that knows only the name
// finds it and creates instances. Names compare as the platform's identifiers do, ignoring the
// case of ASCII letters.

// The class record that a unit defines for each class it registers.
struct TClassRecord {
  const char* ClassName;
  // The class's type information.
  const QMetaObject* TypeInfo;
  // A new instance owned by aOwner (which may be null).
  QObject* (*Create)(QObject* aOwner);
  // Writes aInstance into aReference, a variable of the class's own pointer type.
  void (*Assign)(void* aReference, QObject* aInstance);
};

class RTL_API EClassError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Registers aClass; registering it again does nothing. Another class under the same name is an
// EClassError: a host could not tell the two apart.
RTL_API void RegisterClass(const TClassRecord* aClass);
RTL_API void UnregisterClass(const TClassRecord* aClass);
// The class registered under aName, or null.
RTL_API const TClassRecord* GetClass(std::string_view aName);
// The class registered under aName; EClassError when there is none.
RTL_API const TClassRecord* FindClass(std::string_view aName);
RTL_API std::vector<const TClassRecord*> RegisteredClasses();
// Creates an instance of aClass owned by aOwner into the variable at aReference, and returns it.
RTL_API QObject* CreateForm(const TClassRecord* aClass, void* aReference, QObject* aOwner);
