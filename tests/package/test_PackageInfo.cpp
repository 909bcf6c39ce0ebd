// SPDX-License-Identifier: GPL-3.0-or-later
// The package-information record: what is written reads back, and a damaged record is refused.
#include "platform/rtl/PackageInfo.h"
#include "platform/rtl/PackageError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// These tests write a package-information record with EncodePackageInfo and read it back with
// DecodePackageInfo, then damage the bytes and expect EPackageError. Sample supplies the starting
// record, with each unit carrying the hash of its own name, because decoding refuses a unit whose
// hash disagrees. One unit name lies outside ASCII, so the round trip covers that as well.
TPackageInfo Sample() {
  TPackageInfo lInfo;
  lInfo.Flags = 0x4C100004;
  lInfo.Requires = {QStringLiteral("vcl140.bpl"), QStringLiteral("rtl140.bpl")};
  for (const char* lName : {"Florinel", "untForm1", "Índice"})
    lInfo.Contains << TPackageUnitInfo{QString::fromUtf8(lName), 0x03, UnitNameHash(QString::fromUtf8(lName))};
  lInfo.Name = QStringLiteral("Florinel");
  return lInfo;
}

// The value is rotated left by one bit within a byte, then XORed with the next upper-case letter.
// For "AB", 0x41 rotates to 0x82, and 0x82 XOR 0x42 gives 0xC0.
TEST(UnitNameHash, RotatesAndMixesTheNameIgnoringCase) {
  const struct {
    const char* Name;
    int Hash;
  } lCases[] = {{"", 0x00}, {"A", 0x41}, {"AB", 0xC0}, {"Florinel", 0x49}, {"untForm1", 0x4F}, {"SysInit", 0x7F}};
  for (const auto& c : lCases) EXPECT_EQ(UnitNameHash(QString::fromUtf8(c.Name)), c.Hash) << c.Name;
  EXPECT_EQ(UnitNameHash(QStringLiteral("UNTFORM1")), UnitNameHash(QStringLiteral("untform1")));
}

TEST(PackageInfo, ReadsBackWhatWasWritten) {
  const TPackageInfo lInfo = Sample();
  const QByteArray lData = EncodePackageInfo(lInfo);
  // The flags come first, low byte first: 0x4C100004 is stored as 04 00 10 4c.
  EXPECT_EQ(lData.left(4), QByteArray::fromHex("0400104c"));
  const TPackageInfo lRead = DecodePackageInfo(lData);
  EXPECT_EQ(lRead.Flags, lInfo.Flags);
  EXPECT_EQ(lRead.Requires, lInfo.Requires);
  ASSERT_EQ(lRead.Contains.size(), lInfo.Contains.size());
  for (qsizetype i = 0; i < lInfo.Contains.size(); ++i) {
    EXPECT_EQ(lRead.Contains[i].Name, lInfo.Contains[i].Name);
    EXPECT_EQ(lRead.Contains[i].Flags, lInfo.Contains[i].Flags);
    EXPECT_EQ(lRead.Contains[i].Hash, lInfo.Contains[i].Hash);
  }
  EXPECT_EQ(lRead.Name, lInfo.Name);
}

TEST(PackageInfo, ARecordCutShortOrWithBytesToSpareIsRefused) {
  const QByteArray lData = EncodePackageInfo(Sample());
  // Every shorter length is tried, from no bytes up to one byte missing.
  for (qsizetype lLength = 0; lLength < lData.size(); ++lLength)
    EXPECT_THROW(DecodePackageInfo(lData.left(lLength)), EPackageError) << lLength << " bytes";
  EXPECT_THROW(DecodePackageInfo(lData + '\0'), EPackageError);
}

TEST(PackageInfo, AUnitWhoseNameDoesNotMatchItsHashIsRefused) {
  QByteArray lData = EncodePackageInfo(Sample());
  const qsizetype lAt = lData.indexOf("untForm1");
  ASSERT_GT(lAt, 0);
  // One letter replaces another, so all lengths still fit and only the hash can give the change
  // away.
  lData[lAt] = 'x';
  EXPECT_THROW(DecodePackageInfo(lData), EPackageError);
}

TEST(PackageInfo, AnImpossibleCountIsRefusedWithoutReservingForIt) {
  // After the four flag bytes comes a count with every bit set, while only 16 bytes follow it.
  QByteArray lData = QByteArray::fromHex("04001040") + QByteArray::fromHex("ffffffff") + QByteArray(16, 'a');
  EXPECT_THROW(DecodePackageInfo(lData), EPackageError);
}

TEST(PackageInfo, ANameLongerThanOneByteCanCountIsNotWritten) {
  TPackageInfo lInfo = Sample();
  lInfo.Name = QString(256, QLatin1Char('x'));
  EXPECT_THROW(EncodePackageInfo(lInfo), std::length_error);
  // 255 is the largest length one byte can hold, so this name is still written and read back
  // whole.
  lInfo.Name = QString(255, QLatin1Char('x'));
  EXPECT_EQ(DecodePackageInfo(EncodePackageInfo(lInfo)).Name, lInfo.Name);
}

}  // namespace
