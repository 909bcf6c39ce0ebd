// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/rtl/RtlApi.h"

#include "platform/rtl/PackageError.h"
#include "platform/rtl/PackageInfo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

// The loader for hosts. A package exports three dynamic symbols: Initialize and Finalize (plain C
// functions) and ExportDirectory, its export directory. Most of a package's export names hold '@',
// which an ELF symbol name cannot (the linker reads it as a symbol version), so they are rows of the
// directory instead, found by name or ordinal.

struct TExportEntry {
  std::uint32_t Ordinal;
  const char* Name;
  const void* Address;
};

struct TExportDirectory {
  const char* LibraryName;
  std::uint32_t Count;
  const TExportEntry* Entries;
};

// An open package, as dlopen gives it.
using TPackageHandle = void*;

// Opens the package file at aPath, checks that it has the three symbols and calls Initialize. When
// any of this fails the file is closed again and EPackageError says why. Loading the same file
// again opens it again and initializes it again.
RTL_API TPackageHandle LoadPackage(const QString& aPath);
// Calls Finalize, then closes the file.
RTL_API void UnloadPackage(TPackageHandle aPackage);

RTL_API const TExportDirectory* GetExportDirectory(TPackageHandle aPackage);
// The address of the export row with that exact name, or of that ordinal; null when there is none.
RTL_API const void* GetPackageExport(TPackageHandle aPackage, std::string_view aName);
RTL_API const void* GetPackageExport(TPackageHandle aPackage, std::uint32_t aOrdinal);

// A resource of the package: the package embeds its resources in Qt's resource system under the
// folder named as its library (":/Florinel.bpl/PACKAGEINFO"). Empty when there is no such resource.
RTL_API QByteArray GetPackageResource(TPackageHandle aPackage, const QString& aName);
// The package's PACKAGEINFO resource, read; EPackageError when it is missing or malformed.
RTL_API TPackageInfo GetPackageInfo(TPackageHandle aPackage);
