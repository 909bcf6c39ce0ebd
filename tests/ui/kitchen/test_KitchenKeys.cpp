// SPDX-License-Identifier: GPL-3.0-or-later
// The kitchen's dialogs with the keyboard alone, through real key events on the real dialogs: Esc
// closes them, Tab goes through every control and out of the grids, and the shopping list's
// servings are typed without the mouse while its titles stay the book's.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/kitchen/FBuscaReceitas.h"
#include "ui/kitchen/FCustoReceita.h"
#include "ui/kitchen/FListaCompras.h"
#include "ui/main/FMain.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// The control that has the keyboard now; a step without one fails.
QWidget* Focused() {
  QWidget* lFocus = QApplication::focusWidget();
  if (!lFocus) throw std::runtime_error("no control has the focus");
  return lFocus;
}

// A key pressed and released on whatever has the focus, as a user's key is.
void Press(Qt::Key aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier) {
  QTest::keyClick(Focused(), aKey, aModifiers);
}

void PressKeys(const QString& aDigits) {
  for (const QChar c : aDigits) QTest::keyClick(Focused(), c.toLatin1());
}

QString FocusName() {
  QWidget* lFocus = QApplication::focusWidget();
  return lFocus ? lFocus->objectName() : QString();
}

TEST_F(TKitchenTest, EscClosesTheSearchTheCostAndTheShoppingList) {
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  const struct {
    const char* Menu;
    const char* Form;
  } lCases[] = {
      {"Buscar Receitas...", "frmBuscaReceitas"},
      {"Custo da Receita...", "frmCustoReceita"},
      {"Lista de Compras...", "frmListaCompras"},
  };
  for (const auto& c : lCases) {
    bool lOpen = false;
    TModalDriver lDriver;
    lDriver.On(QString::fromLatin1(c.Form), [&](QWidget* aForm) {
      lOpen = true;
      ASSERT_TRUE(QTest::qWaitForWindowActive(aForm));
      Press(Qt::Key_Escape);
    });
    Drive(lDriver, [&] { ChooseFromMenu(QString::fromUtf8(c.Menu)); });
    EXPECT_TRUE(lOpen) << c.Form;
    EXPECT_TRUE(Messages.isEmpty()) << c.Form;
  }
  EXPECT_EQ(frmBuscaReceitas, nullptr);
  EXPECT_EQ(frmCustoReceita, nullptr);
  EXPECT_EQ(frmListaCompras, nullptr);
  // Esc in the search chooses nothing: the tree keeps its node.
  ASSERT_EQ(Tree()->selectedItems().size(), 1);
  EXPECT_EQ(Tree()->selectedItems().first(), Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
}

// From "Porções" Tab enters the grid once and leaves it for "Fechar"; Shift+Tab goes back.
TEST_F(TKitchenTest, TabGoesThroughTheCostDialogAndOutOfItsGrid) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmCustoReceita"), [&](QWidget* aForm) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(aForm));
    ASSERT_EQ(FocusName(), QStringLiteral("edtPorcoes"));
    Press(Qt::Key_A, Qt::ControlModifier);
    PressKeys(QStringLiteral("3"));
    EXPECT_EQ(Control<QSpinBox>(aForm, "edtPorcoes")->value(), 3);
    EXPECT_EQ(Control<QLabel>(aForm, "lblTotal")->text(), Reais("1,81"));
    QStringList lWalk;
    for (int i = 0; i < 4; ++i) {
      Press(Qt::Key_Tab);
      lWalk << FocusName();
    }
    EXPECT_EQ(lWalk, (QStringList{"grdCusto", "btnFechar", "edtPorcoes", "grdCusto"}));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), QStringLiteral("edtPorcoes"));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), QStringLiteral("btnFechar"));
    Press(Qt::Key_Space);
  });
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Custo da Receita...")); });
  EXPECT_EQ(frmCustoReceita, nullptr);
}

// Space checks the recipe under the cursor, F2 or a digit opens its servings, Enter keeps them and
// Esc leaves them as they were; the titles are never edited, and two of one title show their
// categories.
TEST_F(TKitchenTest, TheShoppingListIsWorkedWithTheKeyboardAndItsTitlesStayTheBooks) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmListaCompras"), [&](QWidget* aForm) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(aForm));
    auto* lList = Control<QTreeWidget>(aForm, "lstReceitas");
    QStringList lTitles;
    for (int i = 0; i < lList->topLevelItemCount(); ++i) lTitles << lList->topLevelItem(i)->text(0);
    EXPECT_EQ(lTitles, (QStringList{"Bolo de fubá (Dôces)", "Pão de queijo", "Bolo de fubá (Sem glúten)", "Água"}));
    ASSERT_EQ(FocusName(), QStringLiteral("edtFiltro"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), lList);
    ASSERT_EQ(lList->currentIndex().row(), 0);
    Press(Qt::Key_Space);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    EXPECT_EQ(lList->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(lList->topLevelItem(1)->checkState(0), Qt::Checked);
    // F2 on Pão de queijo: its servings, not its title.
    Press(Qt::Key_F2);
    ASSERT_NE(qobject_cast<QSpinBox*>(Focused()), nullptr) << FocusName().toStdString();
    PressKeys(QStringLiteral("3"));
    Press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lList->topLevelItem(1)->text(1) == QStringLiteral("3"); }));
    // A digit on the cake starts its new servings.
    ASSERT_EQ(Focused(), lList);
    Press(Qt::Key_Up);
    PressKeys(QStringLiteral("24"));
    Press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lList->topLevelItem(0)->text(1) == QStringLiteral("24"); }));
    EXPECT_EQ(GridRows(aForm, "grdLista"), (QList<QStringList>{{"4,00", "xícara", "Fubá", Reais("5,00")},
                                                               {"1,13", "l", "Leite", Reais("5,61")},
                                                               {"7,00", "un", "Ovo", Reais("5,25")},
                                                               {"250,00", "g", "Polvilho", Reais("5,00")}}));
    // Esc in the servings box undoes the typing and leaves the dialog open.
    Press(Qt::Key_F2);
    PressKeys(QStringLiteral("5"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(lList->topLevelItem(0)->text(1), QStringLiteral("24"));
    EXPECT_TRUE(aForm->isVisible());
    // Neither a double click nor F2 on a title edits it.
    ASSERT_EQ(Focused(), lList);
    const QModelIndex lTitle = lList->model()->index(2, 0);
    DoubleClick(lList->viewport(), lList->visualRect(lTitle).center());
    QTest::qWait(50);
    EXPECT_EQ(lList->indexWidget(lTitle), nullptr);
    EXPECT_EQ(Focused(), lList);
    PressKeys(QStringLiteral("x"));
    EXPECT_EQ(lList->topLevelItem(2)->text(0), QStringLiteral("Bolo de fubá (Sem glúten)"));
    // Tab leaves the list, crosses the grid once and reaches every button.
    QStringList lWalk;
    for (int i = 0; i < 6; ++i) {
      Press(Qt::Key_Tab);
      lWalk << FocusName();
    }
    EXPECT_EQ(lWalk, (QStringList{"grdLista", "btnImprimir", "btnExportarPDF", "btnCopiar", "btnFechar", "edtFiltro"}));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), QStringLiteral("btnFechar"));
    Press(Qt::Key_Space);
  });
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Lista de Compras...")); });
  EXPECT_EQ(frmListaCompras, nullptr);
}

}  // namespace
