// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its form, the tree built from the catalogue, the sheet of the selected node,
// the popup commands and the deletion of a recipe.
#include "ui/main/FMain.h"
#include "PlaceChecks.h"
#include "Controls.h"
#include "ui/recipe/FReceita.h"
#include "ModalDriver.h"

#include "DatabaseFixture.h"
#include "MenuDriver.h"
#include "QtPrint.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSplitter>
#include <QStatusBar>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// Drives the main window with real mouse and key events, then compares the tree, the sheet, the
// messages and the database rows with what a test expects. A test feeds the window in one of two
// ways: rows stored before Open() are loaded by the window itself, while OpenWith() opens on an
// empty database and replaces the catalogue in memory. Trees are compared as text, either with a
// literal or with the tree a slow reference algorithm builds from the same rows. Deletion tests
// take the first way, since their result is read back from the tables. Commands act on the node
// selected beforehand, so a test clicks a node before it opens the popup over one.
struct TRecipeRow {
  QString Titulo;
  QString Categoria;
};

// Replaces the catalogue in memory and writes nothing to the database. IDs run from 1 in row order
// and are repeated in the preparation text, so a test can tell which of two recipes with one title
// a sheet belongs to: the third row reads "Preparo da receita 3".
void FillCatalogue(TReceitaMain& aCatalogue, const QList<TRecipeRow>& aRows) {
  aCatalogue.Clear();
  int lID = 0;
  for (const TRecipeRow& lRow : aRows) {
    auto lReceita = std::make_unique<TReceita>();
    lReceita->SetID(++lID);
    lReceita->SetTitulo(lRow.Titulo);
    lReceita->SetCategoria(lRow.Categoria);
    lReceita->SetDtCadastro(QDateTime(QDate(2011, 3, 7), QTime(10, 0)));
    lReceita->SetResponsavel(QStringLiteral("Diz Vevar"));
    lReceita->SetPreparo(QStringLiteral("Preparo da receita %1").arg(lID));
    // The catalogue takes the recipe over here; lReceita is empty afterwards, so every field is
    // set before this call.
    aCatalogue.ListReceitas().Add(std::move(lReceita));
  }
}

