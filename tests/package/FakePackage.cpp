// SPDX-License-Identifier: GPL-3.0-or-later
// A package whose initialization fails, and a module that holds a class record of its own: what the
// loader and the registry must cope with, without the real package.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PackageLoader.h"

#include <QObject>

#include <stdexcept>

#define FAKE_EXPORT __attribute__((visibility("default")))

namespace {

QObject* CreateObject(QObject* aOwner) { return new QObject(aOwner); }
void AssignObject(void* aReference, QObject* aInstance) { *static_cast<QObject**>(aReference) = aInstance; }

const TClassRecord kModuleClass = {"TModuleClass", &QObject::staticMetaObject, CreateObject, AssignObject};

}  // namespace

extern "C" {

FAKE_EXPORT void Initialize() { throw std::runtime_error("falhou de propósito"); }
FAKE_EXPORT void Finalize() {}
FAKE_EXPORT extern const TExportDirectory ExportDirectory;
FAKE_EXPORT const TClassRecord* FakeModuleClass() { return &kModuleClass; }

}  // extern "C"

const TExportDirectory ExportDirectory = {"FakePackage.so", 0, nullptr};
