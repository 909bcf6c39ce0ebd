// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Notation.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

QLocale Regional() {
  QLocale lLocale;
  lLocale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return lLocale;
}

// The editor's quantities keep the decimal comma whatever the regional settings say.
QLocale QuantityLocale() {
  QLocale lLocale(QLocale::Portuguese, QLocale::Brazil);
  lLocale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return lLocale;
}

double FiniteOrZero(const QLocale& aLocale, const QString& aText) {
  bool lOk = false;
  const double lValue = aLocale.toDouble(aText, &lOk);
  // "inf" and "nan" read as numbers, but no statement could hold them. Without the refused group
  // separator, "1.234" would read as a thousand two hundred and thirty-four under pt_BR.
  return lOk && std::isfinite(lValue) ? lValue : 0.0;
}

// aText as a number in aLocale's notation (sign, digits, decimal point, exponent, as toDouble
// takes them) rounded to two decimals and written with a point; "0.00" when it is no number.
QString ExactDecimal(const QLocale& aLocale, const QString& aText) {
  static const QString kZero = QStringLiteral("0.00");
  const QString lText = aText.trimmed();
  qsizetype i = 0;
  bool lNegative = false;
  if (i < lText.size() && (lText.at(i) == aLocale.negativeSign() || lText.at(i) == QLatin1Char('-'))) {
    lNegative = true;
    ++i;
  } else if (i < lText.size() && (lText.at(i) == aLocale.positiveSign() || lText.at(i) == QLatin1Char('+'))) {
    ++i;
  }
  QString lDigits;
  qsizetype lPoint = -1;  // where the decimal point stood among lDigits
  for (; i < lText.size(); ++i) {
    const QChar c = lText.at(i);
    if (c.isDigit() && c.digitValue() >= 0) {
      lDigits += QChar(u'0' + c.digitValue());
    } else if (c == aLocale.decimalPoint() && lPoint < 0) {
      lPoint = lDigits.size();
    } else {
      break;
    }
  }
  if (lDigits.isEmpty()) return kZero;
  if (lPoint < 0) lPoint = lDigits.size();
  if (i < lText.size()) {
    const QChar e = lText.at(i).toLower();
    if (e != QLatin1Char('e') && e != aLocale.exponential().toLower()) return kZero;
    ++i;
    bool lMinus = false;
    if (i < lText.size() && (lText.at(i) == QLatin1Char('-') || lText.at(i) == aLocale.negativeSign())) {
      lMinus = true;
      ++i;
    } else if (i < lText.size() && (lText.at(i) == QLatin1Char('+') || lText.at(i) == aLocale.positiveSign())) {
      ++i;
    }
    if (i >= lText.size()) return kZero;
    qint64 lExponent = 0;
    for (; i < lText.size(); ++i) {
      const int d = lText.at(i).digitValue();
      if (d < 0) return kZero;
      // Past a few thousand digits the value is out of every column's range anyway.
      lExponent = std::min<qint64>(lExponent * 10 + d, 1000);
    }
    lPoint += lMinus ? -lExponent : lExponent;
  }
  // Place the point, padding with zeros on either side, keeping three decimals to round on.
  if (lPoint < 0) {
    lDigits.prepend(QString(-lPoint, QLatin1Char('0')));
    lPoint = 0;
  }
  if (lDigits.size() < lPoint + 3) lDigits.append(QString(lPoint + 3 - lDigits.size(), QLatin1Char('0')));
  QString lWhole = lDigits.left(lPoint + 2);
  if (lDigits.at(lPoint + 2) >= QLatin1Char('5')) {
    qsizetype k = lWhole.size() - 1;
    while (k >= 0 && lWhole.at(k) == QLatin1Char('9')) lWhole[k--] = QLatin1Char('0');
    if (k < 0)
      lWhole.prepend(QLatin1Char('1'));
    else
      lWhole[k] = QChar(lWhole.at(k).unicode() + 1);
  }
  while (lWhole.size() > 3 && lWhole.at(0) == QLatin1Char('0')) lWhole.remove(0, 1);
  if (lWhole.size() < 3) lWhole = lWhole.rightJustified(3, QLatin1Char('0'));
  const QString lResult = lWhole.left(lWhole.size() - 2) + QLatin1Char('.') + lWhole.right(2);
  return lNegative && lResult != kZero ? QLatin1Char('-') + lResult : lResult;
}

// The digits of a non-negative decimal text split at its point, the whole part without leading zeros.
std::pair<QString, QString> DecimalParts(QString aText) {
  if (aText.startsWith(QLatin1Char('-'))) aText.remove(0, 1);
  const qsizetype lPoint = aText.indexOf(QLatin1Char('.'));
  QString lWhole = lPoint < 0 ? aText : aText.left(lPoint);
  QString lFraction = lPoint < 0 ? QString() : aText.mid(lPoint + 1);
  while (!lWhole.isEmpty() && lWhole.at(0) == QLatin1Char('0')) lWhole.remove(0, 1);
  while (!lFraction.isEmpty() && lFraction.endsWith(QLatin1Char('0'))) lFraction.chop(1);
  return {lWhole, lFraction};
}

// The date separator of the regional settings, taken from their short date format.
QChar DateSeparator(const QLocale& aLocale) {
  for (const QChar c : aLocale.dateFormat(QLocale::ShortFormat))
    if (!c.isLetter()) return c;
  return QLatin1Char('/');
}

}  // namespace

namespace Notation {

QString RegionalText(double aValue, int aDecimals) { return Regional().toString(aValue, 'f', aDecimals); }

QString CountText(qint64 aCount) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(aCount); }