// The tree written as "Bolos(A C) Doces(B)".
QString ShapeOf(const QTreeWidgetItem* aItem) {
  // Recursion ends at a node without children, which is written as its bare text. Texts are not
  // escaped: a category "Bolos " holding B comes out as "Bolos (B)", so a trailing space stays
  // visible in the comparison.
  QString lShape = aItem->text(0);
  if (aItem->childCount() == 0) return lShape;
  QStringList lChildren;
  for (int i = 0; i < aItem->childCount(); ++i) lChildren << ShapeOf(aItem->child(i));
  return lShape + QLatin1Char('(') + lChildren.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Joins the top-level nodes in the order they are shown; an empty tree gives an empty string.
QString Shape(const QTreeWidget* aTree) {
  QStringList lTop;
  for (int i = 0; i < aTree->topLevelItemCount(); ++i) lTop << ShapeOf(aTree->topLevelItem(i));
  return lTop.join(QLatin1Char(' '));
}

// The tree as the plain algorithm builds it: each category looked up by walking every node in
// pre-order. The window must build the same tree faster.
QString PlainShape(const QList<TRecipeRow>& aRows) {
  QTreeWidget lTree;
  for (const TRecipeRow& lRow : aRows) {
    QTreeWidgetItem* lParent = nullptr;
    // Any node can serve as the category, recipes included, and the first match in pre-order wins.
    // With A in C1, X in C2, X in C1 and then Z in X, the walk goes C1, A, X and stops there, so Z
    // lands under C1's X although C2's X was created earlier.
    for (QTreeWidgetItemIterator it(&lTree); *it; ++it)
      if ((*it)->text(0) == lRow.Categoria) {
        lParent = *it;
        break;
      }
    // No node has the text, so the category becomes a new top-level node at the end, which keeps
    // categories in order of first use. Both this node and the recipe's belong to lTree and go
    // with it when the function returns.
    if (!lParent) lParent = new QTreeWidgetItem(&lTree, QStringList{lRow.Categoria});
    new QTreeWidgetItem(lParent, QStringList{lRow.Titulo});
  }
  return Shape(&lTree);
}

// The catalogue ends its lines with CR LF, while the text box gives its text back with LF alone;
// without this step equal sheets would compare as different.
QString AsShown(const QString& aSheet) {
  QString lText = aSheet;
  return lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Holds one window per test and the helpers that reach its controls by object name. Renaming a
// control in the form breaks the lookup here.
class TMainWindowTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
  void TearDown() override {
    // The window goes before the fixture it works on is taken down. A test that never opened one
    // leaves oForm null, which delete accepts.
    delete oForm;
    TDatabaseFixture::TearDown();
  }

  // Creates and shows the window; its first load reads the test's database.
  void Open() {
    // Call this once per test: oForm keeps the one window that TearDown deletes. Rows the window
    // is meant to load must be stored before this line.
    oForm = new TfrmMain();
    oForm->show();
    // Clicks and geometry checks need a window that is really on the screen, so the helper waits
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(oForm));
  }
  // Shows the window on an empty database and gives it aRows as its catalogue.
  void OpenWith(const QList<TRecipeRow>& aRows) {
    Open();
    // Drops whatever the opening load reported, so that Messages holds just what the test itself
    // brings about.
    Messages.clear();
    Build(aRows);
  }
  // The order matters: the catalogue is filled, the tree is built from it, and the nodes are then
  // expanded. A child of a collapsed node has no visible rectangle, so PointOf() could not give a
  // place to click. Node pointers taken before a rebuild must not be used after it.
  void Build(const QList<TRecipeRow>& aRows) {
    FillCatalogue(Catalogue(), aRows);
    oForm->CarregaArvore();
    oForm->ExpandeArvore();
  }

  // This is the window's own catalogue, not a copy: a change made through it shows up in the
  // window's next tree or sheet.
  TReceitaMain& Catalogue() { return oForm->Receita(); }
  QTreeWidget* Tree() { return Control<QTreeWidget>(oForm, "trvReceita"); }
  QMenu* Popup() { return Control<QMenu>(oForm, "ppmMain"); }
  QString Sheet() { return Control<QPlainTextEdit>(oForm, "edtReceita")->toPlainText(); }
  // The expected sheet is asked of the catalogue by title, the same key for recipes that share
  // one, so it suits tests where the title is unique.
  QString SheetOf(const QString& aTitulo) { return AsShown(Catalogue().ShowReceita(aTitulo)); }

  // The node at a path of child positions: {1, 0} is the first child of the second category.
  QTreeWidgetItem* Node(std::initializer_list<int> aPath) {
    QTreeWidgetItem* lItem = nullptr;
    // A null item means the walk is still at the top, so the first position picks a category and
    // the later ones pick children. Every position before the last must exist, or the next one
    // would be read as a top-level position. An empty path gives null.
    for (int lRow : aPath) lItem = lItem ? lItem->child(lRow) : Tree()->topLevelItem(lRow);
    return lItem;
  }
  QPoint PointOf(QTreeWidgetItem* aItem) {
    // Scrolling comes first because the rectangle is measured in the viewport: for a node out of
    // view its centre would lie outside the area that takes the click.
    Tree()->scrollToItem(aItem);
    return Tree()->visualItemRect(aItem).center();
  }
  void Click(QTreeWidgetItem* aItem) { QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, PointOf(aItem)); }
  // aAt just places the pointer. The target of the command is the selection made before, which may
  // be another node or none.
  void ChooseFromPopup(QTreeWidgetItem* aAt, const QString& aCaption) {
    ChoosePopupItem(Tree()->viewport(), PointOf(aAt), Popup(), aCaption);
  }
  QTreeWidgetItem* Selected() {
    const auto lSelected = Tree()->selectedItems();
    return lSelected.isEmpty() ? nullptr : lSelected.first();
  }

  // Rows in the database: one responsible person, one ingredient, recipes with one line each.
  int Store(const QString& aTitulo, const QString& aCategoria) {
    // Zero marks a row not stored yet. The first call adds the person and the ingredient and later
    // calls reuse them, so three recipes still share one of each. The returned value is the
    // recipe's ID, which tests use to look up its lines.
    if (!oResponsavel) oResponsavel = AddResponsavel(QStringLiteral("Diz Vevar"));
    if (!oIngrediente) oIngrediente = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
    return AddReceita(
        {aTitulo, aCategoria, oResponsavel, 4, QStringLiteral("Misture."), QString(), {{oIngrediente, 2}}});
  }
  int StoredRecipes() { return Scalar(QStringLiteral("select count(*) from Receita")).toInt(); }

  TfrmMain* oForm = nullptr;
  int oResponsavel = 0;
  int oIngrediente = 0;
};

// ---------------------------------------------------------------------------------------------
// The tree.
// ---------------------------------------------------------------------------------------------

