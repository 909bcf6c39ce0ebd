// SPDX-License-Identifier: GPL-3.0-or-later
// Number and date texts: what the user types and sees, and what statements carry. The test main
// sets pt_BR as the regional settings.
#include "platform/Notation.h"

#include <QLocale>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Pins down how numbers and dates turn into text and back, by running tables of cases through the
// Notation functions. Two kinds of text are kept apart: what the user types and sees, with a
// decimal comma, and what statements carry, with a point and dates as year-month-day. Typed text
// is read either into a double or digit by digit into a decimal text. The two can round
// differently: the double 2.005 lies just under the half and is written 2,00, while the typed text
// 2,005 becomes 2.01. Tests that switch the default locale must put it back, since the whole
// process shares it.
TEST(RegionalText, WrittenWithTwoDecimalsAndTheLocalesSeparatorNoGrouping) {
  const struct {
    double Preco;
    const char* Text;
  } lCases[] = {{3.5, "3,50"}, {0, "0,00"}, {-0.75, "-0,75"}, {1234.5, "1234,50"}, {2.005, "2,00"}, {12.499, "12,50"}};
  for (const auto& c : lCases) EXPECT_EQ(Notation::RegionalText(c.Preco, 2), QString::fromLatin1(c.Text)) << c.Preco;
}

// A point is refused, not skipped as a grouping mark: "1.234" gives 0, neither 1234 nor 1.234.
// Spaces around the number are dropped. Since refused text gives 0, a caller cannot tell it from a
// typed zero by the result alone.
TEST(RegionalText, ReadInTheLocalesNotationAnythingElseIsZero) {
  const struct {
    const char* Text;
    double Preco;
  } lCases[] = {{"12,5", 12.5},   {"12.5", 0},        {"1.234", 0}, {"1.234,50", 0}, {"", 0},    {"abc", 0},
                {"-0,75", -0.75}, {"1234,5", 1234.5}, {"1,2,3", 0}, {"inf", 0},      {"nan", 0}, {" 7,25 ", 7.25}};
  for (const auto& c : lCases)
    EXPECT_DOUBLE_EQ(Notation::RegionalFromText(QString::fromLatin1(c.Text)), c.Preco) << c.Text;
}

// The exact reading: every digit typed reaches the statement, beyond what a double holds.
TEST(DecimalText, ReadExactlyInTheLocalesNotationAnythingElseIsZero) {
  // The exponent is worked into the digits ("1,5E-1" is 0.15) and a third decimal of 5 rounds away
  // from zero. The carry may lengthen the whole part, as 9,999 becomes 10.00, and a negative value
  // that rounds to nothing loses its sign: -0,001 gives 0.00, not -0.00.
  const struct {
    const char* Text;
    const char* Regional;
    const char* Quantity;
  } lCases[] = {
      {"12,5", "12.50", "12.50"},
      {"99999999999999,99", "99999999999999.99", "99999999999999.99"},
      {"9999999999999,99", "9999999999999.99", "9999999999999.99"},
      {"1e17", "100000000000000000.00", "100000000000000000.00"},
      {"1,5E-1", "0.15", "0.15"},
      {"12345678901234567890", "12345678901234567890.00", "12345678901234567890.00"},
      {"-0,75", "-0.75", "-0.75"},
      {"2,005", "2.01", "2.01"},
      {"-2,994", "-2.99", "-2.99"},
      {"9,999", "10.00", "10.00"},
      {"-0,001", "0.00", "0.00"},
      {" 7,25 ", "7.25", "7.25"},
      {"007", "7.00", "7.00"},
      {",5", "0.50", "0.50"},
      {"12.5", "0.00", "0.00"},
      {"1.234,50", "0.00", "0.00"},
      {"", "0.00", "0.00"},
      {"abc", "0.00", "0.00"},
      {"1e", "0.00", "0.00"},
      {"inf", "0.00", "0.00"},
      {"1,2,3", "0.00", "0.00"},
  };
  // Both readers must give the same text for each case, so a change to the rounding or the
  // accepted notation of one has to be made in the other.
  for (const auto& c : lCases) {
    EXPECT_EQ(Notation::RegionalDecimalFromText(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Regional))
        << c.Text;
    EXPECT_EQ(Notation::QuantityDecimalFromText(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Quantity))
        << c.Text;
  }
}

