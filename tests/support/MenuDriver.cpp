// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuDriver.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Picks menu items by simulated mouse clicks, finding each by its caption. One entry point starts
// from the menu bar, the other from a right click; both wait for the menu to show and leave the
// remaining captions to ChooseFrom, which goes down one submenu at a time. A step that fails is
// recorded as a test failure and ends the walk.
QAction* FindAction(const QList<QAction*>& aActions, const QString& aCaption) {
  // The text is compared whole, with any mnemonic ampersand: "&Sair" is not found as "Sair".
  for (QAction* lAction : aActions)
    if (!lAction->isSeparator() && lAction->text() == aCaption) return lAction;
  return nullptr;
}

// The wait keeps events running, so the menu can open meanwhile; false means it was still hidden
// after three seconds.
bool WaitOpen(QMenu* aMenu) {
  return QTest::qWaitFor([aMenu] { return aMenu->isVisible(); }, 3000);
}

// Walks down from an open menu; the last caption is the item chosen.
void ChooseFrom(QMenu* aMenu, QStringList aCaptions) {
  while (!aCaptions.isEmpty()) {
    const QString lCaption = aCaptions.takeFirst();
    QAction* lAction = FindAction(aMenu->actions(), lCaption);
    if (!lAction) {
      ADD_FAILURE() << "no menu item " << lCaption.toStdString();
      // A popup left open would catch the mouse input of later steps.
      aMenu->close();
      return;
    }
    const QPoint lPos = aMenu->actionGeometry(lAction).center();
    QTest::mouseMove(aMenu, lPos);
    QTest::mouseClick(aMenu, Qt::LeftButton, {}, lPos);
    // Nothing may touch the menu after the last click: the item's action can already have run and
    // closed the window. If the action opens a dialog with exec(), the click returns only when
    // that dialog ends.
    if (aCaptions.isEmpty()) return;
    QMenu* lSubmenu = lAction->menu();
    if (!lSubmenu || !WaitOpen(lSubmenu)) {
      ADD_FAILURE() << "submenu " << lCaption.toStdString() << " did not open";
      aMenu->close();
      return;
    }
    aMenu = lSubmenu;
  }
}

}  // namespace

void ChooseMenuItem(QMenuBar* aMenuBar, const QStringList& aCaptions) {
  ASSERT_FALSE(aCaptions.isEmpty());
  QAction* lTop = FindAction(aMenuBar->actions(), aCaptions.first());
  ASSERT_NE(lTop, nullptr) << "no menu " << aCaptions.first().toStdString();
  QTest::mouseClick(aMenuBar, Qt::LeftButton, {}, aMenuBar->actionGeometry(lTop).center());
  // A single caption names an entry of the bar itself, and the click has already chosen it.
  if (aCaptions.size() == 1) return;
  QMenu* lMenu = lTop->menu();
  ASSERT_NE(lMenu, nullptr) << aCaptions.first().toStdString() << " has no submenu";
  ASSERT_TRUE(WaitOpen(lMenu)) << "menu " << aCaptions.first().toStdString() << " did not open";
  // For "Arquivo", "Sair" the click above opened the first, and only "Sair" is left to choose.
  ChooseFrom(lMenu, aCaptions.mid(1));
}

void ChoosePopupItem(QWidget* aWidget, const QPoint& aPos, QMenu* aPopup, const QString& aCaption) {
  // Through the window, as a real click comes: only there does Qt turn a right click into the
  // context-menu request.
  QWidget* lTop = aWidget->window();
  ASSERT_NE(lTop->windowHandle(), nullptr) << "the window is not shown";
  // aPos is relative to aWidget, while the window's handle needs it relative to the whole window.
  QTest::mouseClick(lTop->windowHandle(), Qt::RightButton, {}, aWidget->mapTo(lTop, aPos));
  ASSERT_TRUE(WaitOpen(aPopup)) << "the popup menu did not open";
  ChooseFrom(aPopup, {aCaption});
}