TEST_F(TMainWindowTest, BuildsTheTreeGroupedByCategoryInCatalogueOrder) {
  const struct {
    const char* Why;
    QList<TRecipeRow> Rows;
    const char* Shape;
  } lCases[] = {
      {"empty catalogue", {}, ""},
      {"categories in order of first use", {{"A", "Bolos"}, {"B", "Doces"}, {"C", "Bolos"}}, "Bolos(A C) Doces(B)"},
      {"letter case counts", {{"A", "Bolos"}, {"B", "bolos"}}, "Bolos(A) bolos(B)"},
      {"no trimming", {{"A", "Bolos"}, {"B", "Bolos "}}, "Bolos(A) Bolos (B)"},
      {"a recipe titled like a later category", {{"Bolos", "Doces"}, {"D", "Bolos"}}, "Doces(Bolos(D))"},
      {"the category node comes before the recipe",
       {{"A", "Bolos"}, {"Bolos", "Doces"}, {"D", "Bolos"}},
       "Bolos(A D) Doces(Bolos)"},
      {"a recipe titled like its own category", {{"Bolos", "Bolos"}, {"D", "Bolos"}}, "Bolos(Bolos D)"},
      {"the first in pre-order, not the first appended",
       {{"A", "C1"}, {"X", "C2"}, {"X", "C1"}, {"Z", "X"}},
       "C1(A X(Z)) C2(X)"},
      {"a chain of titles", {{"Bolos", "Doces"}, {"Tortas", "Bolos"}, {"Z", "Tortas"}}, "Doces(Bolos(Tortas(Z)))"},
      {"the same title twice", {{"Pudim", "Doces"}, {"Pudim", "Doces"}}, "Doces(Pudim Pudim)"},
      {"accents are kept", {{"Bolo de fubá", "Dôces"}}, "Dôces(Bolo de fubá)"},
  };
  // One window serves every case, so each case also starts from the tree the one before it left.
  OpenWith({});
  for (const auto& c : lCases) {
    // Twice: a rebuild leaves nothing of the tree before.
    for (int lRound = 0; lRound < 2; ++lRound) {
      Build(c.Rows);
      EXPECT_EQ(Shape(Tree()), QString::fromUtf8(c.Shape)) << c.Why;
      // The literal fixes the intended result and the reference algorithm is held to it too; the
      // random test below relies on that algorithm alone.
      EXPECT_EQ(Shape(Tree()), PlainShape(c.Rows)) << c.Why;
    }
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
      if ((*it)->childCount() > 0) {
        // Leaves are skipped, since a node without children has nothing to expand.
        EXPECT_TRUE((*it)->isExpanded()) << c.Why << ": " << (*it)->text(0).toStdString();
      }
    EXPECT_EQ(Selected(), nullptr) << c.Why;
  }
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TMainWindowTest, BuildsTheSameTreeAsWalkingEveryNodeOnCollidingTexts) {
  // Few texts shared by titles and categories make every kind of collision common.
  const QStringList lTexts = {QStringLiteral("Bolos"), QStringLiteral("Doces"), QStringLiteral("bolos"),
                              QStringLiteral("A"), QStringLiteral("B")};
  // The fixed seed gives the same rows on every run, so a failing round number can be reproduced.
  QRandomGenerator lRandom(20110307);
  OpenWith({});
  for (int lRound = 0; lRound < 300; ++lRound) {
    QList<TRecipeRow> lRows;
    // The upper bound is excluded: a round has 1 to 29 rows. Five texts make 25 pairs of title and
    // category, so from 26 rows on at least one pair must repeat.
    const int lCount = lRandom.bounded(1, 30);
    for (int i = 0; i < lCount; ++i)
      lRows.append({lTexts[lRandom.bounded(lTexts.size())], lTexts[lRandom.bounded(lTexts.size())]});
    Build(lRows);
    const QString lExpected = PlainShape(lRows);
    // Stops at the first difference, as the remaining rounds would only bury it.
    ASSERT_EQ(Shape(Tree()), lExpected) << "round " << lRound;
  }
}

// ---------------------------------------------------------------------------------------------
// The sheet.
// ---------------------------------------------------------------------------------------------

