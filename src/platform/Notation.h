// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// Every number and date text of the program, written and read in one place: what the user types
// and sees, and what a statement carries.
namespace Notation {

// The regional settings' notation, without thousands separator: prices in the register, the
// quantities of the recipe sheet and the scaled numbers of the browsers' grids.
QString RegionalText(double aValue, int aDecimals);
// A number in the regional notation, thousands separators refused; 0 for anything that is not a
// finite number.
double RegionalFromText(const QString& aText);
// A date as the regional settings write it short: the browsers' grids.
QString RegionalDateText(const QDate& aDate);

// An amount of money held in hundredths, in aLocale's currency with its thousands separators:
// "R$ 1.234,50".
QString MoneyText(qint64 aHundredths, const QLocale& aLocale);
// A number held in hundredths with two decimals and no thousands separator: "1234,50".
QString HundredthsText(qint64 aHundredths, const QLocale& aLocale);

// A count the status bar shows, with the thousands separator of Brazilian Portuguese: "250.000".
QString CountText(qint64 aCount);

// The recipe editor's quantities, always with the decimal comma: "2,50".
QString QuantityText(double aQuantidade);
// A quantity with the decimal comma; 0 for anything that is not a finite number.
double QuantityFromText(const QString& aText);

// The recipe sheet's date: day, month and year in two, two and four digits, joined by the regional
// settings' date separator.
QString SheetDateText(const QDate& aDate);

// A number typed in the regional notation (the price box), read exactly, never through a double,
// into the "0.00" text of a statement: as many whole digits as typed, two decimals rounded half
// away from zero. "0.00" for anything that is not a number, as RegionalFromText gives 0.
QString RegionalDecimalFromText(const QString& aText);
// The same for the editor's quantities, always read with the decimal comma.
QString QuantityDecimalFromText(const QString& aText);
// Whether the "0.00" text aDecimal lies within -aLargest..aLargest, aLargest a decimal text as the
// database's metadata gives it ("9999999999999.99"); compared digit by digit, exactly.
bool DecimalWithin(const QString& aDecimal, const QString& aLargest);

// What statements carry: "0.00" with a point, and the 'yyyy-mm-dd' content of a date literal.
QString DecimalText(double aValue);
QString DateText(const QDate& aDate);
// The 'yyyy-mm-dd' text DateText writes, read back; an invalid date for anything else.
QDate DateFromText(const QString& aText);

// The "0.00" text of a statement (a point, an optional sign, no exponent) as a whole number of
// 10^-aDecimals, the way an exact column holds it: "2.505" with two decimals is 251, rounded half
// away from zero. None when it is no such text or the number does not fit 64 bits.
std::optional<qint64> ScaledFromDecimalText(const QString& aDecimal, int aDecimals);

// A whole number in decimal digits with an optional sign and nothing else; none when the text is
// no such number or does not fit an int.
std::optional<int> IntegerFromText(const QString& aText);
// The error that refuses a text as an integer.
QString InvalidIntegerText(const QString& aText);

}  // namespace Notation
