// SPDX-License-Identifier: GPL-3.0-or-later
// Buscar Receitas from the main window: the list follows each keystroke, says where it matched,
// and the recipe chosen is selected in the tree with its own sheet.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/kitchen/FBuscaReceitas.h"
#include "ui/main/FMain.h"
#include "ModalDriver.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// The rows of the result list: title, category, where.
QList<QStringList> Found(QWidget* aForm) {
  // Rows are read from the model rather than from what is painted, so rows scrolled out of view
  // count too. Only the display text is taken, with an absent value becoming an empty string.
  const QAbstractItemModel* lModel = Control<QTreeView>(aForm, "lstReceitas")->model();
  QList<QStringList> lRows;
  for (int r = 0; r < lModel->rowCount(); ++r) {
    QStringList lRow;
    for (int c = 0; c < lModel->columnCount(); ++c) lRow << lModel->index(r, c).data().toString();
    lRows << lRow;
  }
  return lRows;
}

// The cases run one after another in a single open dialog, so each also shows that nothing of the
// previous search lingers. "FUBA" has to find "fubá", so case and accents do not count. With
// "leite agua" both words must match, though in different places: Água has the one in its title
// and the other among its ingredients, while Pão de queijo, which has only milk, drops out.
TEST_F(TKitchenTest, TheListFollowsEachKeystrokeAndSaysWhereItMatched) {
  const struct {
    const char* Typed;
    QList<QStringList> Rows;
    // The whole label is compared, which covers the singular: "1 receita", but "0 receitas" and "2
    // receitas".
    const char* Count;
  } lCases[] = {
      {"",
       {{"Bolo de fubá", "Dôces", ""},
        {"Pão de queijo", "Salgados", ""},
        {"Bolo de fubá", "Sem glúten", ""},
        {"Água", "Sem glúten", ""}},
       "4 receitas"},
      {"FUBA",
       {{"Bolo de fubá", "Dôces", "título, ingrediente"}, {"Bolo de fubá", "Sem glúten", "título, ingrediente"}},
       "2 receitas"},
      {"leite agua", {{"Água", "Sem glúten", "título, ingrediente"}}, "1 receita"},
      {"gluten", {{"Bolo de fubá", "Sem glúten", "categoria"}, {"Água", "Sem glúten", "categoria"}}, "2 receitas"},
      {"preparo",
       {{"Bolo de fubá", "Dôces", "preparo"},
        {"Pão de queijo", "Salgados", "preparo"},
        {"Bolo de fubá", "Sem glúten", "preparo"},
        {"Água", "Sem glúten", "preparo"}},
       "4 receitas"},
      {"polvilho", {{"Pão de queijo", "Salgados", "ingrediente"}}, "1 receita"},
      {"xyz", {}, "0 receitas"},
  };
  TModalDriver lDriver;
  // The step is registered before the menu command runs and does its work while the dialog is
  // open. It borrows lCases by reference, which holds because Drive is called in the same scope.
  lDriver.On(QStringLiteral("frmBuscaReceitas"), [&](QWidget* aForm) {
    for (const auto& c : lCases) {
      TypeIn(aForm, QStringLiteral("edtBusca"), QString::fromUtf8(c.Typed));
      EXPECT_EQ(Found(aForm), c.Rows) << c.Typed;
      EXPECT_EQ(Control<QLabel>(aForm, "lblContagem")->text(), QString::fromUtf8(c.Count)) << c.Typed;
    }
    ClickButton(aForm, QStringLiteral("btnFechar"));
  });
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Buscar Receitas...")); });
  // The form's global pointer has to be null again once the command has returned.
  EXPECT_EQ(frmBuscaReceitas, nullptr);
  EXPECT_TRUE(Tree()->selectedItems().isEmpty());  // closing chooses nothing
}

// "bolo" finds two recipes with the same title, Dôces in row 0 and Sem glúten in row 1, so only
// the category can tell whether the right one was chosen. No step closes the dialog: making the
// choice is expected to do that.
TEST_F(TKitchenTest, EnterOrADoubleClickSelectsTheChosenRecipesOwnNode) {
  const struct {
    const char* Case;
    const char* Typed;
    // Row is the place in the result list. Without a double click it also picks the way of
    // choosing: 0 presses Enter in the search box, and a higher number is how often Down is
    // pressed in the list first.
    int Row;
    bool DoubleClick;
    const char* Categoria;
  } lCases[] = {
      {"Enter in the box takes the first row", "bolo", 0, false, "Dôces"},
      {"the second recipe of one title is that one, not the first", "bolo", 1, true, "Sem glúten"},
      {"Enter in the list takes the row under the cursor", "bolo", 1, false, "Sem glúten"},
  };
  for (const auto& c : lCases) {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmBuscaReceitas"), [&](QWidget* aForm) {
      TypeIn(aForm, QStringLiteral("edtBusca"), QString::fromUtf8(c.Typed));
      auto* lList = Control<QTreeView>(aForm, "lstReceitas");
      if (c.DoubleClick) {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list itself.
        DoubleClick(lList->viewport(), lList->visualRect(lList->model()->index(c.Row, 0)).center());
      } else if (c.Row == 0) {
        QTest::keyClick(Control<QLineEdit>(aForm, "edtBusca"), Qt::Key_Return);
      } else {
        lList->setFocus();
        // One Down must end on row 1, which holds only if the cursor already stands on row 0 when
        // the list gets the focus.
        for (int i = 0; i < c.Row; ++i) QTest::keyClick(lList, Qt::Key_Down);
        QTest::keyClick(lList, Qt::Key_Return);
      }
    });
    Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Buscar Receitas...")); });
    const auto lSelected = Tree()->selectedItems();
    // This stops the test when the selection is empty, since the next line reads its first item.
    ASSERT_EQ(lSelected.size(), 1) << c.Case;
    // The tree items themselves are compared, not their texts, so the node of the same title under
    // the other category fails.
    EXPECT_EQ(lSelected[0], Node(QString::fromUtf8(c.Categoria), QStringLiteral("Bolo de fubá"))) << c.Case;
    // The category is the fifth line of the sheet. value() gives an empty string for a shorter
    // sheet, so the check fails instead of reading past the end.
    EXPECT_EQ(Sheet().split(QLatin1Char('\n')).value(4), QString::fromUtf8(c.Categoria)) << c.Case;
  }
}

