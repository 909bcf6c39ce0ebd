// SPDX-License-Identifier: GPL-3.0-or-later
// The "Receitas" menu and the tree's popup: where the new commands are, their shortcuts, and the
// refusals of a category or of no selection; the existing items stay as they were; Esc closes the
// tools the menu opens.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/kitchen/FBuscaReceitas.h"
#include "ui/kitchen/FCustoReceita.h"
#include "ui/kitchen/FListaCompras.h"
#include "ui/main/FMain.h"
#include "ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// Writes an item as "text|shortcut", so one without a shortcut ends in a bare bar, and a separator
// as "-". One list comparison then covers order, captions and keys.
QStringList Items(const QMenu* aMenu) {
  QStringList lItems;
  for (const QAction* a : aMenu->actions())
    lItems << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
  return lItems;
}

TEST_F(TKitchenTest, TheRecipesMenuStandsBetweenOperationsAndAboutWithItsFiveItems) {
  QStringList lTop;
  for (const QAction* a : oForm->menuBar()->actions()) lTop << a->text();
  EXPECT_EQ(lTop, (QStringList{"Arquivo", "Operações", "Receitas", "Sobre..."}));
  EXPECT_EQ(Items(Control<QMenu>(oForm, "actReceitas")),
            (QStringList{"Buscar Receitas...|Ctrl+F", "Imprimir Receita...|Ctrl+P", "Exportar Receita em PDF...|",
                         "Custo da Receita...|", "Lista de Compras...|"}));
  EXPECT_EQ(Items(Popup()), (QStringList{"Alterar Receita|", "Excluir Receita|", "-", "Imprimir Receita...|Ctrl+P",
                                         "Custo da Receita...|"}));
}

TEST_F(TKitchenTest, CommandsOnARecipeRefuseACategoryAndNoSelection) {
  const struct {
    const char* Caption;
    const char* Refusal;
  } lCases[] = {
      {"Imprimir Receita...", "Não é possível imprimir categorias."},
      {"Exportar Receita em PDF...", "Não é possível exportar categorias."},
      {"Custo da Receita...", "Não é possível calcular o custo de categorias."},
  };
  // Each command is chosen twice, first with nothing selected and then on a category, so the two
  // messages come in that order. No driver is needed, as a refused command opens no dialog.
  for (const auto& c : lCases) {
    Tree()->clearSelection();
    Messages.clear();
    ChooseFromMenu(QString::fromUtf8(c.Caption));
    Click(Tree()->topLevelItem(0));
    ChooseFromMenu(QString::fromUtf8(c.Caption));
    // ASSERT, because the lines below read both entries by index.
    ASSERT_EQ(Messages.size(), 2) << c.Caption;
    EXPECT_EQ(Messages[0].Text, QStringLiteral("Selecione uma receita.")) << c.Caption;
    EXPECT_EQ(Messages[1].Text, QString::fromUtf8(c.Refusal)) << c.Caption;
    EXPECT_EQ(Messages[1].Type, TMsgDlgType::mtInformation) << c.Caption;
  }
  // The popup's two new items refuse a category as its two old ones do.
  Messages.clear();
  // The category is still selected from the last click in the loop, and that selection is what the
  // command refuses.
  ChooseFromPopup(Tree()->topLevelItem(0), QStringLiteral("Custo da Receita..."));
  ChooseFromPopup(Tree()->topLevelItem(0), QStringLiteral("Imprimir Receita..."));
  ASSERT_EQ(Messages.size(), 2);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Não é possível calcular o custo de categorias."));
  EXPECT_EQ(Messages[1].Text, QStringLiteral("Não é possível imprimir categorias."));
}

TEST_F(TKitchenTest, CtrlFOpensTheSearchAndCtrlPThePrintPreview) {
  // Ctrl+P needs a selected recipe; without one it would end in a refusal and no preview.
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  const struct {
    Qt::Key Key;
    const char* Modal;
  } lCases[] = {{Qt::Key_F, "frmBuscaReceitas"}, {Qt::Key_P, "dlgImprimir"}};
  for (const auto& c : lCases) {
    // A shortcut reaches its action in the active window, and the modal of the round before had
    // taken the activation away.
    oForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(oForm));
    bool lSeen = false;
    TModalDriver lDriver;
    lDriver.On(QString::fromLatin1(c.Modal), [&lSeen](QWidget* aModal) {
      // Noted inside the answer, so the check after Drive proves that this very dialog was opened
      // by the key.
      lSeen = true;
      aModal->close();
    });
    Drive(lDriver, [&] { QTest::keyClick(Tree(), c.Key, Qt::ControlModifier); });
    EXPECT_TRUE(lSeen) << c.Modal;
  }
}

// Esc closes the kitchen's tools, through a real key on the real dialogs.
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

