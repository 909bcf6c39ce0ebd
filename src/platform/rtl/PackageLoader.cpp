// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rtl/PackageLoader.h"

#include <QFile>

#include <dlfcn.h>

#include <cstring>
#include <exception>
#include <string>

namespace {

using TEntryProc = void (*)();

// Opens a shared library as a package, runs its entry routines and looks up what it offers.
// LoadPackage gives the handle that the other public functions take, until UnloadPackage ends it.
// Exports are found by scanning the rows of the export directory, which also holds the library
// name that leads to the resources; the package information is one of those, decoded.
TEntryProc EntryProc(void* aHandle, const char* aName) { return reinterpret_cast<TEntryProc>(dlsym(aHandle, aName)); }

std::string Text(const QString& aText) { return aText.toStdString(); }

// Runs a package's Initialize or Finalize. Whatever it throws is turned into an EPackageError here,
// before the file is closed: the thrown object's type may live in the package, and using it after
// dlclose would run code that is gone.
std::exception_ptr RunEntry(TEntryProc aProc, const QString& aWhat) {
  try {
    aProc();
    return nullptr;
  } catch (const std::exception& e) {
    return std::make_exception_ptr(EPackageError(Text(aWhat) + "\n" + e.what()));
  } catch (...) {
    return std::make_exception_ptr(EPackageError(Text(aWhat)));
  }
}

}  // namespace

TPackageHandle LoadPackage(const QString& aPath) {
  // RTLD_NOW resolves the functions the package needs at once, so a missing one fails here and not
  // at its first call. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
  void* lHandle = dlopen(QFile::encodeName(aPath).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!lHandle)
    throw EPackageError(Text(
        QStringLiteral("Não foi possível carregar o pacote %1.\n%2").arg(aPath, QString::fromLocal8Bit(dlerror()))));
  const TEntryProc lInitialize = EntryProc(lHandle, "Initialize");
  // Finalize is looked up before Initialize runs, so that a package which could not be finalized
  // is never started.
  if (!lInitialize || !EntryProc(lHandle, "Finalize") || !dlsym(lHandle, "ExportDirectory")) {
    dlclose(lHandle);
    throw EPackageError(Text(QStringLiteral("%1 não é um pacote válido.").arg(aPath)));
  }
  if (std::exception_ptr lError =
          RunEntry(lInitialize, QStringLiteral("Falha na inicialização do pacote %1.").arg(aPath))) {
    // Finalize is not called after a failed Initialize.
    dlclose(lHandle);
    std::rethrow_exception(lError);
  }
  return lHandle;
}

// The handle must come from LoadPackage, since Finalize is called without a check for null. A
// failure in it is held until the file is closed, so the handle is spent even when this throws.
void UnloadPackage(TPackageHandle aPackage) {
  const std::exception_ptr lError =
      RunEntry(EntryProc(aPackage, "Finalize"), QStringLiteral("Falha na finalização do pacote."));
  dlclose(aPackage);
  if (lError) std::rethrow_exception(lError);
}

const TExportDirectory* GetExportDirectory(TPackageHandle aPackage) {
  return static_cast<const TExportDirectory*>(dlsym(aPackage, "ExportDirectory"));
}

// The comparison is exact, case included, and the first matching row wins. The address points into
// the package and must not be used after it is unloaded.
const void* GetPackageExport(TPackageHandle aPackage, std::string_view aName) {
  const TExportDirectory* lDirectory = GetExportDirectory(aPackage);
  for (std::uint32_t i = 0; lDirectory && i < lDirectory->Count; ++i)
    if (lDirectory->Entries[i].Name == aName) return lDirectory->Entries[i].Address;
  return nullptr;
}

// Compares the number stored in the row, not the row's position: an only row with ordinal 5 is
// found by 5, not by 0.
const void* GetPackageExport(TPackageHandle aPackage, std::uint32_t aOrdinal) {
  const TExportDirectory* lDirectory = GetExportDirectory(aPackage);
  for (std::uint32_t i = 0; lDirectory && i < lDirectory->Count; ++i)
    if (lDirectory->Entries[i].Ordinal == aOrdinal) return lDirectory->Entries[i].Address;
  return nullptr;
}

QByteArray GetPackageResource(TPackageHandle aPackage, const QString& aName) {
  const TExportDirectory* lDirectory = GetExportDirectory(aPackage);
  if (!lDirectory) return {};
  QFile lFile(QStringLiteral(":/%1/%2").arg(QString::fromUtf8(lDirectory->LibraryName), aName));
  if (!lFile.open(QIODevice::ReadOnly)) return {};
  return lFile.readAll();
}

TPackageInfo GetPackageInfo(TPackageHandle aPackage) {
  const QByteArray lData = GetPackageResource(aPackage, QStringLiteral("PACKAGEINFO"));
  // An empty resource cannot be told from a missing one here, as both come back as no bytes.
  if (lData.isEmpty()) throw EPackageError("O pacote não tem informação de pacote");
  return DecodePackageInfo(lData);
}
