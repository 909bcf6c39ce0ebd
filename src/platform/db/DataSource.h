// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SimpleDataSet.h"

#include <QAbstractTableModel>

// The data source between a data set and a grid: a read-only table model whose columns are the data
// set's fields, by name. It follows every open, close and refresh of the data set.
class TDataSource : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit TDataSource(QObject* aParent = nullptr);

  TSimpleDataSet* DataSet() const { return oDataSet; }
  void SetDataSet(TSimpleDataSet* aDataSet);
  int ColumnOf(const QString& aFieldName) const;  // -1 when absent
  // The column title a grid shows for a field (letter case ignored); without one, the field's name.
  void SetDisplayLabel(const QString& aFieldName, const QString& aLabel);

  int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

private:
  TSimpleDataSet* oDataSet = nullptr;
  QMetaObject::Connection oLink;
  QHash<QString, QString> oLabels;  // case-folded field name -> title
};