// The sign does not count towards the limit: -9999999999999.99 is within, -10000000000000.00 is
// not. Cases one hundredth apart at this size show that no digit may be lost in the comparison.
TEST(DecimalText, WithinTheLargestValueDigitByDigit) {
  const struct {
    const char* Decimal;
    bool Within;
  } lCases[] = {{"9999999999999.99", true},
                {"-9999999999999.99", true},
                {"10000000000000.00", false},
                {"99999999999999.99", false},
                {"0.00", true},
                {"-10000000000000.00", false},
                {"9999999999999.98", true},
                {"100000000000000000.00", false}};
  for (const auto& c : lCases)
    EXPECT_EQ(Notation::DecimalWithin(QString::fromLatin1(c.Decimal), QStringLiteral("9999999999999.99")), c.Within)
        << c.Decimal;
  // The limit may have fewer decimals than the value: .99 is more than .9, so the value is outside
  // although the whole parts are equal.
  EXPECT_FALSE(Notation::DecimalWithin(QStringLiteral("9999999999999.99"), QStringLiteral("9999999999999.9")));
}

// Text that reaches the box other than by typing (pasted) is read the same way.
TEST(QuantityText, ReadsTheDecimalCommaAndNothingElse) {
  // Reading does not round to the two decimals used for writing: 0,005 stays 0.005. An exponent is
  // accepted, so 1e3 is 1000.
  const struct {
    const char* Text;
    double Qtde;
  } lCases[] = {{"", 0},        {"1,5", 1.5}, {"0,005", 0.005}, {"1.234", 0}, {"1.234,5", 0}, {"2.5", 0},
                {"-3,5", -3.5}, {" 4", 4},    {"inf", 0},       {"nan", 0},   {"1e3", 1000},  {"abc", 0}};
  for (const auto& c : lCases)
    EXPECT_DOUBLE_EQ(Notation::QuantityFromText(QString::fromLatin1(c.Text)), c.Qtde) << c.Text;
}

// -0.125 is exact in binary, a true half, so it shows the rounding away from zero: -0,13.
TEST(QuantityText, WrittenWithTheDecimalCommaWhateverTheRegionalSettings) {
  const struct {
    double Qtde;
    const char* Text;
  } lCases[] = {{2.5, "2,50"}, {0, "0,00"}, {1234.5, "1234,50"}, {-0.125, "-0,13"}};
  // Taken before the switch, because a default-constructed QLocale is whatever the default is at
  // that moment. The checks that follow are EXPECTs, which let the test run on to the restoring
  // line; a failed ASSERT would leave later tests in the C locale.
  const QLocale lRegional;
  QLocale::setDefault(QLocale::c());
  for (const auto& c : lCases) EXPECT_EQ(Notation::QuantityText(c.Qtde), QString::fromLatin1(c.Text)) << c.Qtde;
  EXPECT_DOUBLE_EQ(Notation::QuantityFromText(QStringLiteral("2,5")), 2.5);
  QLocale::setDefault(lRegional);
}

