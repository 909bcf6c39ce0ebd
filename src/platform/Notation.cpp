#include "platform/Notation.h"

#include <QLocale>

#include <cmath>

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

// The date separator of the regional settings, taken from their short date format.
QChar DateSeparator(const QLocale& aLocale) {
  for (const QChar c : aLocale.dateFormat(QLocale::ShortFormat))
    if (!c.isLetter()) return c;
  return QLatin1Char('/');
}

}  // namespace

namespace Notation {

QString RegionalText(double aValue, int aDecimals) { return Regional().toString(aValue, 'f', aDecimals); }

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

QString DecimalText(double aValue) {
  // Formatting in the C locale gives what "0.00" in the local notation with its comma turned into
  // a point gives, without depending on the user's digits or separators.
  return QString::number(aValue, 'f', 2);
}

QString DateText(const QDate& aDate) { return aDate.toString(QStringLiteral("yyyy-MM-dd")); }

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

QString InvalidIntegerText(const QString& aText) { return QStringLiteral("'%1' is not a valid integer value").arg(aText); }

}  // namespace Notation