TEST_F(TMainWindowTest, SelectingARecipeShowsItsSheetAndACategoryEmptiesIt) {
  OpenWith({{"A", "Bolos"}, {"B", "Doces"}, {"C", "Bolos"}});
  // The tree is Bolos(A C) Doces(B), so {0, 1} is C. It was the third row, hence "receita 3" in
  // the sheet below, and its date of 7 March 2011 is written day first.
  Click(Node({0, 1}));
  EXPECT_EQ(Sheet(), SheetOf(QStringLiteral("C")));
  EXPECT_TRUE(Sheet().startsWith(QStringLiteral("C\n07/03/2011\nDiz Vevar\n0\nBolos\n\nPreparo da receita 3\n")))
      << Sheet().toStdString();
  EXPECT_FALSE(Sheet().contains(QLatin1Char('\r')));
  Click(Node({1}));
  // No recipe is titled "Doces", so the sheet is blank. The next test covers a category whose text
  // is also a recipe's title.
  EXPECT_EQ(Sheet(), QString());
  // The keyboard selects as well: down from the category to its recipe.
  QTest::keyClick(Tree(), Qt::Key_Down);
  EXPECT_EQ(Selected(), Node({1, 0}));
  EXPECT_EQ(Sheet(), SheetOf(QStringLiteral("B")));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TMainWindowTest, SheetsFollowTheFirstRecipeWithTheNodesText) {
  // Either Pudim shows the first one's sheet; a category named like a recipe shows that recipe.
  OpenWith({{"Pudim", "Doces"}, {"Pudim", "Sobremesas"}, {"A", "Bolos"}, {"Bolos", "Doces"}});
  // "Bolos" became a category with the third row, before the fourth added a recipe of that title
  // under Doces. The text therefore stands twice, once at each level.
  ASSERT_EQ(Shape(Tree()), QStringLiteral("Doces(Pudim Bolos) Sobremesas(Pudim) Bolos(A)"));
  // This node came from the second row, yet the sheet is that of recipe 1: the lookup goes by text
  // and not by node.
  Click(Node({1, 0}));
  EXPECT_TRUE(Sheet().contains(QStringLiteral("Preparo da receita 1"))) << Sheet().toStdString();
  Click(Node({0, 0}));
  EXPECT_TRUE(Sheet().contains(QStringLiteral("Preparo da receita 1"))) << Sheet().toStdString();
  // The category finds recipe 4, the one titled "Bolos".
  Click(Node({2}));
  EXPECT_TRUE(Sheet().contains(QStringLiteral("Preparo da receita 4"))) << Sheet().toStdString();
}

TEST_F(TMainWindowTest, ARecipeAtTheSecondLevelIsARecipe) {
  OpenWith({{"Bolos", "Doces"}, {"D", "Bolos"}});
  // The category "Bolos" matches the recipe already under Doces, so D hangs below a recipe, three
  // positions deep.
  QTreeWidgetItem* lD = Node({0, 0, 0});
  ASSERT_NE(lD, nullptr);
  Click(lD);
  EXPECT_EQ(Sheet(), SheetOf(QStringLiteral("D")));
  // Only the first level is refused: the editor opens on D.
  QString lTitulo;
  TModalDriver lDriver;
  // Registered before the command is chosen, because the handler has to be waiting when the editor
  // opens. It reads the title while the form exists and then closes it, so that the command can
  // end.
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    lTitulo = Control<QLineEdit>(aForm, "edtTitulo")->text();
    aForm->close();
  });
  ChooseFromPopup(lD, QStringLiteral("Alterar Receita"));
  // Proves that the editor did open; without it the handler might never have run.
  EXPECT_TRUE(lDriver.AllDone());
  EXPECT_EQ(lTitulo, QStringLiteral("D"));
  EXPECT_TRUE(Messages.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The popup.
// ---------------------------------------------------------------------------------------------

TEST_F(TMainWindowTest, ARightClickOpensThePopupWithoutSelectingAndTheCommandsRefuseCategories) {
  const struct {
    const char* Caption;
    const char* Refusal;
  } lCases[] = {
      {"Alterar Receita", "Não é possível alterar categorias."},
      {"Excluir Receita", "Não é possível excluir categorias."},
  };
  OpenWith({{"A", "Bolos"}, {"B", "Bolos"}});
  for (const auto& c : lCases) {
    Messages.clear();
    Click(Node({0}));
    // The pointer is over a recipe; the command acts on the category that is selected.
    ChooseFromPopup(Node({0, 1}), QString::fromUtf8(c.Caption));
    EXPECT_EQ(Selected(), Node({0})) << c.Caption;
    // A fatal check, since the lines below index Messages[0].
    ASSERT_EQ(Messages.size(), 1) << c.Caption;
    EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Messages[0].Text, QString::fromUtf8(c.Refusal));
    EXPECT_EQ(Shape(Tree()), QStringLiteral("Bolos(A B)"));
  }
}

