// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's two recipe commands: each opens the editor, releases it on every path and
// reloads the book, so that the tree shows what the database holds.
#include "ui/main/FMain.h"
#include "Controls.h"
#include "ui/recipe/FReceita.h"
#include "MenuDriver.h"
#include "ModalDriver.h"
#include "RecipeSteps.h"
#include "data/uDBConfiguration.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

// The tests here run the main window's recipe commands against a database that each test fills
// itself. A command blocks while its dialogs are open, so a test first queues on a TModalDriver
// what to do in each dialog and only then calls Cadastrar or Alterar. When the call returns, Check
// looks at the driver and at the global frmReceita, while Shape and Sheet read what the window
// shows. The tree is read when the window opens and again after a command, so rows stored in
// between stay out of sight until the reload.
class TRecipeCommandsTest : public TRecipeDialogTest {
protected:
  // The base class is set up first because the three inserts need its database. Their IDs are kept
  // to build recipe lines and to write the expected stored lines.
  void SetUp() override {
    TRecipeDialogTest::SetUp();
    oMaria = AddResponsavel(QStringLiteral("Maria"));
    oSal = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
    oFuba = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"));
  }
  // The window goes before the base class takes its own parts down. Deleting a null oForm is
  // harmless, so a test that never called Open ends cleanly too.
  void TearDown() override {
    delete oForm;
    TRecipeDialogTest::TearDown();
  }
  // Kept out of SetUp so that a test can choose what is stored before the window first reads the
  // book and what is stored after it.
  void Open() {
    oForm = new TfrmMain();
    oForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(oForm));
  }
  QTreeWidget* Tree() { return Control<QTreeWidget>(oForm, "trvReceita"); }
  QString Sheet() { return Control<QPlainTextEdit>(oForm, "edtReceita")->toPlainText(); }
  // The tree written as "Dôces(Bolo Pudim) Salgados(Coxinha)".
  QString Shape() {
    QStringList lTop;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* lCategory = Tree()->topLevelItem(i);
      QStringList lChildren;
      // Only two levels are read, category and recipe. A category without recipes would give
      // "Salgados()", and an empty tree gives an empty string.
      for (int c = 0; c < lCategory->childCount(); ++c) lChildren << lCategory->child(c)->text(0);
      lTop << lCategory->text(0) + QLatin1Char('(') + lChildren.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return lTop.join(QLatin1Char(' '));
  }
  // Matches the whole text at every level, so it finds categories as well as recipes. Null means
  // that no node has this text. The result holds only until the next command, because the reload
  // rebuilds the nodes.
  QTreeWidgetItem* Find(const QString& aText) {
    const auto lFound = Tree()->findItems(aText, Qt::MatchExactly | Qt::MatchRecursive);
    return lFound.isEmpty() ? nullptr : lFound.first();
  }
  // The item is scrolled into view first, since a point outside the visible area could not be
  // clicked. The point is in viewport coordinates, which is why the mouse events go to the
  // viewport and not to the tree itself.
  QPoint PointOf(QTreeWidgetItem* aItem) {
    Tree()->scrollToItem(aItem);
    return Tree()->visualItemRect(aItem).center();
  }
  void Click(QTreeWidgetItem* aItem) { QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, PointOf(aItem)); }
  // The click makes the node the current one before the popup menu is opened at the same point.
  // The driver must already have its steps, because the editor opens inside this call.
  void Alterar(QTreeWidgetItem* aItem) {
    Click(aItem);
    ChoosePopupItem(Tree()->viewport(), PointOf(aItem), oForm->findChild<QMenu*>(QStringLiteral("ppmMain")),
                    QStringLiteral("Alterar Receita"));
  }
  void Cadastrar() {
    ChooseMenuItem(oForm->menuBar(), {QStringLiteral("Arquivo"), QStringLiteral("Cadastrar Receita")});
  }
  // To be called after the command has returned, when the global pointer must be null again
  // whatever way the editor was left.
  void Check(TModalDriver& aDriver) {
    EXPECT_TRUE(aDriver.AllDone());
    EXPECT_EQ(aDriver.Failures(), QStringList());
    EXPECT_EQ(frmReceita, nullptr) << "the editor was not released";
  }

  // Owned by the fixture: null until Open, deleted in TearDown.
  TfrmMain* oForm = nullptr;
  int oMaria = 0, oSal = 0, oFuba = 0;
};

