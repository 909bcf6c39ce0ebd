// SPDX-License-Identifier: GPL-3.0-or-later
// Custo da Receita from the main window on the real register's prices: the worked example, its
// servings scaled, a price of 0 and a yield of 0.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/kitchen/FCustoReceita.h"
#include "ui/main/FMain.h"
#include "ModalDriver.h"

#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QApplication>

namespace {

QList<QStringList> Shown(QWidget* aForm) { return GridRows(aForm, "grdCusto"); }

QString Label(QWidget* aForm, const char* aName) { return Control<QLabel>(aForm, aName)->text(); }

// The old number is selected first so that the digits replace it. No Enter follows: the dialog has
// to recalculate while the number is being typed.
void TypeServings(QWidget* aForm, int aServings) {
  auto* lBox = Control<QSpinBox>(aForm, "edtPorcoes");
  lBox->setFocus();
  lBox->selectAll();
  QTest::keyClicks(lBox, QString::number(aServings));
}

// The recipe yields 12 servings, so 18 multiplies each quantity by 1.5, while the unit prices and
// the cost per serving stay as they were.
TEST_F(TKitchenTest, TheWorkedExampleAndItsServingsScaled) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmCustoReceita"), [&](QWidget* aForm) {
    EXPECT_EQ(Label(aForm, "lblReceita"), QStringLiteral("Bolo de fubá"));
    EXPECT_EQ(Control<QSpinBox>(aForm, "edtPorcoes")->value(), 12);
    // Half a litre at 4,99 is 2,495, shown as 2,50. The total is 7,25, and a twelfth of it, 0,604,
    // is shown as 0,60.
    EXPECT_EQ(Shown(aForm), (QList<QStringList>{{"2,00", "xícara", "Fubá", Reais("1,25"), Reais("2,50")},
                                                {"3,00", "un", "Ovo", Reais("0,75"), Reais("2,25")},
                                                {"0,50", "l", "Leite", Reais("4,99"), Reais("2,50")}}));
    EXPECT_EQ(Label(aForm, "lblTotal"), Reais("7,25"));
    EXPECT_EQ(Label(aForm, "lblPorPorcao"), Reais("0,60"));
    EXPECT_EQ(Label(aForm, "lblForaDoTotal"), QString());
    TypeServings(aForm, 18);
    // 4,5 eggs at 0,75 make 3,375, shown as 3,38, and 0,75 l of milk makes 3,7425, shown as 3,74.
    EXPECT_EQ(Shown(aForm), (QList<QStringList>{{"3,00", "xícara", "Fubá", Reais("1,25"), Reais("3,75")},
                                                {"4,50", "un", "Ovo", Reais("0,75"), Reais("3,38")},
                                                {"0,75", "l", "Leite", Reais("4,99"), Reais("3,74")}}));
    // The exact sum is 10,8675, which rounds to 10,87; the rounded rows add up to the same.
    // Divided by 18 it is again about 0,60.
    EXPECT_EQ(Label(aForm, "lblTotal"), Reais("10,87"));
    EXPECT_EQ(Label(aForm, "lblPorPorcao"), Reais("0,60"));
    TypeServings(aForm, 99999);  // the box stops at 9,999
    EXPECT_EQ(Control<QSpinBox>(aForm, "edtPorcoes")->value(), 9999);
    ClickButton(aForm, QStringLiteral("btnFechar"));
  });
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  Drive(lDriver, [&] {
    ChooseFromPopup(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")),
                    QStringLiteral("Custo da Receita..."));
  });
  EXPECT_EQ(frmCustoReceita, nullptr);
}

TEST_F(TKitchenTest, PricesAreReadWhenTheDialogOpensAndAZeroPriceIsLeftOut) {
  // Changed after the book was loaded: the dialog still sees it.
  Exec(QStringLiteral("update Ingrediente set Preco = 0 where ID = %1").arg(oOvo));
  Exec(QStringLiteral("update Ingrediente set Preco = 5.00 where ID = %1").arg(oLeite));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmCustoReceita"), [&](QWidget* aForm) {
    // Milk still costs 2,50 for half a litre, as 2,495 was rounded up before, so it is the unit
    // price column that proves the new price was read. The egg keeps its row and quantity but
    // shows words in place of both amounts.
    EXPECT_EQ(Shown(aForm), (QList<QStringList>{{"2,00", "xícara", "Fubá", Reais("1,25"), Reais("2,50")},
                                                {"3,00", "un", "Ovo", "sem preço", "sem preço"},
                                                {"0,50", "l", "Leite", Reais("5,00"), Reais("2,50")}}));
    // Only the cornmeal and the milk are added: 2,50 + 2,50.
    EXPECT_EQ(Label(aForm, "lblTotal"), Reais("5,00"));
    EXPECT_EQ(Label(aForm, "lblForaDoTotal"), QStringLiteral("O total não inclui 1 ingrediente sem preço."));
    CloseForm(aForm);
  });
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Custo da Receita...")); });
}

