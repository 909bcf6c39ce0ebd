// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/Quantity.h"

#include <QList>

#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// Exact fractions: 128 bits hold any numerator and denominator of up to 18 digits, their products
// and sums, so no text a file can hold overflows on the way to the test against the book's column.
using TWide = __int128;

// Numerator over Denominator, not reduced: "2/4" stays 2 over 4. Kept divides by Denominator, so a
// zero must not reach it; Fraction refuses one for that reason.
struct TExact {
  TWide Numerator = 0;
  TWide Denominator = 1;
};

// Two numbers of 18 digits multiply to less than 10^36, and a signed 128-bit integer holds about
// 1.7 x 10^38.
constexpr int kMostDigits = 18;
// NUMERIC(15,2) keeps up to 9,999,999,999,999.99: fewer than 10^15 hundredths.
constexpr std::int64_t kBookLimit = 1000000000000000;

bool VulgarFraction(QChar aChar, TExact& aFraction) {
  static const struct {
    char16_t Char;
    int Numerator, Denominator;
  } kVulgar[] = {{u'½', 1, 2}, {u'⅓', 1, 3}, {u'⅔', 2, 3}, {u'¼', 1, 4}, {u'¾', 3, 4},
                 {u'⅕', 1, 5}, {u'⅖', 2, 5}, {u'⅗', 3, 5}, {u'⅘', 4, 5}, {u'⅙', 1, 6},
                 {u'⅚', 5, 6}, {u'⅛', 1, 8}, {u'⅜', 3, 8}, {u'⅝', 5, 8}, {u'⅞', 7, 8}};
  for (const auto& lRow : kVulgar) {
    if (aChar.unicode() == lRow.Char) {
      aFraction = {lRow.Numerator, lRow.Denominator};
      return true;
    }
  }
  return false;
}

// Digits only. aTooLong: more digits than an exact fraction takes, which no book keeps either.
bool Digits(QStringView aText, TWide& aValue, bool& aTooLong) {
  // An empty side is no number, which is how "/2" and "1/" fail as fractions.
  if (aText.isEmpty()) return false;
  for (QChar lChar : aText) {
    if (lChar < u'0' || lChar > u'9') return false;
  }
  // Leading zeros do not count against the limit. Stopping one short of the end keeps a digit, so
  // "000" still reads as 0.
  qsizetype lFirst = 0;
  while (lFirst + 1 < aText.size() && aText[lFirst] == u'0') ++lFirst;
  if (aText.size() - lFirst > kMostDigits) {
    // True with aValue untouched: the text is a number, only too long, so callers must look at
    // aTooLong before they use the value.
    aTooLong = true;
    return true;
  }
  TWide lValue = 0;
  for (QChar lChar : aText.mid(lFirst)) lValue = lValue * 10 + (lChar.unicode() - u'0');
  aValue = lValue;
  return true;
}

// "3/4", "3⁄4" or "¾".
bool Fraction(QStringView aText, TExact& aFraction, bool& aTooLong) {
  // A single character can only be a sign such as "½". A lone digit fails here, and so "1 2" is no
  // whole and fraction.
  if (aText.size() == 1) return VulgarFraction(aText[0], aFraction);
  qsizetype lSlash = aText.indexOf(u'/');
  if (lSlash < 0) lSlash = aText.indexOf(u'⁄');
  if (lSlash < 0) return false;
  TExact lFraction;
  // Kept apart from aTooLong until both sides are digits, so a text that fails halfway does not
  // leave the caller's flag set.
  bool lTooLong = false;
  if (!Digits(aText.left(lSlash), lFraction.Numerator, lTooLong) ||
      !Digits(aText.mid(lSlash + 1), lFraction.Denominator, lTooLong))
    return false;
  if (lTooLong) {
    aTooLong = true;
    return true;
  }
  if (lFraction.Denominator == 0) return false;
  aFraction = lFraction;
  return true;
}