// These texts go into statements, so the pt_BR settings of the test main must not reach them.
TEST(StatementText, DecimalsWithAPointAndDatesAsYearMonthDay) {
  const struct {
    double Value;
    const char* Text;
  } lDecimals[] = {{2.5, "2.50"}, {0, "0.00"}, {1234.5, "1234.50"}, {-0.75, "-0.75"}, {2.005, "2.00"}};
  for (const auto& c : lDecimals) EXPECT_EQ(Notation::DecimalText(c.Value), QString::fromLatin1(c.Text)) << c.Value;
  EXPECT_EQ(Notation::DateText(QDate(2011, 3, 7)), QStringLiteral("2011-03-07"));
  // The year is filled up to four digits; without the zero it would read 987-12-31.
  EXPECT_EQ(Notation::DateText(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
}

// The result is the value times ten to the number of decimals, as a 64-bit integer: "2.50" with 2
// decimals is 250. Digits beyond the scale round half away from zero, so 2.505 gives 251 and
// 2.5049999 gives 250. Unlike the readers of typed text, this one refuses outer spaces and
// exponents, and answers nullopt instead of zero.
TEST(StatementText, DecimalsReadExactlyAsAnExactColumnHoldsThem) {
  // With two decimals the limits are 92233720368547758.07 and -92233720368547758.08. Rounding can
  // also cross them: 92233720368547758.075 would round up to one more than kMax, so it is refused.
  constexpr qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();
  const struct {
    const char* Text;
    int Decimals;
    std::optional<qint64> Scaled;
  } lCases[] = {{"2.50", 2, 250},
                {"12", 2, 1200},
                {"-0.07", 2, -7},
                {"+3.1", 2, 310},
                {".5", 2, 50},
                {"7.", 0, 7},
                {"2.505", 2, 251},
                {"2.5049999", 2, 250},
                {"-2.505", 2, -251},
                {"0.005", 2, 1},
                {"-0.004", 2, 0},
                {"1.5", 0, 2},
                {"9999999999999.99", 2, 999999999999999},
                {"92233720368547758.07", 2, kMax},
                {"-92233720368547758.08", 2, kMin},
                {"92233720368547758.08", 2, std::nullopt},
                {"92233720368547758.075", 2, std::nullopt},
                {"100000000000000000000.00", 2, std::nullopt},
                {"9223372036854775807", 0, kMax},
                {"", 2, std::nullopt},
                {"-", 2, std::nullopt},
                {".", 2, std::nullopt},
                {"1,5", 2, std::nullopt},
                {"1.2.3", 2, std::nullopt},
                {"1e3", 2, std::nullopt},
                {" 1", 2, std::nullopt},
                {"1 ", 2, std::nullopt},
                {"nan", 2, std::nullopt},
                {"--1", 2, std::nullopt}};
  // The optional is compared whole, so a refused text and a text worth zero are different results.
  for (const auto& c : lCases)
    EXPECT_EQ(Notation::ScaledFromDecimalText(QString::fromLatin1(c.Text), c.Decimals), c.Scaled)
        << c.Text << " with " << c.Decimals << " decimals";
  // What the statements' decimal texts carry comes back whole.
  for (const double lValue : {2.5, 0.33, -1234.75, 0.0})
    EXPECT_EQ(Notation::ScaledFromDecimalText(Notation::DecimalText(lValue), 2), qint64(std::llround(lValue * 100)))
        << lValue;
}

// The order and the separator come from the locale, but the year has four digits in each case,
// also for the year 987.
TEST(DateText, TheSheetAndTheGridWriteTheRegionalSettingsDate) {
  EXPECT_EQ(Notation::SheetDateText(QDate(2011, 3, 7)), QStringLiteral("07/03/2011"));
  EXPECT_EQ(Notation::SheetDateText(QDate(987, 12, 31)), QStringLiteral("31/12/0987"));
  EXPECT_EQ(Notation::RegionalDateText(QDate(2011, 3, 7)), QStringLiteral("07/03/2011"));
  // Saved so that the tests after this one find pt_BR again.
  const QLocale lRegional;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Notation::SheetDateText(QDate(2011, 3, 7)), QStringLiteral("07.03.2011"));
  QLocale::setDefault(lRegional);
}

// The value must fit an int: 2147483647 is read, and one more gives nullopt instead of wrapping to
// a negative number. Outer spaces are refused here, though the readers of typed quantities drop
// them.
TEST(IntegerText, DigitsWithAnOptionalSignAndNothingElse) {
  const struct {
    const char* Text;
    std::optional<int> Value;
  } lCases[] = {{"12", 12},
                {"-3", -3},
                {"+7", 7},
                {"0", 0},
                {"", std::nullopt},
                {"-", std::nullopt},
                {" 1", std::nullopt},
                {"1 ", std::nullopt},
                {"1,5", std::nullopt},
                {"1e3", std::nullopt},
                {"0x1A", std::nullopt},
                {"2147483647", 2147483647},
                {"2147483648", std::nullopt},
                {"abc", std::nullopt}};
  for (const auto& c : lCases) EXPECT_EQ(Notation::IntegerFromText(QString::fromLatin1(c.Text)), c.Value) << c.Text;
  // The refused text is quoted in the message as it was given.
  EXPECT_EQ(Notation::InvalidIntegerText(QStringLiteral("x")), QStringLiteral("'x' is not a valid integer value"));
}

}  // namespace
