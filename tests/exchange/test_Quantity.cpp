// SPDX-License-Identifier: GPL-3.0-or-later
// Quantities as recipe files write them, read exactly and written back readable.
#include "exchange/Quantity.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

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
  for (const char* lText :
       {"", " ", "abc", "1/0", "1 2", "1/2 1/2", "1-2", "1.5 1/2", "2x", "-1", "1 c", "1..5", "½½", "1 1/2 3"}) {
    double lValue = 7;
    EXPECT_FALSE(ReadQuantity(QString::fromUtf8(lText), lValue)) << lText;
    EXPECT_EQ(lValue, 7) << lText;
  }
}

TEST(TQuantityText, FractionsWhereCooksWriteThem) {
  const struct {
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
    EXPECT_DOUBLE_EQ(std::round(lRead * 100) / 100, lValue) << lValue;
  }
}

}  // namespace