// "2", "1.5", "1,5", "1½", "3/4": one word of a quantity.
bool Word(QStringView aText, TExact& aValue, bool& aIsWhole, bool& aTooLong) {
  aIsWhole = false;
  TWide lWhole = 0;
  if (Digits(aText, lWhole, aTooLong)) {
    aIsWhole = true;
    aValue = {lWhole, 1};
    return true;
  }
  if (Fraction(aText, aValue, aTooLong)) return true;
  TExact lFraction;
  // "1½" has no space to split at: the last character is the fraction and the rest the whole part,
  // here 1 * 2 + 1 over 2, or 3/2.
  if (aText.size() > 1 && VulgarFraction(aText.back(), lFraction) && Digits(aText.chopped(1), lWhole, aTooLong)) {
    aValue = {lWhole * lFraction.Denominator + lFraction.Numerator, lFraction.Denominator};
    return true;
  }
  // indexOf gives -1 for the missing sign, so the larger index is the one present. With both, as
  // in "1.234,5", the left side still holds a sign and Digits refuses it; a lone sign is a decimal
  // one, so "1.234" is just over one.
  const qsizetype lPoint = std::max(aText.indexOf(u'.'), aText.indexOf(u','));
  TWide lDecimals = 0;
  bool lTooLong = false;
  if (lPoint > 0 && lPoint < aText.size() - 1 && Digits(aText.left(lPoint), lWhole, lTooLong) &&
      Digits(aText.mid(lPoint + 1), lDecimals, lTooLong)) {
    const qsizetype lPlaces = aText.size() - lPoint - 1;
    // The places need their own test because Digits skips leading zeros: nineteen places ending in
    // 1 pass it as the number 1, yet would need a scale of 10^19.
    if (lTooLong || lPlaces > kMostDigits) {
      aTooLong = true;
      return true;
    }
    TWide lScale = 1;
    for (qsizetype i = 0; i < lPlaces; ++i) lScale *= 10;
    // "1,25" has two places: 1 * 100 + 25 over 100.
    aValue = {lWhole * lScale + lDecimals, lScale};
    return true;
  }
  return false;
}

// The exact value, once it fits the book's column (rounded to two decimals as the column rounds).
TQuantityRead Kept(const TExact& aValue, double& aResult) {
  const TWide lWhole = aValue.Numerator / aValue.Denominator;
  const TWide lRest = aValue.Numerator % aValue.Denominator;
  if (lWhole >= kBookLimit / 100) return TQuantityRead::TooBig;
  // Rounds half up in integers: a rest of 1/8 gives (200 + 8) / 16 = 13 hundredths. The second
  // limit test is needed because rounding can carry: 9,999,999,999,999.995 passes the first one
  // and becomes 10^15 hundredths here.
  const TWide lHundredths = lWhole * 100 + (lRest * 200 + aValue.Denominator) / (2 * aValue.Denominator);
  if (lHundredths >= kBookLimit) return TQuantityRead::TooBig;
  // The result is not rounded to hundredths; these serve the limit test only, so 1/3 comes out as
  // 0.333..., not 0.33.
  aResult = static_cast<double>(lWhole) + static_cast<double>(lRest) / static_cast<double>(aValue.Denominator);
  return TQuantityRead::Read;
}

}  // namespace

TQuantityRead ReadQuantityOf(QStringView aText, double& aValue) {
  QList<QStringView> lWords = aText.trimmed().split(u' ', Qt::SkipEmptyParts);
  // "1-1/2": the whole part joined to its fraction by a hyphen.
  if (lWords.size() == 1) {
    // A hyphen at the start does not split, so "-1" stays one word and Word refuses it. "1-2" does
    // split, but fails later because "2" is no fraction.
    const qsizetype lHyphen = lWords[0].indexOf(u'-');
    if (lHyphen > 0) lWords = {lWords[0].left(lHyphen), lWords[0].mid(lHyphen + 1)};
  }
  // "1 e 1/2", "1 and 1/2": the Portuguese and English way of saying a whole and a fraction.
  if (lWords.size() == 3 && (lWords[1] == u"e" || lWords[1] == u"and")) lWords.removeAt(1);
  TExact lFirst;
  bool lFirstWhole = false, lTooLong = false;
  if (lWords.isEmpty() || lWords.size() > 2 || !Word(lWords[0], lFirst, lFirstWhole, lTooLong))
    return TQuantityRead::NotQuantity;
  if (lWords.size() == 1) return lTooLong ? TQuantityRead::TooBig : Kept(lFirst, aValue);
  TExact lFraction;
  // Only a whole number followed by a fraction adds up: "1/2 1/2" and "1.5 1/2" are refused.
  if (!lFirstWhole || !Fraction(lWords[1], lFraction, lTooLong)) return TQuantityRead::NotQuantity;
  // Must come before the sum, since a number that is too long left only its starting value in
  // lFirst or lFraction.
  if (lTooLong) return TQuantityRead::TooBig;
  return Kept({lFirst.Numerator * lFraction.Denominator + lFraction.Numerator, lFraction.Denominator}, aValue);
}

