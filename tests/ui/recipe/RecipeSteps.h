// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseFixture.h"
#include "QtPrint.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;

// What the user does in the recipe dialogs, by object name, and what the tests read back.

// Types aText key by key into aWidget, letters outside ASCII included.
void TypeText(QWidget* aWidget, const QString& aText);
// Types aText over the whole text of a single-line box, as TypeInto does, letters outside ASCII
// included.
void TypeIn(QWidget* aForm, const QString& aEditName, const QString& aText);
// Chooses the item aText of a pick-only list with the keyboard (Home, then Down as often as needed).
void ChooseItem(QWidget* aForm, const QString& aComboName, const QString& aText);
// Types into a multi-line box, Enter between lines.
void TypeLines(QWidget* aForm, const QString& aMemoName, const QStringList& aLines);
// A user's double click: press, release, the second press, release.
void DoubleClick(QWidget* aWidget, QPoint aPos);
// Clicks a row of a list (its caption cell).
void ClickRow(QTreeWidget* aList, int aRow);
// Double-clicks the caption cell of a row, types aText over it and confirms with Enter.
void EditCaption(QTreeWidget* aList, int aRow, const QString& aText);
// The cells of every row of a list, column by column.
QList<QStringList> RowsOf(const QTreeWidget* aList);

// A database fixture connected before each case.
class TRecipeDialogTest : public TDatabaseFixture {
protected:
  void SetUp() override;
  // Texts of the captured message boxes.
  QStringList MessageTexts() const;
  // A stored recipe with lines (ingredient id, quantity); gives its identifier.
  int StoreReceita(const QString& aTitulo, const QString& aCategoria, int aResponsavel,
                   const QList<TReceitaLinha>& aLines, int aRendimento = 4);
};
