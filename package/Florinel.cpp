// SPDX-License-Identifier: GPL-3.0-or-later
// The package's main unit: its module record, entry point, unit table and export directory.
#include "untForm1.h"

#include "platform/rtl/Modules.h"
#include "platform/rtl/PackageLoader.h"

#include <dlfcn.h>

#include <cstdint>
#include <iterator>

#define PACKAGE_EXPORT __attribute__((visibility("default")))

namespace {

TLibModule Module;

// The module start-up unit. On ELF the dynamic loader has set up thread-local storage before any
// code of ours runs, so there is nothing left for it to do.
void SysInitInitialization() {}
void SysInitFinalization() {}

const TPackageUnitEntry Units[] = {
    {"SysInit", SysInitInitialization, SysInitFinalization},
    {"untForm1", untForm1::Initialization, untForm1::Finalization},
};
const TPackageInfoTable PackageInfoTable = {int(std::size(Units)), Units};

int FlorinelEntry(void* aInstance, unsigned aReason) { return LibraryEntry(&Module, aInstance, aReason); }

void* ModuleInstance() {
  Dl_info lInfo{};
  dladdr(reinterpret_cast<const void*>(&FlorinelEntry), &lInfo);
  return lInfo.dli_fbase;
}

// The dynamic loader's calls on dlopen and dlclose stand for the platform's entry-point reasons.
__attribute__((constructor)) void ProcessAttach() { FlorinelEntry(ModuleInstance(), erProcessAttach); }
__attribute__((destructor)) void ProcessDetach() { FlorinelEntry(ModuleInstance(), erProcessDetach); }

const TPackageInfoTable* GetPackageInfoTable() { return &PackageInfoTable; }

}  // namespace

extern "C" {

PACKAGE_EXPORT void Initialize() { PackageLoad(&PackageInfoTable, &Module); }
PACKAGE_EXPORT void Finalize() { PackageUnload(&PackageInfoTable, &Module); }
PACKAGE_EXPORT extern const TExportDirectory ExportDirectory;

}  // extern "C"

namespace {

template <typename T>
const void* Address(T* aEntity) {
  return reinterpret_cast<const void*>(aEntity);
}

const TExportEntry Exports[] = {
    {1, "@Untform1@initialization$qqrv", Address(&untForm1::Initialization)},
    {2, "@Untform1@Finalization$qqrv", Address(&untForm1::Finalization)},
    {3, "@Untform1@frmForm1", Address(&frmForm1)},
    {4, "@$xp$18Untform1@TfrmForm1", Address(&TfrmForm1::staticMetaObject)},
    {5, "@Untform1@TfrmForm1@", Address(&TfrmForm1Class)},
    {6, "@Florinel@initialization$qqrv", Address(&FlorinelEntry)},
    {7, "@Florinel@@PackageUnload$qqrv", Address(&Finalize)},
    {8, "@Florinel@@PackageLoad$qqrv", Address(&Initialize)},
    {9, "@Florinel@@GetPackageInfoTable$qqrv", Address(&GetPackageInfoTable)},
    {10, "Finalize", Address(&Finalize)},
    {11, "Initialize", Address(&Initialize)},
    {12, "@GetPackageInfoTable", Address(&GetPackageInfoTable)},
};

}  // namespace

const TExportDirectory ExportDirectory = {"Florinel.bpl", std::uint32_t(std::size(Exports)), Exports};
