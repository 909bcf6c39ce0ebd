// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;
class QWidget;

// Chooses menu items with the mouse, as a user would: aCaptions names the path from the menu bar
// down to the item ("Arquivo", "Sair"). A step that cannot be taken fails the running test.
void ChooseMenuItem(QMenuBar* aMenuBar, const QStringList& aCaptions);
// Right-clicks aWidget at aPos, waits for aPopup to open there and chooses the item aCaption.
void ChoosePopupItem(QWidget* aWidget, const QPoint& aPos, QMenu* aPopup, const QString& aCaption);