// The rows of a drawn list: where the text's ink starts and ends down a cell, against the cell's
// own background (read at its right end, where no text reaches).
struct TInk {
  // Both are image rows and both are inclusive; -1 in Top means that no ink was found.
  int Top = -1;
  int Bottom = -1;
};

// The rectangle is used directly as image pixels, so the image must have one pixel for each unit
// of the widget's coordinates.
TInk InkOf(const QImage& aImage, const QRect& aCell, int aTextWidth) {
  const QRgb lBack = aImage.pixel(aCell.right() - 2, aCell.center().y());
  TInk lInk;
  // Columns are scanned a little past the text's width, to allow for the cell's margin, but stop
  // short of the right end.
  for (int y = aCell.top(); y <= aCell.bottom(); ++y)
    for (int x = aCell.left(); x < qMin(aCell.right() - 4, aCell.left() + aTextWidth + 8); ++x) {
      const QRgb p = aImage.pixel(x, y);
      // A pixel is ink when its red, green and blue differ from the background by 60 or more in
      // sum. On white, a grey of 240 differs by 45 and is skipped, while one of 230 differs by 75
      // and counts.
      if (qAbs(qRed(p) - qRed(lBack)) + qAbs(qGreen(p) - qGreen(lBack)) + qAbs(qBlue(p) - qBlue(lBack)) < 60) continue;
      // Rows are scanned downwards, so the first hit fixes Top and the last one leaves its row in
      // Bottom.
      if (lInk.Top < 0) lInk.Top = y;
      lInk.Bottom = y;
    }
  return lInk;
}

// An accented capital keeps its accent in the result rows: the text's ink is as tall as the font
// draws it, and stops short of the row's edges.
TEST_F(TKitchenTest, AccentedCapitalsShowWholeInTheResultRows) {
  StoreReceita(QStringLiteral("ÁGUA DE CÔCO"), QStringLiteral("Bebidas"), AddResponsavel(QStringLiteral("Ana")),
               {{oLeite, 1}}, 2);
  StoreReceita(QStringLiteral("BOLO DE FUBÁ CREMOSO"), QStringLiteral("Dôces"), AddResponsavel(QStringLiteral("Bia")),
               {{oFuba, 1}}, 2);
  oForm->Reload();
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmBuscaReceitas"), [&](QWidget* aForm) {
    TypeIn(aForm, QStringLiteral("edtBusca"), QStringLiteral("de"));
    auto* lList = Control<QTreeView>(aForm, "lstReceitas");
    // A highlighted row or a cursor frame would be measured as ink or change the background, so
    // both the selection and the current row are cleared before the picture is taken.
    lList->clearSelection();
    lList->setCurrentIndex(QModelIndex());
    const QImage lImage = lList->viewport()->grab().toImage();
    const QFontMetrics lMetrics(lList->font());
    for (int r = 0; r < lList->model()->rowCount(); ++r) {
      const QModelIndex lCell = lList->model()->index(r, 0);
      const QString lText = lCell.data().toString();
      SCOPED_TRACE(lText.toStdString());
      const QRect lRect = lList->visualRect(lCell);
      const TInk lInk = InkOf(lImage, lRect, lMetrics.horizontalAdvance(lText));
      ASSERT_GE(lInk.Top, 0) << "no text drawn";
      // The comparison is strict, so at least one clear line must remain at each edge: in a row
      // 0..19 the ink has to lie within 1..18.
      EXPECT_GT(lInk.Top, lRect.top()) << "the text reaches over the row's top";
      EXPECT_LT(lInk.Bottom, lRect.bottom()) << "the text reaches over the row's bottom";
      // The +1 counts both end rows: ink from 4 to 15 is 12 high, enough for a text measured at
      // 14, as two pixels are allowed for faint edges.
      EXPECT_GE(lInk.Bottom - lInk.Top + 1, lMetrics.tightBoundingRect(lText).height() - 2)
          << "row " << lRect.top() << ".." << lRect.bottom() << ", ink " << lInk.Top << ".." << lInk.Bottom;
    }
    // Five titles contain "de": the two stored here, both cakes and Pão de queijo. Without this
    // check an empty list would pass the loop unnoticed.
    EXPECT_EQ(lList->model()->rowCount(), 5);
    CloseForm(aForm);
  });
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Buscar Receitas...")); });
}

}  // namespace
