// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/rtl/RtlApi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QList>

#include <cstdint>

// The package-information record (resource PACKAGEINFO): what a package is, which packages it needs
// and which units it holds. The byte layout is in README.md.

enum TPackageFlag : std::uint32_t {
  pfRunOnly = 1u << 2,               // for running only, not for installing into a design environment
  pfConsumedByToolChain = 1u << 20,  // consumed by the platform's own tool chain
  pfProducedByToolChain = 3u << 26,  // producer field (bits 26 and 27): the platform's own tool chain
  pfPackageModule = 1u << 30,        // a package, not a program or plain library
};

enum TUnitFlag : std::uint8_t {
  ufMainUnit = 0x01,
  ufPackageUnit = 0x02,
  ufWeakUnit = 0x04,
  ufImplicitUnit = 0x10,  // used by every module without being named (the start-up unit)
};

struct TPackageUnitInfo {
  QString Name;
  std::uint8_t Flags = 0;
  std::uint8_t Hash = 0;
};

struct TPackageInfo {
  std::uint32_t Flags = 0;
  QStringList Requires;
  QList<TPackageUnitInfo> Contains;
  QString Name;
};

// The one-byte hash of a unit name: over the name's bytes with ASCII letters in upper case, rotate
// the hash left by one bit, then exclusive-or the byte in.
RTL_API std::uint8_t UnitNameHash(const QString& aName);

// Names longer than 255 bytes in UTF-8 cannot be written: std::length_error.
RTL_API QByteArray EncodePackageInfo(const TPackageInfo& aInfo);
// EPackageError (PackageError.h) for a record that is cut short, too long or holds a unit whose
// hash does not match its name.
RTL_API TPackageInfo DecodePackageInfo(const QByteArray& aData);
