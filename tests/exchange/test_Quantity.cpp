// SPDX-License-Identifier: GPL-3.0-or-later
// Quantities as recipe files write them, read exactly and written back readable.
#include "exchange/Quantity.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tables of written texts and expected results drive the quantity functions in both directions.
// ReadQuantity answers yes or no, ReadQuantityOf tells a text that is no quantity from one too big
// to keep, and ReadRange gives the lower end as a number and the upper end as text. QuantityText
// goes the other way, and the last test feeds its output back to ReadQuantity. The table's text or
// value is streamed into the checks, so a failure shows which row it came from.
TEST(TQuantityRead, WholesDecimalsAndFractions) {
  const struct {
    const char* Text;
    double Value;
  } lCases[] = {
      {"2", 2},       {"1.5", 1.5},  {"1,5", 1.5}, {"1/2", 0.5},   {"1 1/2", 1.5},   {"  1 1/2 ", 1.5},
      {"1-1/2", 1.5}, {"½", 0.5},    {"1½", 1.5},  {"1 ½", 1.5},   {"1/3", 1.0 / 3}, {"2 2/3", 8.0 / 3},
      {"⅛", 0.125},   {"3⁄4", 0.75}, {"10", 10},   {"0.25", 0.25}, {"1 ¾", 1.75},    {"12 1/8", 12.125},
  };
  for (const auto& lCase : lCases) {
    double lValue = -1;
    EXPECT_TRUE(ReadQuantity(QString::fromUtf8(lCase.Text), lValue)) << lCase.Text;
    EXPECT_DOUBLE_EQ(lValue, lCase.Value) << lCase.Text;
  }
}

TEST(TQuantityRead, RefusesWhatIsNotOneQuantity) {
  // "1-2" is refused here because a hyphen joins only a whole to its fraction, as in "1-1/2",
  // which is 1.5. Two whole numbers are a range, and ReadRange takes them.
  for (const char* lText :
       {"", " ", "abc", "1/0", "1 2", "1/2 1/2", "1-2", "1.5 1/2", "2x", "-1", "1 c", "1..5", "½½", "1 1/2 3"}) {
    // The 7 is a marker: a refused text must leave the caller's variable untouched.
    double lValue = 7;
    EXPECT_FALSE(ReadQuantity(QString::fromUtf8(lText), lValue)) << lText;
    EXPECT_EQ(lValue, 7) << lText;
  }
}

// Whole part and fraction are added exactly, however long their numbers; what the book's
// NUMERIC(15,2) cannot keep is said, never wrapped round.
TEST(TQuantityRead, ExactArithmeticAndWhatTheBookCannotKeep) {
  const struct {
    const char* Text;
    // TooBig is also the answer to too many digits: "1,000000000000000000001" is hardly over 1.
    // Leading zeros do not count, so a long "000…2" is still 2. In the first row the added
    // billionth is far below the spacing of doubles near 10^10, hence the round expected value.
    TQuantityRead Read;
    double Value;
  } lCases[] = {
      {"10000000000 1/1000000000", TQuantityRead::Read, 10000000000.0},
      {"9999999999999.99", TQuantityRead::Read, 9999999999999.99},
      {"9999999999999.994", TQuantityRead::Read, 9999999999999.994},
      {"9999999999999.995", TQuantityRead::TooBig, 0},  // rounds to 10^13 in two decimals
      {"10000000000000", TQuantityRead::TooBig, 0},
      {"99999999999999999999999", TQuantityRead::TooBig, 0},
      {"1 123456789012345678901/3", TQuantityRead::TooBig, 0},
      {"1/999999999999999999", TQuantityRead::Read, 1.0 / 999999999999999999.0},
      {"000000000000000000000002", TQuantityRead::Read, 2},
      {"1 e 1/2", TQuantityRead::Read, 1.5},
      {"2 and 3/4", TQuantityRead::Read, 2.75},
      {"1 e meio", TQuantityRead::NotQuantity, 0},
      {"1,000000000000000000001", TQuantityRead::TooBig, 0},
  };
  for (const auto& lCase : lCases) {
    double lValue = 0;
    EXPECT_EQ(ReadQuantityOf(QString::fromUtf8(lCase.Text), lValue), lCase.Read) << lCase.Text;
    // The 0 in the refused rows is a filler that is not compared.
    if (lCase.Read == TQuantityRead::Read) {
      EXPECT_DOUBLE_EQ(lValue, lCase.Value) << lCase.Text;
    }
  }
}