TEST_F(TMainWindowTest, WithNoNodeSelectedThePopupCommandsDoNothing) {
  // The recipe is stored for real, so a deletion carried out by mistake would show in the database
  // and not just in the tree.
  const int lID = Store(QStringLiteral("A"), QStringLiteral("Bolos"));
  Open();
  Messages.clear();
  const QString lShape = Shape(Tree());
  ASSERT_EQ(lShape, QStringLiteral("Bolos(A)"));
  for (const char* lCaption : {"Alterar Receita", "Excluir Receita"}) {
    ChooseFromPopup(Node({0, 0}), QString::fromUtf8(lCaption));
    // Below the last node as well: the popup opens anywhere in the tree.
    ChoosePopupItem(Tree()->viewport(), QPoint(10, Tree()->viewport()->height() - 5), Popup(),
                    QString::fromUtf8(lCaption));
  }
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Shape(Tree()), lShape);
  EXPECT_EQ(Sheet(), QString());
  // The recipe still has its one ingredient line, so "Excluir Receita" did not touch it.
  EXPECT_EQ(StoredLines(lID).size(), 1);
}

// ---------------------------------------------------------------------------------------------
// Deletion.
// ---------------------------------------------------------------------------------------------

TEST_F(TMainWindowTest, DeletingARecipeRemovesItsNodeAndKeepsItsSheet) {
  const int lA = Store(QStringLiteral("A"), QStringLiteral("Bolos"));
  Store(QStringLiteral("B"), QStringLiteral("Doces"));
  Store(QStringLiteral("C"), QStringLiteral("Bolos"));
  Open();
  ASSERT_EQ(Shape(Tree()), QStringLiteral("Bolos(A C) Doces(B)"));
  ASSERT_TRUE(Messages.isEmpty()) << Messages.value(0).Text.toStdString();
  Click(Node({0, 0}));
  const QString lSheetOfA = Sheet();
  ASSERT_TRUE(lSheetOfA.startsWith(QStringLiteral("A\n")));
  ChooseFromPopup(Node({0, 0}), QStringLiteral("Excluir Receita"));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.value(0).Text.toStdString();
  // The categories follow the catalogue again: B now comes first.
  EXPECT_EQ(Shape(Tree()), QStringLiteral("Doces(B) Bolos(C)"));
  EXPECT_EQ(Selected(), nullptr);
  // Deleting clears the selection but not the text box, which goes on showing the recipe that is
  // gone.
  EXPECT_EQ(Sheet(), lSheetOfA);
  EXPECT_EQ(StoredRecipes(), 2);
  // The ingredient lines must go together with the recipe; the count above covers the recipe rows
  // alone.
  EXPECT_EQ(StoredLines(lA).size(), 0);
}

TEST_F(TMainWindowTest, DeletingACategoryIsRefusedAndDeletesNothing) {
  Store(QStringLiteral("A"), QStringLiteral("Bolos"));
  Open();
  Messages.clear();
  Click(Node({0}));
  ChooseFromPopup(Node({0}), QStringLiteral("Excluir Receita"));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtInformation);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Não é possível excluir categorias."));
  // The refusal has to come before any work on the tables, so the stored recipe is counted as well
  // as the message checked.
  EXPECT_EQ(StoredRecipes(), 1);
  EXPECT_EQ(Shape(Tree()), QStringLiteral("Bolos(A)"));
}

TEST_F(TMainWindowTest, DeletingEitherOfTwoRecipesWithOneTitleDeletesTheFirst) {
  const int lFirst = Store(QStringLiteral("Pudim"), QStringLiteral("Doces"));
  const int lSecond = Store(QStringLiteral("Pudim"), QStringLiteral("Sobremesas"));
  Open();
  ASSERT_EQ(Shape(Tree()), QStringLiteral("Doces(Pudim) Sobremesas(Pudim)"));
  // The second Pudim is clicked, but the command finds its recipe by title and reaches the first.
  // The ingredient lines tell the two apart afterwards: none for lFirst, one for lSecond.
  Click(Node({1, 0}));
  ChooseFromPopup(Node({1, 0}), QStringLiteral("Excluir Receita"));
  EXPECT_EQ(Shape(Tree()), QStringLiteral("Sobremesas(Pudim)"));
  EXPECT_EQ(StoredLines(lFirst).size(), 0);
  EXPECT_EQ(StoredLines(lSecond).size(), 1);
}

