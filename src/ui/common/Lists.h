// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// Entry aIndex of a string list; a position outside 0 to count - 1 raises EListError, as the
// dialogs' parallel lists do for an item that is not selected (index -1).
const QString& ListItem(const QStringList& aList, int aIndex);

// Puts aItems into aCombo with none of them chosen.
void FillCombo(QComboBox* aCombo, const QStringList& aItems);