// With a yield of 0 there is nothing to divide by or scale from. The ingredients are costed in the
// quantities written in the recipe, the cost per serving is a dash and the servings box is
// disabled.
TEST_F(TKitchenTest, AZeroYieldHasNoCostPerServingAndNoServingsToChoose) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmCustoReceita"), [&](QWidget* aForm) {
    EXPECT_EQ(Shown(aForm), (QList<QStringList>{{"1,00", "l", "Leite", Reais("4,99"), Reais("4,99")}}));
    EXPECT_EQ(Label(aForm, "lblTotal"), Reais("4,99"));
    EXPECT_EQ(Label(aForm, "lblPorPorcao"), QStringLiteral("—"));
    EXPECT_FALSE(Control<QSpinBox>(aForm, "edtPorcoes")->isEnabled());
    ClickButton(aForm, QStringLiteral("btnFechar"));
  });
  Click(Node(QStringLiteral("Sem glúten"), QStringLiteral("Água")));
  Drive(lDriver, [&] {
    ChooseFromPopup(Node(QStringLiteral("Sem glúten"), QStringLiteral("Água")), QStringLiteral("Custo da Receita..."));
  });
}

// The two cakes share a title but not their contents: this one has a single ingredient and 8
// servings, the other three ingredients and 12. A lookup by title could open the wrong one.
TEST_F(TKitchenTest, TheSecondRecipeOfOneTitleIsCostedItself) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmCustoReceita"), [&](QWidget* aForm) {
    EXPECT_EQ(Shown(aForm), (QList<QStringList>{{"1,00", "xícara", "Fubá", Reais("1,25"), Reais("1,25")}}));
    EXPECT_EQ(Control<QSpinBox>(aForm, "edtPorcoes")->value(), 8);
    CloseForm(aForm);
  });
  Click(Node(QStringLiteral("Sem glúten"), QStringLiteral("Bolo de fubá")));
  Drive(lDriver, [&] {
    ChooseFromPopup(Node(QStringLiteral("Sem glúten"), QStringLiteral("Bolo de fubá")),
                    QStringLiteral("Custo da Receita..."));
  });
}

// From "Porções" Tab enters the grid once and leaves it for "Fechar"; Shift+Tab goes back.
TEST_F(TKitchenTest, TabGoesThroughTheCostDialogAndOutOfItsGrid) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmCustoReceita"), [&](QWidget* aForm) {
    // Keyboard focus belongs to the active window, so the test waits for the dialog to become
    // active before it asks where the focus is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(aForm));
    ASSERT_EQ(FocusName(), QStringLiteral("edtPorcoes"));
    // Ctrl+A selects the 12 already there, so the 3 replaces it instead of being added to it.
    Press(Qt::Key_A, Qt::ControlModifier);
    PressKeys(QStringLiteral("3"));
    EXPECT_EQ(Control<QSpinBox>(aForm, "edtPorcoes")->value(), 3);
    // Three servings are a quarter of the recipe: 7,245 / 4 = 1,811, shown as 1,81.
    EXPECT_EQ(Control<QLabel>(aForm, "lblTotal")->text(), Reais("1,81"));
    QStringList lWalk;
    // The round has three stops, so the fourth Tab shows that it starts over. The grid's three
    // rows of five cells must count as one stop.
    for (int i = 0; i < 4; ++i) {
      Press(Qt::Key_Tab);
      lWalk << FocusName();
    }
    EXPECT_EQ(lWalk, (QStringList{"grdCusto", "btnFechar", "edtPorcoes", "grdCusto"}));
    // Going back, one press must leave the grid, and the next wraps from the first control to the
    // last.
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), QStringLiteral("edtPorcoes"));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), QStringLiteral("btnFechar"));
    // Space presses whichever button has the focus. It closes the dialog only because the walk
    // ended on "Fechar", so a changed tab order would break the test's ending as well.
    Press(Qt::Key_Space);
  });
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Custo da Receita...")); });
  EXPECT_EQ(frmCustoReceita, nullptr);
}

}  // namespace
