// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Lists.h"

#include "platform/ObjectList.h"

#include <QComboBox>

const QString& ListItem(const QStringList& aList, int aIndex) {
  if (aIndex < 0 || aIndex >= aList.size()) throw EListError(aIndex);
  return aList.at(aIndex);
}

void FillCombo(QComboBox* aCombo, const QStringList& aItems) {
  aCombo->clear();
  aCombo->addItems(aItems);
  aCombo->setCurrentIndex(-1);
}
