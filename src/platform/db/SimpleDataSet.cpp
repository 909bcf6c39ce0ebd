// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SimpleDataSet.h"

#include "platform/Notation.h"

// Reads one database value by kind and walks the rows of a query held in memory. Load runs the
// command text and replaces the rows and the name index together; Open calls it at once, while
// OpenOnDemand only marks it as pending and Result runs it at the first read. Counting, searching
// and reading rows go through Result, so even Eof can trigger the query and raise its error.
// FieldByName pairs a column's definition with its value in the current row, and TField converts
// that value when asked.
int TField::AsInteger() const {
  if (oValue.isNull()) return 0;
  if (oValue.typeId() == QMetaType::QString) {
    const std::optional<int> v = Notation::IntegerFromText(oValue.toString().trimmed());
    if (!v) throw EDatabaseError(Notation::InvalidIntegerText(oValue.toString()));
    return *v;
  }
  // Rounds to the nearest whole number instead of cutting off: 2.5 gives 3.
  if (oValue.typeId() == QMetaType::Double) return static_cast<int>(qRound64(oValue.toDouble()));
  return oValue.toInt();
}

double TField::AsFloat() const {
  if (oValue.isNull()) return 0.0;
  if (oValue.typeId() == QMetaType::QString) {
    bool lOk = false;
    const double v = oValue.toString().trimmed().toDouble(&lOk);
    if (!lOk) throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(oValue.toString()));
    return v;
  }
  return oValue.toDouble();
}

QDateTime TField::AsDateTime() const {
  if (oValue.isNull()) return QDateTime();
  return oValue.toDateTime();
}

QString TField::AsString() const {
  if (oValue.isNull()) return QString();
  switch (oValue.typeId()) {
    case QMetaType::Double:
      // A scaled numeric keeps its declared decimals: NUMERIC(15,2) reads "2.50".
      if (oDef.Scale < 0) return QString::number(oValue.toDouble(), 'f', -oDef.Scale);
      // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3".
      return QString::number(oValue.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
      const QDateTime v = oValue.toDateTime();
      // A value at exactly midnight is shown as a date alone, which is how a DATE column arrives.
      return v.time() == QTime(0, 0) ? v.date().toString(Qt::ISODate) : v.toString(Qt::ISODate);
    }
    case QMetaType::Bool:
      return oValue.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
      return QString::fromUtf8(oValue.toByteArray());
    default:
      return oValue.toString();
  }
}

bool TField::AsBoolean() const {
  if (oValue.isNull()) return false;
  if (oValue.typeId() == QMetaType::QString) {
    const QString v = oValue.toString().trimmed();
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  }
  if (oValue.typeId() == QMetaType::Double) return oValue.toDouble() == 1.0;
  return oValue.toLongLong() == 1;
}

TSimpleDataSet::TSimpleDataSet(QObject* aParent) : QObject(aParent) {}

void TSimpleDataSet::Open() {
  if (oActive) return;
  // Loads before the set counts as open: when the query fails, the set stays closed.
  Load();
  oRecNo = 0;
  oActive = true;
  emit DataChanged();
}

void TSimpleDataSet::OpenOnDemand() {
  if (oActive) return;
  // Checked here so that a missing connection shows at the opening; an error in the command text
  // shows only at the first read.
  if (!oConnection) throw EDatabaseError(QStringLiteral("O conjunto de dados não tem conexão."));
  oPending = true;
  oRecNo = 0;
  oActive = true;
  emit DataChanged();
}

const TQueryResult& TSimpleDataSet::Result() const {
  // The fetch an open on demand put off; it changes no state a reader sees but the rows.
  if (oPending) const_cast<TSimpleDataSet*>(this)->Load();
  return oResult;
}

void TSimpleDataSet::Close() {
  const bool lWasActive = oActive;
  oActive = false;
  oPending = false;
  oResult = TQueryResult();
  oFieldIndex.clear();
  oRecNo = 0;
  if (lWasActive) emit DataChanged();
}

void TSimpleDataSet::Refresh() {
  if (!oActive) throw EDatabaseError(QStringLiteral("O conjunto de dados não está aberto."));
  const int lRecNo = oRecNo;
  Load();
  // From row 7 with 5 rows left, the current row becomes 4, the last; with none left it is 0.
  oRecNo = qMin(lRecNo, qMax(0, RecordCount() - 1));
  emit DataChanged();
}

void TSimpleDataSet::Load() {
  if (!oConnection) throw EDatabaseError(QStringLiteral("O conjunto de dados não tem conexão."));
  TQueryResult lResult = oConnection->Query(oCommandText);
  QHash<QString, int> lIndex;
  for (int i = 0; i < lResult.Fields.size(); ++i) {
    const QString lKey = lResult.Fields.at(i).Name.toCaseFolded();
    // When a join repeats a name, the first column keeps it; later ones are reached by index only.
    if (!lIndex.contains(lKey)) lIndex.insert(lKey, i);
  }
  // Nothing is replaced until the query has succeeded, so a failed refresh keeps the old rows and
  // a failed delayed fetch stays pending.
  oResult = std::move(lResult);
  oFieldIndex = std::move(lIndex);
  oPending = false;
}

// RecordCount() itself is allowed: it is the position past the last row, where Eof() holds.
void TSimpleDataSet::SetRecNo(int aRecNo) { oRecNo = qBound(0, aRecNo, qMax(0, RecordCount())); }

int TSimpleDataSet::FindField(const QString& aName) const {
  Result();
  return oFieldIndex.value(aName.toCaseFolded(), -1);
}

TField TSimpleDataSet::FieldByName(const QString& aName) const {
  const int lColumn = FindField(aName);
  if (lColumn < 0) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(aName));
  const TFieldDef& lDef = Result().Fields.at(lColumn);
  if (Eof()) return TField(lDef, QVariant());
  return TField(lDef, Result().Rows.at(oRecNo).at(lColumn));
}
