// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rtl/PackageInfo.h"

#include "platform/rtl/PackageError.h"

#include <stdexcept>

namespace {

// Turns a TPackageInfo into one flat byte record and back. The encoder appends the flags, the
// required packages, the units and the package's own name, and the decoder reads them in that same
// order, so a change on one side needs its match on the other. Numbers take four bytes, lowest
// first, and a name is a length byte followed by its UTF-8 bytes. The decoder checks each unit's
// stored hash against its name, while the encoder writes the hash it is given.
void PutU32(QByteArray& aData, std::uint32_t aValue) {
  for (int i = 0; i < 4; ++i) aData.append(char((aValue >> (8 * i)) & 0xFF));
}

void PutName(QByteArray& aData, const QString& aName) {
  const QByteArray lBytes = aName.toUtf8();
  // The length must fit the single byte written below. It counts bytes, not characters: 128 times
  // "ã" is 256 bytes and is refused.
  if (lBytes.size() > 255)
    throw std::length_error("nome longo demais para o registro do pacote: " + lBytes.toStdString());
  aData.append(char(lBytes.size()));
  aData.append(lBytes);
}

// Keeps a reference to the bytes, so the array must outlive the reader. Reads check the bytes left
// before oPos moves past them.
class TReader {
public:
  explicit TReader(const QByteArray& aData) : oData(aData) {}

  std::uint8_t U8() {
    Need(1);
    return std::uint8_t(oData[oPos++]);
  }
  std::uint32_t U32() {
    std::uint32_t lValue = 0;
    for (int i = 0; i < 4; ++i) lValue |= std::uint32_t(U8()) << (8 * i);
    return lValue;
  }
  QString Name() {
    const int lLength = U8();
    Need(lLength);
    const QString lName = QString::fromUtf8(oData.constData() + oPos, lLength);
    oPos += lLength;
    return lName;
  }
  // A count of entries of at least aEntrySize bytes each, checked against what is left, so that a
  // damaged count cannot make us reserve gigabytes.
  std::uint32_t Count(int aEntrySize) {
    const std::uint32_t lCount = U32();
    // Dividing avoids the overflow that lCount * aEntrySize could have. With 10 bytes left and
    // entries of 3, a count of 3 passes and 4 fails.
    if (lCount > std::uint32_t(oData.size() - oPos) / std::uint32_t(aEntrySize)) Fail();
    return lCount;
  }
  void End() const {
    if (oPos != oData.size()) throw EPackageError("Informação de pacote com bytes a mais");
  }

private:
  void Need(int aBytes) const {
    if (oData.size() - oPos < aBytes) Fail();
  }
  [[noreturn]] static void Fail() { throw EPackageError("Informação de pacote incompleta"); }

  const QByteArray& oData;
  qsizetype oPos = 0;
};

}  // namespace

std::uint8_t UnitNameHash(const QString& aName) {
  std::uint8_t lHash = 0;
  for (char lChar : aName.toUtf8()) {
    if (lChar >= 'a' && lChar <= 'z') lChar = char(lChar - 'a' + 'A');
    // The cast drops the bit shifted out at the top, which the right shift brings back at the
    // bottom. For "Ab" the hash goes 0x41, then 0x82 after rotating, then 0xC0 with 'B'.
    lHash = std::uint8_t((lHash << 1) | (lHash >> 7));
    lHash ^= std::uint8_t(lChar);
  }
  return lHash;
}

QByteArray EncodePackageInfo(const TPackageInfo& aInfo) {
  QByteArray lData;
  PutU32(lData, aInfo.Flags);
  PutU32(lData, std::uint32_t(aInfo.Requires.size()));
  for (const QString& lPackage : aInfo.Requires) PutName(lData, lPackage);
  PutU32(lData, std::uint32_t(aInfo.Contains.size()));
  for (const TPackageUnitInfo& lUnit : aInfo.Contains) {
    lData.append(char(lUnit.Flags));
    lData.append(char(lUnit.Hash));
    PutName(lData, lUnit.Name);
  }
  PutName(lData, aInfo.Name);
  return lData;
}

TPackageInfo DecodePackageInfo(const QByteArray& aData) {
  TReader lReader(aData);
  TPackageInfo lInfo;
  lInfo.Flags = lReader.U32();
  for (std::uint32_t i = 0, n = lReader.Count(1); i < n; ++i) lInfo.Requires << lReader.Name();
  // A unit takes at least 3 bytes: flags, hash and the length byte of an empty name.
  for (std::uint32_t i = 0, n = lReader.Count(3); i < n; ++i) {
    TPackageUnitInfo lUnit;
    lUnit.Flags = lReader.U8();
    lUnit.Hash = lReader.U8();
    lUnit.Name = lReader.Name();
    if (lUnit.Hash != UnitNameHash(lUnit.Name))
      throw EPackageError("Informação de pacote danificada: a unidade " + lUnit.Name.toStdString() +
                          " não confere com seu código");
    lInfo.Contains << lUnit;
  }
  lInfo.Name = lReader.Name();
  lReader.End();
  return lInfo;
}