// The lower end is the quantity; the upper end stays in words ("a 2") where the line keeps it.
TEST(TQuantityRead, RangesGiveBothEnds) {
  const struct {
    const char* Text;
    bool Range;
    double Low;
    const char* High;
  } lCases[] = {
      {"1-2", true, 1, "2"},       {"8-10", true, 8, "10"},  {"1-1 1/2", true, 1, "1 1/2"},
      {"1 a 2", true, 1, "2"},     {"1 to 2", true, 1, "2"}, {"1/2 - 3/4", true, 0.5, "3/4"},
      {"1–2", true, 1, "2"},       {"1-1/2", false, 0, ""},  {"1-", false, 0, ""},
      {"-2", false, 0, ""},        {"1-2-3", false, 0, ""},  {"a-b", false, 0, ""},
      {"2 a gosto", false, 0, ""},
  };
  for (const auto& lCase : lCases) {
    double lLow = -1;
    QString lHigh;
    const TQuantityRead lRead = ReadRange(QString::fromUtf8(lCase.Text), lLow, lHigh);
    // Both refusals count as no range here. "1-1/2" is one, being the single quantity 1.5.
    EXPECT_EQ(lRead == TQuantityRead::Read, lCase.Range) << lCase.Text;
    if (lCase.Range) {
      EXPECT_DOUBLE_EQ(lLow, lCase.Low) << lCase.Text;
      EXPECT_EQ(lHigh, QString::fromUtf8(lCase.High)) << lCase.Text;
    }
  }
  double lLow = 0;
  QString lHigh;
  // The upper end must fit the book too, although it comes back as text.
  EXPECT_EQ(ReadRange(u"1-99999999999999", lLow, lHigh), TQuantityRead::TooBig);
}

TEST(TQuantityText, FractionsWhereCooksWriteThem) {
  const struct {
    // 0.33 and an exact third both give "1/3", but 0.335 is too far off and stays decimal. Zero
    // and negative values give an empty text.
    double Value;
    const char* Text;
  } lCases[] = {
      {0, ""},        {2, "2"},       {1.5, "1 1/2"},   {0.25, "1/4"},   {0.75, "3/4"},
      {0.125, "1/8"}, {0.33, "1/3"},  {1.0 / 3, "1/3"}, {2.67, "2 2/3"}, {0.1, "0.1"},
      {1.23, "1.23"}, {1000, "1000"}, {0.335, "0.335"}, {2.5, "2 1/2"},  {-1, ""},
  };
  for (const auto& lCase : lCases) EXPECT_EQ(QuantityText(lCase.Value), QString::fromUtf8(lCase.Text)) << lCase.Value;
}

// What the book keeps (two decimals) survives being written and read back.
TEST(TQuantityText, ReadsBackToTheSameTwoDecimals) {
  for (double lValue : {0.5, 0.33, 0.67, 1.25, 3.75, 0.01, 12.34, 250.0, 1.1, 99.99}) {
    double lRead = -1;
    ASSERT_TRUE(ReadQuantity(QuantityText(lValue), lRead)) << lValue;
    // 0.33 is written "1/3" and read as 0.3333…; times 100 and rounded that is 33, so 0.33 again.
    EXPECT_DOUBLE_EQ(std::round(lRead * 100) / 100, lValue) << lValue;
  }
}

}  // namespace