// "Cadastrar Receita": a recipe entered with two lines, one of them an ingredient registered on the
// way, is in the reloaded tree under its category, with its sheet.
TEST_F(TRecipeCommandsTest, CadastrarReceitaStoresTheRecipeAndReloadsTheTree) {
  // Gives the tree the category Salgados and a first recipe, so that the new one has a neighbour
  // to be placed after.
  StoreReceita(QStringLiteral("Coxinha"), QStringLiteral("Salgados"), oMaria, {{oSal, 1}});
  Open();
  EXPECT_EQ(Shape(), QStringLiteral("Salgados(Coxinha)"));
  bool lHeld = false;
  TModalDriver lDriver;
  // One step for each time a dialog comes to the front, in that order. The editor and the line
  // dialog appear several times because control returns to them when the dialog they opened
  // closes. Each step ends with the click that opens the next dialog or closes its own.
  lDriver
      .On(QStringLiteral("frmReceita"),
          [&](QWidget* aForm) {
            // Recorded here and checked after the command, so the test also fails when this step
            // never ran.
            lHeld = frmReceita == aForm;
            TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Angu"));
            TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("6"));
            ChooseItem(aForm, QStringLiteral("cmbCategoria"), QStringLiteral("Salgados"));
            ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("Maria"));
            TypeLines(aForm, QStringLiteral("mmoPreparo"), {"Ferva a água.", "Junte o fubá."});
            ClickButton(aForm, QStringLiteral("btnAdd"));
          })
      .On(QStringLiteral("frmAddIngrediente"),
          [](QWidget* aForm) {
            ChooseItem(aForm, QStringLiteral("cmbIngrediente"), QStringLiteral("Fubá"));
            // Typed with a decimal comma; the sheet later shows the same quantity as "2,50".
            TypeIn(aForm, QStringLiteral("edtQtde"), QStringLiteral("2,5"));
            ClickButton(aForm, QStringLiteral("btnSalvar"));
          })
      .On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnAdd")); })
      .On(QStringLiteral("frmAddIngrediente"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnNovo")); })
      .On(QStringLiteral("frmIngrediente"),
          [](QWidget* aForm) {
            TypeIn(aForm, QStringLiteral("edtIngrediente"), QStringLiteral("Água"));
            TypeIn(aForm, QStringLiteral("edtUnidadeMedida"), QStringLiteral("l"));
            ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
          })
      .On(QStringLiteral("frmAddIngrediente"),
          [](QWidget* aForm) {
            // This ingredient exists only since the step before, so the line dialog must offer
            // what was registered while it was open.
            ChooseItem(aForm, QStringLiteral("cmbIngrediente"), QStringLiteral("Água"));
            TypeIn(aForm, QStringLiteral("edtQtde"), QStringLiteral("1,5"));
            ClickButton(aForm, QStringLiteral("btnSalvar"));
          })
      .On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnSalvarFechar")); });
  Cadastrar();
  Check(lDriver);
  EXPECT_TRUE(lHeld);
  EXPECT_EQ(MessageTexts(), QStringList());
  // Angu comes after Coxinha although the alphabet would put it first: the recipes stand in the
  // order they were stored.
  EXPECT_EQ(Shape(), QStringLiteral("Salgados(Coxinha Angu)"));
  QTreeWidgetItem* lNode = Find(QStringLiteral("Angu"));
  ASSERT_TRUE(lNode);
  EXPECT_TRUE(lNode->parent()->isExpanded());
  Click(lNode);
  const QString lSheet = Sheet();
  // The parts are read as UTF-8 because some of them have accented letters. Both quantities are
  // looked for with two decimals, 2,5 as "2,50" and 1,5 as "1,50".
  for (const char* lPart : {"Angu", "Água", "Fubá", "2,50", "1,50", "Ferva a água.", "Junte o fubá.", "Maria"})
    EXPECT_TRUE(lSheet.contains(QString::fromUtf8(lPart))) << lPart << "\n" << lSheet.toStdString();
}

// Closed without saving, the editor is released and the tree is rebuilt all the same.
TEST_F(TRecipeCommandsTest, CadastrarReceitaCancelledStillReloads) {
  Open();
  // Stored after the window was opened, so the tree is still empty on the next line. If the recipe
  // shows up after the cancelled command, only the reload can have brought it.
  StoreReceita(QStringLiteral("Escondidinho"), QStringLiteral("Salgados"), oMaria, {{oSal, 1}});
  EXPECT_EQ(Shape(), QString());
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnCancelar")); });
  Cadastrar();
  Check(lDriver);
  EXPECT_EQ(Shape(), QStringLiteral("Salgados(Escondidinho)"));
  EXPECT_TRUE(Tree()->selectedItems().isEmpty());
}

// "Alterar Receita" on a recipe node: a quantity changed in place and a line removed are stored, and
// the reloaded tree shows the new title.
TEST_F(TRecipeCommandsTest, AlterarReceitaRewritesTheRecipeAndReloads) {
  const int lID = StoreReceita(QStringLiteral("Polenta"), QStringLiteral("Salgados"), oMaria, {{oFuba, 2}, {oSal, 5}});
  Open();
  QList<QStringList> lFilled;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    auto* lEditor = qobject_cast<TfrmReceita*>(aForm);
    lFilled = RowsOf(Control<QTreeWidget>(lEditor, "lstView"));
    TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Polenta frita"));
    // The row of Sal is looked up by the name in column 2 instead of being assumed. With two rows,
    // 1 - lSal is the other one: if Sal is row 1, Fubá is row 0.
    const int lSal = Control<QTreeWidget>(lEditor, "lstView")
                         ->indexOfTopLevelItem(Control<QTreeWidget>(lEditor, "lstView")
                                                   ->findItems(QStringLiteral("Sal"), Qt::MatchExactly, 2)
                                                   .value(0));
    // The quantity is changed before the other row is removed, because removing row 0 would move
    // Fubá from row 1 to row 0 and make the index wrong.
    EditCaption(Control<QTreeWidget>(lEditor, "lstView"), 1 - lSal, QStringLiteral("3"));
    ClickRow(Control<QTreeWidget>(lEditor, "lstView"), lSal);
    ClickButton(aForm, QStringLiteral("btnRmv"));
    ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
  });
  Alterar(Find(QStringLiteral("Polenta")));
  Check(lDriver);
  EXPECT_EQ(MessageTexts(), QStringList());
  EXPECT_EQ(lFilled.size(), 2);
  // Each stored line reads as ingredient ID and quantity with two decimals. Fubá went from 2 to 3,
  // and the line of Sal is gone.
  EXPECT_EQ(StoredLines(lID), QStringList{QStringLiteral("%1:3.00").arg(oFuba)});
  EXPECT_EQ(Scalar(QStringLiteral("select Descricao from Receita where ID = %1").arg(lID)).toString(),
            QStringLiteral("Polenta frita"));
  EXPECT_EQ(Shape(), QStringLiteral("Salgados(Polenta frita)"));
}