TEST_F(TMainWindowTest, AFailedDeletionIsReportedAndTheTreeIsReloadedAllTheSame) {
  const int lA = Store(QStringLiteral("A"), QStringLiteral("Bolos"));
  Store(QStringLiteral("B"), QStringLiteral("Doces"));
  Open();
  // Someone else removed A after the window loaded it.
  Exec(QStringLiteral("delete from ReceitaFinal where RECEITA_ID = %1").arg(lA));
  // The lines that refer to A were removed first, then A itself. The window still shows its node,
  // so the command works on a recipe the database no longer has.
  Exec(QStringLiteral("delete from Receita where ID = %1").arg(lA));
  Messages.clear();
  Click(Node({0, 0}));
  ChooseFromPopup(Node({0, 0}), QStringLiteral("Excluir Receita"));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  // A is gone although its deletion failed: the tree was loaded again from the database, where
  // only B is left.
  EXPECT_EQ(Shape(Tree()), QStringLiteral("Doces(B)"));
}

TEST_F(TMainWindowTest, AfterAFailedLoadTheOldNodesFindNoRecipe) {
  Store(QStringLiteral("A"), QStringLiteral("Bolos"));
  Open();
  Click(Node({0, 0}));
  ASSERT_FALSE(Sheet().isEmpty());
  Connection.Close();  // the database goes away under the window
  Messages.clear();
  ChooseFromPopup(Node({0, 0}), QStringLiteral("Excluir Receita"));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  // The load emptied the catalogue before it failed; the tree still shows what it showed.
  EXPECT_EQ(Shape(Tree()), QStringLiteral("Bolos(A)"));
}

// ---------------------------------------------------------------------------------------------
// The form.
// ---------------------------------------------------------------------------------------------

