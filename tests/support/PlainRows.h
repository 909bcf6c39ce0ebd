// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QStringList>
#include <QVector>

#include <initializer_list>

// Ingredient rows without a widget, laid out as the recipe editor's list lays them out: the caption
// is the quantity text, then the sub-items unit, name and ingredient identifier (SubItem index 0, 1
// and 2). A position outside the rows or the sub-items raises EListError, as the list would.
class TPlainRows : public IIngredienteRows {
public:
  struct TRow {
    QString Quantidade;
    QString Unidade;
    QString Nome;
    QString ID;
  };

  TPlainRows() = default;
  TPlainRows(std::initializer_list<TRow> aRows) : oRows(aRows) {}

  TPlainRows& Add(const QString& aQuantidade, const QString& aUnidade, const QString& aNome, const QString& aID) {
    oRows.append({aQuantidade, aUnidade, aNome, aID});
    return *this;
  }
  TPlainRows& Add(const QString& aQuantidade, const QString& aUnidade, const QString& aNome, int aID) {
    return Add(aQuantidade, aUnidade, aNome, QString::number(aID));
  }

  int RowCount() const override { return static_cast<int>(oRows.size()); }
  QString Caption(int aRow) const override { return Row(aRow).Quantidade; }
  QString SubItem(int aRow, int aIndex) const override {
    const TRow& lRow = Row(aRow);
    switch (aIndex) {
      case 0:
        return lRow.Unidade;
      case 1:
        return lRow.Nome;
      case 2:
        return lRow.ID;
      default:
        throw EListError(aIndex);
    }
  }

private:
  const TRow& Row(int aRow) const {
    if (aRow < 0 || aRow >= RowCount()) throw EListError(aRow);
    return oRows.at(aRow);
  }

  QVector<TRow> oRows;
};