TEST_F(TRecipeCommandsTest, AlterarReceitaRefusesACategoryNode) {
  StoreReceita(QStringLiteral("Polenta"), QStringLiteral("Salgados"), oMaria, {{oFuba, 2}});
  Open();
  // No step is queued, because the command must stop at its message without opening a dialog.
  TModalDriver lDriver;
  Alterar(Find(QStringLiteral("Salgados")));
  EXPECT_EQ(Messages.size(), 1);
  // value(0) gives an empty request when there was no message, so the test fails here instead of
  // reading past the end.
  EXPECT_EQ(Messages.value(0).Type, TMsgDlgType::mtInformation);
  EXPECT_EQ(Messages.value(0).Text, QStringLiteral("Não é possível alterar categorias."));
  EXPECT_EQ(lDriver.Failures(), QStringList());
  EXPECT_EQ(frmReceita, nullptr);
}

// An error while the editor is open for a recipe (its title gone from the book, for one) still
// releases the editor and reloads.
TEST_F(TRecipeCommandsTest, AlterarReceitaReleasesAndReloadsWhenAnErrorLeavesIt) {
  StoreReceita(QStringLiteral("Polenta"), QStringLiteral("Salgados"), oMaria, {{oFuba, 2}});
  Open();
  QTreeWidgetItem* lNode = Find(QStringLiteral("Polenta"));
  ASSERT_TRUE(lNode);
  // Only the node's text changes; the database still has Polenta. The search for "Outra" then ends
  // in the index -1 that the expected message quotes.
  lNode->setText(0, QStringLiteral("Outra"));  // no recipe carries this title
  StoreReceita(QStringLiteral("Canjica"), QStringLiteral("Dôces"), oMaria, {{oFuba, 1}});
  TModalDriver lDriver;
  Alterar(lNode);
  EXPECT_EQ(MessageTexts(), QStringList{"List index out of bounds (-1)"});
  EXPECT_EQ(frmReceita, nullptr);
  // Polenta is back under its stored title and Canjica, stored after the window opened, is there
  // too. Both show that the tree was read again after the error.
  EXPECT_EQ(Shape(), QStringLiteral("Salgados(Polenta) Dôces(Canjica)"));
}