double RegionalFromText(const QString& aText) { return FiniteOrZero(Regional(), aText); }

QString RegionalDateText(const QDate& aDate) { return QLocale().toString(aDate, QLocale::ShortFormat); }

// Hundredths up to 2^53 are exact in a double, and two decimals give them back.
QString MoneyText(qint64 aHundredths, const QLocale& aLocale) {
  QLocale lLocale(aLocale);
  lLocale.setNumberOptions(QLocale::DefaultNumberOptions);
  return lLocale.toCurrencyString(static_cast<double>(aHundredths) / 100.0, QString(), 2);
}

QString HundredthsText(qint64 aHundredths, const QLocale& aLocale) {
  QLocale lLocale(aLocale);
  lLocale.setNumberOptions(QLocale::OmitGroupSeparator);
  return lLocale.toString(static_cast<double>(aHundredths) / 100.0, 'f', 2);
}

QString QuantityText(double aQuantidade) { return QuantityLocale().toString(aQuantidade, 'f', 2); }

double QuantityFromText(const QString& aText) { return FiniteOrZero(QuantityLocale(), aText); }

QString SheetDateText(const QDate& aDate) {
  const QString lSep(DateSeparator(QLocale()));
  return QStringLiteral("%1%2%3%4%5")
      .arg(aDate.day(), 2, 10, QLatin1Char('0'))
      .arg(lSep)
      .arg(aDate.month(), 2, 10, QLatin1Char('0'))
      .arg(lSep)
      .arg(aDate.year(), 4, 10, QLatin1Char('0'));
}

QString RegionalDecimalFromText(const QString& aText) { return ExactDecimal(Regional(), aText); }

QString QuantityDecimalFromText(const QString& aText) { return ExactDecimal(QuantityLocale(), aText); }

bool DecimalWithin(const QString& aDecimal, const QString& aLargest) {
  const auto [lWhole, lFraction] = DecimalParts(aDecimal);
  const auto [lMaxWhole, lMaxFraction] = DecimalParts(aLargest);
  if (lWhole.size() != lMaxWhole.size()) return lWhole.size() < lMaxWhole.size();
  if (lWhole != lMaxWhole) return lWhole < lMaxWhole;
  const qsizetype lWidth = std::max(lFraction.size(), lMaxFraction.size());
  return lFraction.leftJustified(lWidth, QLatin1Char('0')) <= lMaxFraction.leftJustified(lWidth, QLatin1Char('0'));
}

QString DecimalText(double aValue) {
  // Formatting in the C locale gives what "0.00" in the local notation with its comma turned into
  // a point gives, without depending on the user's digits or separators.
  return QString::number(aValue, 'f', 2);
}

QDate DateFromText(const QString& aText) {
  static const QRegularExpression kForma(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  return kForma.match(aText).hasMatch() ? QDate::fromString(aText, QStringLiteral("yyyy-MM-dd")) : QDate();
}

QString DateText(const QDate& aDate) { return aDate.toString(QStringLiteral("yyyy-MM-dd")); }

std::optional<qint64> ScaledFromDecimalText(const QString& aDecimal, int aDecimals) {
  qsizetype i = 0;
  const bool lNegative = aDecimal.startsWith(QLatin1Char('-'));
  if (lNegative || aDecimal.startsWith(QLatin1Char('+'))) ++i;
  // Gathered as a negative number, whose range reaches one further than the positive one.
  qint64 lValue = 0;
  int lDigits = 0, lDecimals = 0;
  bool lPoint = false, lRoundAway = false;
  const auto lAppend = [&lValue](int aDigit) {
    return !__builtin_mul_overflow(lValue, qint64(10), &lValue) &&
           !__builtin_sub_overflow(lValue, qint64(aDigit), &lValue);
  };
  for (; i < aDecimal.size(); ++i) {
    const QChar c = aDecimal.at(i);
    if (c == QLatin1Char('.') && !lPoint) {
      lPoint = true;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int lDigit = c.unicode() - u'0';
    ++lDigits;
    if (lPoint && lDecimals >= aDecimals) {
      // The first digit past the kept ones decides the rounding; the rest only need to be digits.
      if (lDecimals == aDecimals) lRoundAway = lDigit >= 5;
      ++lDecimals;
      continue;
    }
    if (lPoint) ++lDecimals;
    if (!lAppend(lDigit)) return std::nullopt;
  }
  if (lDigits == 0) return std::nullopt;
  for (int k = std::min(lDecimals, aDecimals); k < aDecimals; ++k)
    if (!lAppend(0)) return std::nullopt;
  if (lRoundAway && __builtin_sub_overflow(lValue, qint64(1), &lValue)) return std::nullopt;
  if (lNegative) return lValue;
  if (lValue == std::numeric_limits<qint64>::min()) return std::nullopt;
  return -lValue;
}

std::optional<int> IntegerFromText(const QString& aText) {
  const qsizetype lStart = (aText.startsWith(QLatin1Char('-')) || aText.startsWith(QLatin1Char('+'))) ? 1 : 0;
  if (aText.size() <= lStart) return std::nullopt;
  for (qsizetype i = lStart; i < aText.size(); ++i)
    if (aText.at(i) < QLatin1Char('0') || aText.at(i) > QLatin1Char('9')) return std::nullopt;
  bool lOk = false;
  const int lValue = aText.toInt(&lOk, 10);
  if (!lOk) return std::nullopt;
  return lValue;
}

QString InvalidIntegerText(const QString& aText) {
  return QStringLiteral("'%1' is not a valid integer value").arg(aText);
}

}  // namespace Notation
