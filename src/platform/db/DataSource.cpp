// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DataSource.h"

#include "platform/Notation.h"

// Presents a data set as a table model that holds no rows of its own: counts, cells and field
// names are asked of the data set at each call. With no data set, or a closed one, the model is
// empty. Each DataChanged resets the whole model, while the titles kept here survive resets and a
// change of data set.
TDataSource::TDataSource(QObject* aParent) : QAbstractTableModel(aParent) {}

void TDataSource::SetDataSet(TSimpleDataSet* aDataSet) {
  beginResetModel();
  // Otherwise the former data set would go on resetting this model.
  disconnect(oLink);
  oDataSet = aDataSet;
  if (oDataSet)
    oLink = connect(oDataSet, &TSimpleDataSet::DataChanged, this, [this] {
      beginResetModel();
      endResetModel();
    });
  endResetModel();
}

int TDataSource::ColumnOf(const QString& aFieldName) const {
  return oDataSet && oDataSet->Active() ? oDataSet->FindField(aFieldName) : -1;
}

void TDataSource::SetDisplayLabel(const QString& aFieldName, const QString& aLabel) {
  oLabels.insert(aFieldName.toCaseFolded(), aLabel);
  // A model without columns has no valid section range to announce.
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TDataSource::rowCount(const QModelIndex& aParent) const {
  // A valid parent is a cell, and cells of a table have no children.
  if (aParent.isValid() || !oDataSet || !oDataSet->Active()) return 0;
  return oDataSet->RecordCount();
}

int TDataSource::columnCount(const QModelIndex& aParent) const {
  if (aParent.isValid() || !oDataSet || !oDataSet->Active()) return 0;
  return oDataSet->FieldCount();
}

QVariant TDataSource::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid() || !oDataSet || !oDataSet->Active()) return {};
  if (aRole != Qt::DisplayRole && aRole != Qt::EditRole) return {};
  const QVariant lValue = oDataSet->Value(aIndex.row(), aIndex.column());
  // Editors get the raw value; a null also leaves here, before the conversions below could turn it
  // into a zero.
  if (aRole == Qt::EditRole || lValue.isNull()) return lValue;
  const TFieldDef& lDef = oDataSet->FieldDef(aIndex.column());
  // Scale is a negative power of ten: -2 shows 1234.5 with two decimals, as "1234,50" where the
  // comma is the decimal sign.
  if (lValue.typeId() == QMetaType::Double && lDef.Scale < 0)
    return Notation::RegionalText(lValue.toDouble(), -lDef.Scale);
  // A time of exactly midnight is taken as a plain date and left out.
  if (lValue.typeId() == QMetaType::QDateTime && lValue.toDateTime().time() == QTime(0, 0))
    return Notation::RegionalDateText(lValue.toDateTime().date());
  return lValue;
}

QVariant TDataSource::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
  if (aRole != Qt::DisplayRole || aOrientation != Qt::Horizontal || !oDataSet || !oDataSet->Active() || aSection < 0 ||
      aSection >= oDataSet->FieldCount())
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
  const QString lName = oDataSet->FieldDef(aSection).Name;
  return oLabels.value(lName.toCaseFolded(), lName);
}
