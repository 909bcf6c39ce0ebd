// SPDX-License-Identifier: GPL-3.0-or-later
// Lista de Compras from the main window: recipes checked and scaled, the summed rows, the filter,
// the copy as plain text, and its print and PDF; the list worked with the keyboard alone.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/kitchen/FListaCompras.h"
#include "ui/main/FMain.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

QList<QStringList> Shown(QWidget* aForm) { return GridRows(aForm, "grdLista"); }

QTreeWidgetItem* Recipe(QWidget* aForm, int aRow) {
  return Control<QTreeWidget>(aForm, "lstReceitas")->topLevelItem(aRow);
}

// Clicks a recipe's check box, as a user does.
void Check(QWidget* aForm, int aRow) {
  auto* lList = Control<QTreeWidget>(aForm, "lstReceitas");
  const QRect lRect = lList->visualItemRect(Recipe(aForm, aRow));
  // The check box sits at the start of the first column.
  QTest::mouseClick(lList->viewport(), Qt::LeftButton, {}, QPoint(lRect.left() + 12, lRect.center().y()));
}

// Opens the servings box of a recipe with a double click, types aServings and confirms with Enter.
void TypeServings(QWidget* aForm, int aRow, int aServings) {
  auto* lList = Control<QTreeWidget>(aForm, "lstReceitas");
  const QModelIndex lCell = lList->model()->index(aRow, 1);
  DoubleClick(lList->viewport(), lList->visualRect(lCell).center());
  QSpinBox* lBox = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (lBox = qobject_cast<QSpinBox*>(lList->indexWidget(lCell))) != nullptr; }));
  // A screen reader names the box by its column.
  EXPECT_EQ(lBox->accessibleName(), lList->headerItem()->text(1));
  lBox->selectAll();
  QTest::keyClicks(lBox, QString::number(aServings));
  QTest::keyClick(lBox, Qt::Key_Return);
  // The view takes the value from its editor on its next turn of the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Recipe(aForm, aRow)->text(1) == QString::number(aServings); }));
}

TEST_F(TKitchenTest, TwoRecipesSharingIngredientsGiveOneSummedRowAndServingsScaleEachFirst) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmListaCompras"), [&](QWidget* aForm) {
    EXPECT_EQ(Shown(aForm), QList<QStringList>());
    EXPECT_EQ(Control<QLabel>(aForm, "lblTotal")->text(), Reais("0,00"));
    EXPECT_EQ(Recipe(aForm, 0)->text(1), QStringLiteral("12"));
    EXPECT_EQ(Recipe(aForm, 3)->text(1), QStringLiteral("—"));  // Água has no yield
    Check(aForm, 0);
    Check(aForm, 1);
    // 0,75 l of milk costs 3,7425: summed first, rounded once.
    EXPECT_EQ(Shown(aForm), (QList<QStringList>{{"2,00", "xícara", "Fubá", Reais("2,50")},
                                                {"0,75", "l", "Leite", Reais("3,74")},
                                                {"5,00", "un", "Ovo", Reais("3,75")},
                                                {"500,00", "g", "Polvilho", Reais("10,00")}}));
    EXPECT_EQ(Control<QLabel>(aForm, "lblTotal")->text(), Reais("19,99"));
    TypeServings(aForm, 0, 24);
    TypeServings(aForm, 1, 3);
    EXPECT_EQ(Shown(aForm), (QList<QStringList>{{"4,00", "xícara", "Fubá", Reais("5,00")},
                                                {"1,13", "l", "Leite", Reais("5,61")},
                                                {"7,00", "un", "Ovo", Reais("5,25")},
                                                {"250,00", "g", "Polvilho", Reais("5,00")}}));
    EXPECT_EQ(Control<QLabel>(aForm, "lblTotal")->text(), Reais("20,86"));
    ClickButton(aForm, QStringLiteral("btnCopiar"));
    EXPECT_EQ(QApplication::clipboard()->text(),
              "4,00 xícara - Fubá - " + Reais("5,00") + "\n1,13 l - Leite - " + Reais("5,61") + "\n7,00 un - Ovo - " +
                  Reais("5,25") + "\n250,00 g - Polvilho - " + Reais("5,00") + "\nTotal: " + Reais("20,86") + "\n");
    Check(aForm, 0);  // unchecked again
    EXPECT_EQ(Shown(aForm).size(), 3);
    ClickButton(aForm, QStringLiteral("btnFechar"));
  });
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Lista de Compras...")); });
  EXPECT_EQ(frmListaCompras, nullptr);
}

TEST_F(TKitchenTest, TheFilterHidesOtherRecipesAndKeepsTheirChecks) {
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmListaCompras"), [&](QWidget* aForm) {
    Check(aForm, 1);
    TypeIn(aForm, QStringLiteral("edtFiltro"), QStringLiteral("BOLO FUBA"));
    QStringList lShown;
    for (int i = 0; i < 4; ++i)
      if (!Recipe(aForm, i)->isHidden()) lShown << Recipe(aForm, i)->text(0);
    // By the title alone: the category beside it is not filtered on.
    EXPECT_EQ(lShown, (QStringList{"Bolo de fubá (Dôces)", "Bolo de fubá (Sem glúten)"}));
    TypeIn(aForm, QStringLiteral("edtFiltro"), QStringLiteral("doces"));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Recipe(aForm, i)->isHidden()) << i;
    EXPECT_EQ(Shown(aForm).size(), 3);  // Pão de queijo, hidden, is still on the list
    CloseForm(aForm);
  });
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Lista de Compras...")); });
}

TEST_F(TKitchenTest, TheListIsPrintedAndExportedInPdf) {
  const QTemporaryDir lDir;
  const QString lArquivo = lDir.filePath(QStringLiteral("compras.pdf"));
  QString lProposed;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmListaCompras"), [&](QWidget* aForm) {
    Check(aForm, 1);
    ClickButton(aForm, QStringLiteral("btnImprimir"));
    ClickButton(aForm, QStringLiteral("btnExportarPDF"));
    CloseForm(aForm);
  });
  lDriver.On(QStringLiteral("dlgImprimir"), CloseForm);
  lDriver.On(QStringLiteral("dlgExportarPDF"), SaveAs(lArquivo, lProposed));
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Lista de Compras...")); });
  EXPECT_EQ(lProposed, QStringLiteral("Lista de Compras.pdf"));
  const QString lPdf = PdfText(lArquivo);
  // Headed by the recipes it is for, with their servings.
  EXPECT_TRUE(
      lPdf.contains(QStringLiteral("Lista de Compras Receitas: Pão de queijo (Salgados): 6 porções 0,25 l - Leite")))
      << lPdf.toStdString();
  for (const QString& lLine : {QStringLiteral("Lista de Compras"), "500,00 g - Polvilho - " + Reais("10,00"),
                               "0,25 l - Leite - " + Reais("1,25"), "Total: " + Reais("12,75")})
    EXPECT_TRUE(lPdf.contains(lLine.simplified())) << lLine.toStdString() << " in " << lPdf.toStdString();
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