// A menu command with the keyboard alone: Alt to the menu bar, Right to the menu, Down into it and
// to the item, Enter.
void ChooseWithKeys(QMenuBar* aMenuBar, const QString& aMenu, const QString& aItem) {
  Press(Qt::Key_Alt);
  for (int i = 0; i < 6 && (!aMenuBar->activeAction() || aMenuBar->activeAction()->text() != aMenu); ++i)
    QTest::keyClick(aMenuBar, Qt::Key_Right);
  ASSERT_TRUE(aMenuBar->activeAction() && aMenuBar->activeAction()->text() == aMenu) << aMenu.toStdString();
  QTest::keyClick(aMenuBar, Qt::Key_Down);
  auto* lMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(lMenu, nullptr) << aMenu.toStdString();
  for (int i = 0; i < 12 && (!lMenu->activeAction() || lMenu->activeAction()->text() != aItem); ++i)
    QTest::keyClick(lMenu, Qt::Key_Down);
  ASSERT_TRUE(lMenu->activeAction() && lMenu->activeAction()->text() == aItem) << aItem.toStdString();
  QTest::keyClick(lMenu, Qt::Key_Return);
}

// Types a path into the file dialog's name box over the name it proposes, and Enter.
void SaveWithKeys(QWidget* aDialog, const QString& aArquivo) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(aDialog));
  ASSERT_EQ(FocusName(), QStringLiteral("fileNameEdit"));
  Press(Qt::Key_A, Qt::ControlModifier);
  PressKeys(aArquivo);
  Press(Qt::Key_Return);
}

// What a cook does without the mouse: finds a recipe, costs it for 3, puts it on a shopping list
// for 6 and sends both to PDF.
TEST_F(TKitchenTest, TheKeyboardAloneFindsCostsListsAndExports) {
  const QTemporaryDir lDir;
  const QString lLista = lDir.filePath(QStringLiteral("compras.pdf"));
  const QString lReceita = lDir.filePath(QStringLiteral("pao.pdf"));
  // The window manager gives the main window back the keyboard when a dialog closes; offscreen
  // there is none to do it.
  const auto BackToTheWindow = [this] {
    oForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(oForm));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
  };
  BackToTheWindow();
  Tree()->setFocus();
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmBuscaReceitas"), [](QWidget* aForm) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(aForm));
    PressKeys(QStringLiteral("pao"));
    Press(Qt::Key_Return);
  });
  Drive(lDriver, [&] { Press(Qt::Key_F, Qt::ControlModifier); });
  ASSERT_EQ(Tree()->selectedItems().size(), 1);
  EXPECT_EQ(Tree()->selectedItems().first(), Node(QStringLiteral("Salgados"), QStringLiteral("Pão de queijo")));

  QString lTotal;
  lDriver.On(QStringLiteral("frmCustoReceita"), [&](QWidget* aForm) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(aForm));
    Press(Qt::Key_A, Qt::ControlModifier);
    PressKeys(QStringLiteral("3"));
    lTotal = Control<QLabel>(aForm, "lblTotal")->text();
    Press(Qt::Key_Escape);
  });
  BackToTheWindow();
  Drive(lDriver,
        [&] { ChooseWithKeys(oForm->menuBar(), QStringLiteral("Receitas"), QStringLiteral("Custo da Receita...")); });
  // 250 g of polvilho, an egg and 0,125 l of milk.
  EXPECT_EQ(lTotal, Reais("6,37"));

  QList<QStringList> lRows;
  lDriver.On(QStringLiteral("frmListaCompras"), [&](QWidget* aForm) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(aForm));
    PressKeys(QStringLiteral("pao"));
    Press(Qt::Key_Tab);
    auto* lList = Control<QTreeWidget>(aForm, "lstReceitas");
    if (lList->currentItem() && lList->currentItem()->isHidden()) Press(Qt::Key_Down);
    ASSERT_EQ(lList->currentItem()->text(0), QStringLiteral("Pão de queijo"));
    Press(Qt::Key_Space);
    PressKeys(QStringLiteral("6"));
    Press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == lList; }));
    lRows = GridRows(aForm, "grdLista");
    while (FocusName() != QStringLiteral("btnExportarPDF")) Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
  });
  lDriver.On(QStringLiteral("dlgExportarPDF"), [&](QWidget* aDialog) { SaveWithKeys(aDialog, lLista); });
  lDriver.On(QStringLiteral("frmListaCompras"), [](QWidget* aForm) {
    aForm->activateWindow();  // back from the file dialog, as the window manager does
    ASSERT_TRUE(QTest::qWaitForWindowActive(aForm));
    Press(Qt::Key_Escape);
  });
  BackToTheWindow();
  Drive(lDriver,
        [&] { ChooseWithKeys(oForm->menuBar(), QStringLiteral("Receitas"), QStringLiteral("Lista de Compras...")); });
  EXPECT_EQ(lRows, (QList<QStringList>{{"0,25", "l", "Leite", Reais("1,25")},
                                       {"2,00", "un", "Ovo", Reais("1,50")},
                                       {"500,00", "g", "Polvilho", Reais("10,00")}}));
  EXPECT_TRUE(PdfText(lLista).contains(QStringLiteral("Pão de queijo (Salgados): 6 porções")));

  lDriver.On(QStringLiteral("dlgExportarPDF"), [&](QWidget* aDialog) { SaveWithKeys(aDialog, lReceita); });
  BackToTheWindow();
  Drive(lDriver, [&] {
    ChooseWithKeys(oForm->menuBar(), QStringLiteral("Receitas"), QStringLiteral("Exportar Receita em PDF..."));
  });
  EXPECT_TRUE(PdfText(lReceita).contains(QStringLiteral("Pão de queijo")));
  EXPECT_TRUE(Messages.isEmpty());
}

}  // namespace
