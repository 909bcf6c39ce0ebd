// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window shown on a fresh book, for tests that drive its commands.

#include "Controls.h"
#include "DatabaseFixture.h"
#include "ui/main/FMain.h"

#include <QTest>
#include <QTreeWidget>

class TMainWindowFixture : public TDatabaseFixture {
protected:
  // Call once the book holds what the window should load first.
  void ShowWindow() {
    oForm = new TfrmMain();
    oForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(oForm));
  }
  void TearDown() override {
    delete oForm;
    oForm = nullptr;
    TDatabaseFixture::TearDown();
  }

  // Every node of the tree, in pre-order.
  QStringList Nodes() const {
    QStringList lNodes;
    for (QTreeWidgetItemIterator it(Control<QTreeWidget>(oForm, "trvReceita")); *it; ++it) lNodes << (*it)->text(0);
    return lNodes;
  }

  TfrmMain* oForm = nullptr;
};
