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
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

namespace {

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
  for (const auto& c : lCases) {
    Tree()->clearSelection();
    Messages.clear();
    ChooseFromMenu(QString::fromUtf8(c.Caption));
    Click(Tree()->topLevelItem(0));
    ChooseFromMenu(QString::fromUtf8(c.Caption));
    ASSERT_EQ(Messages.size(), 2) << c.Caption;
    EXPECT_EQ(Messages[0].Text, QStringLiteral("Selecione uma receita.")) << c.Caption;
    EXPECT_EQ(Messages[1].Text, QString::fromUtf8(c.Refusal)) << c.Caption;
    EXPECT_EQ(Messages[1].Type, TMsgDlgType::mtInformation) << c.Caption;
  }
  // The popup's two new items refuse a category as its two old ones do.
  Messages.clear();
  ChooseFromPopup(Tree()->topLevelItem(0), QStringLiteral("Custo da Receita..."));
  ChooseFromPopup(Tree()->topLevelItem(0), QStringLiteral("Imprimir Receita..."));
  ASSERT_EQ(Messages.size(), 2);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Não é possível calcular o custo de categorias."));
  EXPECT_EQ(Messages[1].Text, QStringLiteral("Não é possível imprimir categorias."));
}

TEST_F(TKitchenTest, CtrlFOpensTheSearchAndCtrlPThePrintPreview) {
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  const struct {
    Qt::Key Key;
    const char* Modal;
  } lCases[] = {{Qt::Key_F, "frmBuscaReceitas"}, {Qt::Key_P, "dlgImprimir"}};
  for (const auto& c : lCases) {
    oForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(oForm));
    bool lSeen = false;
    TModalDriver lDriver;
    lDriver.On(QString::fromLatin1(c.Modal), [&lSeen](QWidget* aModal) {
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

}  // namespace