// Folds NotQuantity and TooBig into false; a caller that must tell them apart needs
// ReadQuantityOf.
bool ReadQuantity(QStringView aText, double& aValue) { return ReadQuantityOf(aText, aValue) == TQuantityRead::Read; }

TQuantityRead ReadRange(QStringView aText, double& aLow, QString& aHigh) {
  const QStringView lText = aText.trimmed();
  QStringView lLow, lHigh;
  qsizetype lDash = lText.indexOf(u'-');
  if (lDash < 0) lDash = lText.indexOf(u'–');
  if (lDash > 0) {
    lLow = lText.left(lDash);
    lHigh = lText.mid(lDash + 1);
  } else {
    // The blanks belong to the separator, so an "a" inside a word does not split the text.
    for (QStringView lWord : {QStringView(u" a "), QStringView(u" to ")}) {
      const qsizetype lAt = lText.indexOf(lWord);
      if (lAt > 0) {
        lLow = lText.left(lAt);
        lHigh = lText.mid(lAt + lWord.size());
        break;
      }
    }
  }
  lLow = lLow.trimmed();
  lHigh = lHigh.trimmed();
  // Both ends are also empty when no separator was found. A second dash, as in "1-2-3", makes the
  // text no range.
  if (lLow.isEmpty() || lHigh.isEmpty() || lHigh.contains(u'-') || lHigh.contains(u'–'))
    return TQuantityRead::NotQuantity;
  // "1-1/2" is one and a half, not a range.
  const bool lTight = lDash > 0 && lDash + 1 < lText.size() && lText[lDash - 1] != u' ' && lText[lDash + 1] != u' ';
  // Only a tight dash before a lone fraction is refused: "1 - 1/2" and "1-1 1/2" go on as ranges.
  if (lTight && !lHigh.contains(u' ') && (lHigh.contains(u'/') || lHigh.contains(u'⁄')))
    return TQuantityRead::NotQuantity;
  // Read into locals so that aLow and aHigh change only when both ends are good.
  double lLowValue = 0, lHighValue = 0;
  const TQuantityRead lFirst = ReadQuantityOf(lLow, lLowValue);
  const TQuantityRead lSecond = ReadQuantityOf(lHigh, lHighValue);
  if (lFirst == TQuantityRead::NotQuantity || lSecond == TQuantityRead::NotQuantity) return TQuantityRead::NotQuantity;
  if (lFirst == TQuantityRead::TooBig || lSecond == TQuantityRead::TooBig) return TQuantityRead::TooBig;
  aLow = lLowValue;
  aHigh = lHigh.toString().simplified();
  return TQuantityRead::Read;
}
QString QuantityText(double aValue) {
  // Written as a negation so that NaN, which compares false with everything, gives the empty text
  // too.
  if (!(aValue > 0)) return QString();
  constexpr double kEpsilon = 1e-9;
  // The epsilon lifts a value a hair under a whole number: 2.9999999999 gives 3, and the slightly
  // negative rest then counts as no fraction.
  const double lWhole = std::floor(aValue + kEpsilon);
  const double lPart = aValue - lWhole;
  const QString lWholeText = lWhole > 0 ? QString::number(lWhole, 'f', 0) : QString();
  if (lPart < kEpsilon) return lWholeText;
  for (int lDenominator : {2, 4, 8, 3}) {
    const double lNumerator = std::round(lPart * lDenominator);
    if (lNumerator < 1 || lNumerator >= lDenominator) continue;
    const double lExact = lNumerator / lDenominator;
    const double lKept = std::round(lExact * 100) / 100;  // what a two-decimal column keeps of it
    // Only thirds may also match their two-decimal form: 0.33 gives "1/3", while 0.13 is not taken
    // for 1/8 and ends up as "0.13".
    if (std::abs(lPart - lExact) > kEpsilon && (lDenominator != 3 || std::abs(lPart - lKept) > kEpsilon)) continue;
    const int lCommon = std::gcd(static_cast<int>(lNumerator), lDenominator);
    const QString lFraction =
        QStringLiteral("%1/%2").arg(static_cast<int>(lNumerator) / lCommon).arg(lDenominator / lCommon);
    return lWholeText.isEmpty() ? lFraction : lWholeText + u' ' + lFraction;
  }
  // Fixed notation with six places has a point, which stops the trimming of zeros: "10.000000"
  // becomes "10." and then "10".
  QString lText = QString::number(aValue, 'f', 6);
  while (lText.endsWith(u'0')) lText.chop(1);
  if (lText.endsWith(u'.')) lText.chop(1);
  return lText;
}
