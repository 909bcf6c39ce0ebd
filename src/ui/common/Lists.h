// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QComboBox;

// Entry aIndex of a string list; a position outside 0 to count - 1 raises EListError, as the
// dialogs' parallel lists do for an item that is not selected (index -1).
const QString& ListItem(const QStringList& aList, int aIndex);

// Puts aItems into aCombo with none of them chosen.
void FillCombo(QComboBox* aCombo, const QStringList& aItems);

// Puts every responsible person into aCombo, the first chosen, and their identifiers into aIDs:
// the person an import gives the recipes it writes.
void FillResponsaveis(QComboBox* aCombo, QStringList& aIDs);

// Rows tall enough for what the font draws above its ascent and below its descent: the accent of
// a capital ("Á", "Ô") and the cedilla. The form's face puts them outside the line height its
// metrics give, and a row of that height cuts them off. The text stays centred in the row.
class TWholeTextDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;

  // The row height that shows aMetrics' accented capitals whole, centred.
  static int RowHeight(const QFontMetrics& aMetrics);
};
