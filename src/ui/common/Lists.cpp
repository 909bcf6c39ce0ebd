// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Lists.h"

#include "data/uDBConfiguration.h"
#include "platform/ObjectList.h"

#include <QComboBox>

// Fills the dialogs' combo boxes and sizes their rows. FillResponsaveis keeps names and
// identifiers in parallel lists, so a row of the box indexes both, provided the box was empty
// before. ListItem throws on a bad position, and the delegate can only raise the height Qt
// proposes.
const QString& ListItem(const QStringList& aList, int aIndex) {
  if (aIndex < 0 || aIndex >= aList.size()) throw EListError(aIndex);
  return aList.at(aIndex);
}

void FillCombo(QComboBox* aCombo, const QStringList& aItems) {
  aCombo->clear();
  aCombo->addItems(aItems);
  // Qt selects the first item added to an empty box, so the choice is cleared last.
  aCombo->setCurrentIndex(-1);
}

void FillResponsaveis(QComboBox* aCombo, QStringList& aIDs) {
  QStringList lNomes;
  TDBConfig::GetInstance()->SearchRespForCombo(lNomes, aIDs);
  aCombo->addItems(lNomes);
  aCombo->setCurrentIndex(lNomes.isEmpty() ? -1 : 0);
}

int TWholeTextDelegate::RowHeight(const QFontMetrics& aMetrics) {
  const QRect lInk = aMetrics.tightBoundingRect(QStringLiteral("ÁÂÃÉÊÍÓÔÕÚÇÀçgjpq"));
  // How far the ink passes the line on either side; centred, the row needs it on both.
  const int lOver = qMax(0, -lInk.top() - aMetrics.ascent());
  const int lUnder = qMax(0, lInk.bottom() + 1 - aMetrics.descent());
  // With ascent 10, descent 3, height 13 and ink from -12 to 3, lOver is 2 and lUnder 1, giving 13
  // + 2 * 2 + 2 = 19.
  return aMetrics.height() + 2 * qMax(lOver, lUnder) + 2;
}

QSize TWholeTextDelegate::sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const {
  QSize lSize = QStyledItemDelegate::sizeHint(aOption, aIndex);
  QStyleOptionViewItem lOption = aOption;
  initStyleOption(&lOption, aIndex);
  lSize.setHeight(qMax(lSize.height(), RowHeight(lOption.fontMetrics)));
  return lSize;
}
