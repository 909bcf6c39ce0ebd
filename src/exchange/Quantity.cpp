// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/Quantity.h"

#include <QList>

#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

struct TFraction {
  std::int64_t Numerator = 0;
  std::int64_t Denominator = 1;
};

bool VulgarFraction(QChar aChar, TFraction& aFraction) {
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

bool Digits(QStringView aText, std::int64_t& aValue) {
  if (aText.isEmpty() || aText.size() > 12) return false;
  std::int64_t lValue = 0;
  for (QChar lChar : aText) {
    if (lChar < u'0' || lChar > u'9') return false;
    lValue = lValue * 10 + (lChar.unicode() - u'0');
  }
  aValue = lValue;
  return true;
}

// "3/4", "3⁄4" or "¾".
bool Fraction(QStringView aText, TFraction& aFraction) {
  if (aText.size() == 1) return VulgarFraction(aText[0], aFraction);
  qsizetype lSlash = aText.indexOf(u'/');
  if (lSlash < 0) lSlash = aText.indexOf(u'⁄');
  if (lSlash < 0) return false;
  TFraction lFraction;
  if (!Digits(aText.left(lSlash), lFraction.Numerator) || !Digits(aText.mid(lSlash + 1), lFraction.Denominator) ||
      lFraction.Denominator == 0)
    return false;
  aFraction = lFraction;
  return true;
}

// "2", "1.5", "1,5", "1½", "3/4": one word of a quantity.
bool Word(QStringView aText, double& aValue, bool& aIsWhole) {
  aIsWhole = false;
  std::int64_t lWhole = 0;
  TFraction lFraction;
  if (Digits(aText, lWhole)) {
    aIsWhole = true;
    aValue = static_cast<double>(lWhole);
    return true;
  }
  if (Fraction(aText, lFraction)) {
    aValue = static_cast<double>(lFraction.Numerator) / static_cast<double>(lFraction.Denominator);
    return true;
  }
  if (aText.size() > 1 && VulgarFraction(aText.back(), lFraction) && Digits(aText.chopped(1), lWhole)) {
    aValue = static_cast<double>(lWhole * lFraction.Denominator + lFraction.Numerator) /
             static_cast<double>(lFraction.Denominator);
    return true;
  }
  const qsizetype lPoint = std::max(aText.indexOf(u'.'), aText.indexOf(u','));
  std::int64_t lDecimals = 0;
  if (lPoint > 0 && lPoint < aText.size() - 1 && Digits(aText.left(lPoint), lWhole) &&
      Digits(aText.mid(lPoint + 1), lDecimals)) {
    const qsizetype lPlaces = aText.size() - lPoint - 1;
    aValue = static_cast<double>(lWhole) + static_cast<double>(lDecimals) / std::pow(10.0, lPlaces);
    return true;
  }
  return false;
}

}  // namespace

bool ReadQuantity(QStringView aText, double& aValue) {
  QList<QStringView> lWords = aText.trimmed().split(u' ', Qt::SkipEmptyParts);
  // "1-1/2": the whole part joined to its fraction by a hyphen.
  if (lWords.size() == 1) {
    const qsizetype lHyphen = lWords[0].indexOf(u'-');
    if (lHyphen > 0) lWords = {lWords[0].left(lHyphen), lWords[0].mid(lHyphen + 1)};
  }
  double lFirst = 0;
  bool lFirstWhole = false;
  if (lWords.isEmpty() || lWords.size() > 2 || !Word(lWords[0], lFirst, lFirstWhole)) return false;
  if (lWords.size() == 1) {
    aValue = lFirst;
    return true;
  }
  TFraction lFraction;
  if (!lFirstWhole || !Fraction(lWords[1], lFraction)) return false;
  const auto lWhole = static_cast<std::int64_t>(lFirst);
  aValue = static_cast<double>(lWhole * lFraction.Denominator + lFraction.Numerator) /
           static_cast<double>(lFraction.Denominator);
  return true;
}

QString QuantityText(double aValue) {
  if (!(aValue > 0)) return QString();
  constexpr double kEpsilon = 1e-9;
  const double lWhole = std::floor(aValue + kEpsilon);
  const double lPart = aValue - lWhole;
  const QString lWholeText = lWhole > 0 ? QString::number(lWhole, 'f', 0) : QString();
  if (lPart < kEpsilon) return lWholeText;
  for (int lDenominator : {2, 4, 8, 3}) {
    const double lNumerator = std::round(lPart * lDenominator);
    if (lNumerator < 1 || lNumerator >= lDenominator) continue;
    const double lExact = lNumerator / lDenominator;
    const double lKept = std::round(lExact * 100) / 100;  // what a two-decimal column keeps of it
    if (std::abs(lPart - lExact) > kEpsilon && (lDenominator != 3 || std::abs(lPart - lKept) > kEpsilon)) continue;
    const int lCommon = std::gcd(static_cast<int>(lNumerator), lDenominator);
    const QString lFraction =
        QStringLiteral("%1/%2").arg(static_cast<int>(lNumerator) / lCommon).arg(lDenominator / lCommon);
    return lWholeText.isEmpty() ? lFraction : lWholeText + u' ' + lFraction;
  }
  QString lText = QString::number(aValue, 'f', 6);
  while (lText.endsWith(u'0')) lText.chop(1);
  if (lText.endsWith(u'.')) lText.chop(1);
  return lText;
}