TEST_F(TMainWindowTest, TheFormIsLaidOutAsDesigned) {
  OpenWith({});
  auto lWidget = [this](const char* aName) { return Control<QWidget>(oForm, aName); };
  EXPECT_EQ(oForm->objectName(), QStringLiteral("frmMain"));
  EXPECT_EQ(oForm->windowTitle(), QStringLiteral(".: Receitas :."));
  // The menu bar's height depends on font and style, so it is taken off before the form's height
  // is compared and added to the status bar's position.
  const int lMenuHeight = oForm->menuBar()->height();
  EXPECT_EQ(oForm->width(), 729);
  EXPECT_EQ(oForm->height() - lMenuHeight, 653);
  // Positions are relative to the parent control. The widths add up to the form's: 233 for the
  // left panel, 6 for the splitter and 490 for the body make 729; the heights are 634 for the
  // panels and 19 for the status bar, 653 in all. Inside the left panel a border of 2 leaves 229
  // of 233, and the tree starts at 2 + 41 = 43.
  const struct {
    const char* Name;
    QRect Geometry;
  } lCases[] = {
      {"pnlMainLeft", {0, 0, 233, 634}}, {"pnlLeftTop", {2, 2, 229, 41}},     {"Label1", {8, 10, 217, 21}},
      {"trvReceita", {2, 43, 229, 589}}, {"pnlMainBody", {239, 0, 490, 634}}, {"pnlReceitaTitulo", {2, 2, 486, 41}},
      {"edtReceita", {2, 43, 486, 589}},
  };
  for (const auto& c : lCases) {
    QWidget* lControl = lWidget(c.Name);
    ASSERT_NE(lControl, nullptr) << c.Name;
    ExpectPlaced(lControl, c.Geometry, c.Name);
  }
  EXPECT_EQ(oForm->statusBar()->objectName(), QStringLiteral("stbMain"));
  EXPECT_EQ(oForm->statusBar()->geometry(), QRect(0, lMenuHeight + 634, 729, 19));
  EXPECT_EQ(Control<QLabel>(oForm, "Label1")->text(), QStringLiteral("Listagem de Receitas"));
  EXPECT_EQ(Control<QLabel>(oForm, "pnlReceitaTitulo")->text(), QStringLiteral("Título da Receita"));
  EXPECT_EQ(lWidget("Label1")->font().pixelSize(), 16);
  EXPECT_EQ(lWidget("pnlReceitaTitulo")->font().pixelSize(), 16);
  EXPECT_EQ(lWidget("edtReceita")->font().pixelSize(), 11);
  // The family can be checked only where the font is installed; elsewhere this check is skipped.
  if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
    EXPECT_EQ(lWidget("trvReceita")->font().family(), QStringLiteral("Tahoma"));
  }
  EXPECT_EQ(Tree()->indentation(), 19);
  EXPECT_FALSE(Tree()->isSortingEnabled());
  auto* lSheet = oForm->findChild<QPlainTextEdit*>(QStringLiteral("edtReceita"));
  EXPECT_TRUE(lSheet->isReadOnly());
  EXPECT_EQ(lSheet->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(lSheet->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(lSheet->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// A sheet longer than the box gets a vertical scroll bar that reaches its last line; a short one
// has none, and lines still wrap at the box's width.
TEST_F(TMainWindowTest, ALongSheetScrollsToItsEnd) {
  OpenWith({{"Curta", "Bolos"}, {"Longa", "Bolos"}});
  QStringList lPassos;
  for (int i = 1; i <= 120; ++i) lPassos << QStringLiteral("Passo %1 do preparo.").arg(i);
  // Changes "Longa" after the tree was built, which works because the sheet is composed when the
  // node is selected. The 400 letters have no space to break at, so that line fits the box only by
  // wrapping inside the word.
  Catalogue().ListReceitas().Items(1)->SetPreparo(lPassos.join(QStringLiteral("\r\n")) + QStringLiteral(" ") +
                                                  QString(400, QLatin1Char('x')));
  auto* lSheet = Control<QPlainTextEdit>(oForm, "edtReceita");
  Click(Node({0, 0}));
  // The short sheet is checked first, so the bar seen next is due to the long one.
  EXPECT_FALSE(lSheet->verticalScrollBar()->isVisible());
  Click(Node({0, 1}));
  // The bar may appear a moment after the click, once the text is laid out, so the test waits for
  // it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return lSheet->verticalScrollBar()->isVisible(); }));
  EXPECT_FALSE(lSheet->horizontalScrollBar()->isVisible());
  EXPECT_GT(lSheet->verticalScrollBar()->maximum(), 0);
  // The box is where the form places it, the bar inside it.
  EXPECT_EQ(lSheet->geometry(), QRect(2, 43, 486, 589));
  lSheet->setFocus();
  // Ctrl+End moves the cursor to the end of the text, and the view has to follow it down.
  QTest::keyClick(lSheet, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(lSheet->verticalScrollBar()->value(), lSheet->verticalScrollBar()->maximum());
  // The cursor at the sheet's end stands inside the box: its last line can be read.
  EXPECT_TRUE(lSheet->viewport()->rect().contains(lSheet->cursorRect()));
}

TEST_F(TMainWindowTest, TheSheetCannotBeEditedAndTheTreeNodesCannotBeRenamed) {
  OpenWith({{"A", "Bolos"}});
  Click(Node({0, 0}));
  const QString lSheet = Sheet();
  auto* lEdit = oForm->findChild<QPlainTextEdit*>(QStringLiteral("edtReceita"));
  QTest::mouseClick(lEdit->viewport(), Qt::LeftButton);
  QTest::keyClicks(lEdit, QStringLiteral("xyz"));
  EXPECT_EQ(Sheet(), lSheet);
  QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, PointOf(Node({0, 0})));
  QTest::keyClick(Tree(), Qt::Key_F2);
  // The keys go to whatever has the focus. Had the double click or F2 opened an editor, it would
  // take "xyz" and Return would store it as the node's text; otherwise the tree receives them and
  // its texts stay the same.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Shape(Tree()), QStringLiteral("Bolos(A)"));
}

TEST_F(TMainWindowTest, FocusMovesBetweenTheTreeAndTheSheetOnly) {
  OpenWith({{"A", "Bolos"}});
  Tree()->setFocus();
  QWidget* lSheet = oForm->findChild<QWidget*>(QStringLiteral("edtReceita"));
  // Two Tabs lead from the tree to the sheet and back, so no other control stands in between.
  QTest::keyClick(Tree(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), lSheet);
  QTest::keyClick(lSheet, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Tree());
}

TEST_F(TMainWindowTest, DraggingTheSplitterChangesTheLeftPanelsWidth) {
  OpenWith({});
  auto* lSplitter = oForm->findChild<QSplitter*>(QStringLiteral("sptMain"));
  QWidget* lLeft = oForm->findChild<QWidget*>(QStringLiteral("pnlMainLeft"));
  // Handle 1 lies between the first and second panels; QSplitter keeps handle 0 hidden.
  QWidget* lHandle = lSplitter->handle(1);
  EXPECT_EQ(lHandle->width(), 6);
  const QPoint lGrip = lHandle->rect().center();
  QTest::mousePress(lHandle, Qt::LeftButton, {}, lGrip);
  QTest::mouseMove(lHandle, lGrip + QPoint(60, 0));
  QTest::mouseRelease(lHandle, Qt::LeftButton, {}, lGrip + QPoint(60, 0));
  // The drag moves 60 pixels to the right from the grip, so the left panel grows from 233 to 293.
  EXPECT_EQ(lLeft->width(), 233 + 60);
}

TEST_F(TMainWindowTest, TheMenusHoldEveryItemInOrder) {
  OpenWith({});
  auto lItems = [](const QList<QAction*>& aActions) {
    QStringList lItems;
    // Each entry joins object name and caption, so a renamed action fails as surely as a changed
    // caption. A separator is written with "-" in place of its text.
    for (QAction* a : aActions) lItems << a->objectName() + QLatin1Char('=') + (a->isSeparator() ? "-" : a->text());
    return lItems;
  };
  auto lMenu = [this](const char* aName) { return Control<QMenu>(oForm, aName); };
  QMenuBar* lBar = oForm->menuBar();
  EXPECT_EQ(lBar->objectName(), QStringLiteral("mnuMain"));
  QStringList lTop;
  // An entry that opens a menu is listed under the menu's object name, one that is a plain
  // command, such as actSobre, under the action's own.
  for (QAction* a : lBar->actions()) lTop << (a->menu() ? a->menu()->objectName() : a->objectName()) + "=" + a->text();
  EXPECT_EQ(lTop,
            QStringList({"actArquivo=Arquivo", "actOperacoes=Operações", "actReceitas=Receitas", "actSobre=Sobre..."}));
  EXPECT_EQ(
      lItems(lMenu("actArquivo")->actions()),
      QStringList({"actCadastroReceita=Cadastrar Receita", "actCadastrarIngrediente=Cadastrar Ingrediente",
                   "actCadastrarResponsavel=Casdastrar Responsável", "N2=-", "actImportarReceitas=Importar Receitas...",
                   "actExportarReceitas=Exportar Receitas...", "actCopiaSeguranca=Cópia de Segurança...",
                   "actRestaurarCopia=Restaurar Cópia...", "actRecarregar=Recarregar", "N1=-", "actSair=Sair"}));
  QStringList lOperacoes;
  // Every entry here must open a submenu, because its menu is used without a null check.
  for (QAction* a : lMenu("actOperacoes")->actions()) lOperacoes << a->menu()->objectName() + "=" + a->text();
  EXPECT_EQ(lOperacoes, QStringList({"actIngrediente=Ingredientes", "Responsveis1=Responsáveis"}));
  EXPECT_EQ(lItems(lMenu("actIngrediente")->actions()), QStringList({"actAlterIngrediente=Alterar"}));
  EXPECT_EQ(lItems(lMenu("Responsveis1")->actions()), QStringList({"actAltResponsavel=Alterar"}));
  EXPECT_EQ(lItems(lMenu("actReceitas")->actions()),
            QStringList({"actBuscarReceitas=Buscar Receitas...", "actImprimirReceita=Imprimir Receita...",
                         "actExportarPDF=Exportar Receita em PDF...", "actCustoReceita=Custo da Receita...",
                         "actListaCompras=Lista de Compras..."}));
  // The separator at position 2 is left out of both slices and checked on its own below, so its
  // object name is not pinned.
  EXPECT_EQ(lItems(Popup()->actions()).mid(0, 2),
            QStringList({"actAlterarReceita=Alterar Receita", "actExcluirReceita=Excluir Receita"}));
  EXPECT_EQ(lItems(Popup()->actions()).mid(3),
            QStringList({"actImprimirReceita=Imprimir Receita...", "actCustoReceita=Custo da Receita..."}));
  EXPECT_EQ(Popup()->actions().size(), 5);
  EXPECT_TRUE(Popup()->actions().value(2)->isSeparator());
  // Only the new commands that have a usual key carry one.
  const QHash<QString, QString> lShortcuts{
      {"actBuscarReceitas", "Ctrl+F"}, {"actImprimirReceita", "Ctrl+P"}, {"actRecarregar", "F5"}};
  for (QAction* a : oForm->findChildren<QAction*>()) {
    // An action missing from the table yields an empty string, so this also checks that it has no
    // shortcut. A new shortcut needs an entry in lShortcuts.
    EXPECT_EQ(a->shortcut().toString(), lShortcuts.value(a->objectName())) << a->objectName().toStdString();
    EXPECT_FALSE(a->text().contains(QLatin1Char('&'))) << a->objectName().toStdString();
  }
}

TEST_F(TMainWindowTest, SobreDoesNothing) {
  OpenWith({{"A", "Bolos"}});
  ChooseMenuItem(oForm->menuBar(), {QStringLiteral("Sobre...")});
  // Gives a window or message that opens late the time to appear; checking at once could pass too
  // early.
  QTest::qWait(50);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(oForm->isVisible());
  EXPECT_EQ(Shape(Tree()), QStringLiteral("Bolos(A)"));
}

}  // namespace