// A recipe saved without any line is in the tree with a sheet whose ingredient part is empty; it
// can be altered (here it gains a line) and deleted like any other.
TEST_F(TRecipeCommandsTest, ARecipeSavedWithoutLinesShowsAndCanBeAlteredAndDeleted) {
  StoreReceita(QStringLiteral("Coxinha"), QStringLiteral("Salgados"), oMaria, {{oSal, 1}});
  Open();
  TModalDriver lCadastro;
  lCadastro.On(QStringLiteral("frmReceita"), [](QWidget* aForm) {
    TypeIn(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Café"));
    TypeIn(aForm, QStringLiteral("edtRendimento"), QStringLiteral("2"));
    ChooseItem(aForm, QStringLiteral("cmbCategoria"), QStringLiteral("Salgados"));
    ChooseItem(aForm, QStringLiteral("cmbResponsavel"), QStringLiteral("Maria"));
    TypeLines(aForm, QStringLiteral("mmoPreparo"), {"Passe o café."});
    ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
  });
  Cadastrar();
  Check(lCadastro);
  EXPECT_EQ(MessageTexts(), QStringList());
  EXPECT_EQ(Shape(), QStringLiteral("Salgados(Coxinha Café)"));
  QTreeWidgetItem* lNode = Find(QStringLiteral("Café"));
  ASSERT_TRUE(lNode);
  Click(lNode);
  const QStringList lSheet = Sheet().split(QLatin1Char('\n'));
  // The comparison below takes five lines starting at index 2, so the last one needed is index 6
  // and the sheet must have at least seven.
  ASSERT_GE(lSheet.size(), 7) << Sheet().toStdString();
  // The empty string in fourth place, index 5 of the sheet, is the ingredient part of a recipe
  // without lines.
  EXPECT_EQ(lSheet.mid(2, 5), (QStringList{QStringLiteral("Maria"), QStringLiteral("2"), QStringLiteral("Salgados"),
                                           QString(), QStringLiteral("Passe o café.")}))
      << Sheet().toStdString();
  const int lID = Scalar(QStringLiteral("select ID from Receita where Descricao = 'Café'")).toInt();

  // Starts with a row no editor would show, so that the empty list expected later can only come
  // from the step that reads the editor.
  QList<QStringList> lFilled = {{QStringLiteral("not filled")}};
  TModalDriver lAlteracao;
  lAlteracao
      .On(QStringLiteral("frmReceita"),
          [&](QWidget* aForm) {
            lFilled = RowsOf(Control<QTreeWidget>(aForm, "lstView"));
            ClickButton(aForm, QStringLiteral("btnAdd"));
          })
      .On(QStringLiteral("frmAddIngrediente"),
          [](QWidget* aForm) {
            ChooseItem(aForm, QStringLiteral("cmbIngrediente"), QStringLiteral("Fubá"));
            TypeIn(aForm, QStringLiteral("edtQtde"), QStringLiteral("1"));
            ClickButton(aForm, QStringLiteral("btnSalvar"));
          })
      .On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnSalvarFechar")); });
  Alterar(Find(QStringLiteral("Café")));
  Check(lAlteracao);
  EXPECT_EQ(lFilled, QList<QStringList>());
  EXPECT_EQ(StoredLines(lID), QStringList{QStringLiteral("%1:1.00").arg(oFuba)});

  // Takes away the line just added, directly in the database, so that the deletion below meets a
  // recipe without lines.
  Exec(QStringLiteral("delete from ReceitaFinal where RECEITA_ID = %1").arg(lID));
  TModalDriver lNada;
  lNada.On(QStringLiteral("frmReceita"), [](QWidget* aForm) { ClickButton(aForm, QStringLiteral("btnCancelar")); });
  Alterar(Find(QStringLiteral("Coxinha")));  // any command reloads: Café is again without lines
  Check(lNada);
  // Looked up again because the reload has replaced the nodes, and the pointer from before no
  // longer refers to one in the tree.
  lNode = Find(QStringLiteral("Café"));
  ASSERT_TRUE(lNode);
  Click(lNode);
  ChoosePopupItem(Tree()->viewport(), PointOf(lNode), oForm->findChild<QMenu*>(QStringLiteral("ppmMain")),
                  QStringLiteral("Excluir Receita"));
  EXPECT_EQ(MessageTexts(), QStringList());
  // The deletion is checked in the database and then in the tree, since either could be right
  // without the other.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita where ID = %1").arg(lID)).toInt(), 0);
  EXPECT_EQ(Shape(), QStringLiteral("Salgados(Coxinha)"));
}

// The editor lists a recipe's lines in the order they were entered.
TEST_F(TRecipeCommandsTest, AlterarReceitaListsTheLinesInTheOrderEntered) {
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  const int lLeite = AddIngrediente(QStringLiteral("Leite"), QStringLiteral("l"));
  // The order Fubá, Ovo, Leite can't come about by sorting: by name Leite would come before Ovo,
  // and by quantity it would come first.
  StoreReceita(QStringLiteral("Bolo de fubá"), QStringLiteral("Dôces"), oMaria, {{oFuba, 2}, {lOvo, 3}, {lLeite, 1}});
  Open();
  QStringList lNomes;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    // Column 2 of the editor's list has the ingredient's name.
    for (const QStringList& lRow : RowsOf(Control<QTreeWidget>(aForm, "lstView"))) lNomes << lRow.value(2);
    ClickButton(aForm, QStringLiteral("btnCancelar"));
  });
  Alterar(Find(QStringLiteral("Bolo de fubá")));
  Check(lDriver);
  EXPECT_EQ(lNomes, (QStringList{QStringLiteral("Fubá"), QStringLiteral("Ovo"), QStringLiteral("Leite")}));
}

}  // namespace
