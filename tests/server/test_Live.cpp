// SPDX-License-Identifier: GPL-3.0-or-later
// Two cooks on one served book, each with a login: whatever one commits shows in the other's tree
// within a second, while the other's view (selection, closed nodes) stays as it was.
#include "LiveFixture.h"

#include "CatalogueText.h"
#include "Controls.h"
#include "catalogue/RecipeTree.h"
#include "catalogue/uReceita.h"
#include "data/uDBConfiguration.h"
#include "ui/main/FMain.h"
#include "ui/recipe/FReceita.h"
#include "ModalDriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <random>

namespace {

// Drives Ana's real main window while a second login, Bia, writes to the same book, and measures
// how soon the window catches up. The fixture's helpers flatten both the tree on screen and a
// fresh build of the loaded book into lines of depth and text, so that the two can be compared as
// lists. The long test applies thirty random commits and checks after each that Ana's selection,
// scroll position and closed category are untouched. The two shorter tests cover a save by a
// separate process and a change that arrives while the recipe editor is open.
constexpr int kUmSegundo = 1000;

class TLiveTest : public TLiveFixture {
protected:
  // Looked up through oForm on each call, so ShowWindow must have run before any helper that reads
  // the tree.
  QTreeWidget* Tree() const { return Control<QTreeWidget>(oForm, "trvReceita"); }
  // The tree's nodes in pre-order, each as depth and text.
  QStringList Shown() const {
    QStringList lNodes;
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
      int lDepth = 0;
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++lDepth;
      lNodes << QStringLiteral("%1 %2").arg(lDepth).arg((*it)->text(0));
    }
    return lNodes;
  }
  // The same for a fresh build of aLivro.
  static QStringList Built(const TReceitaMain& aLivro) {
    TRecipeTree lTree;
    lTree.Build(aLivro);
    const std::vector<TTreeNode>& lNodes = lTree.Nodes();
    // Slot 0 holds the top-level nodes, whose Parent is -1, and slot p + 1 holds the children of
    // node p.
    std::vector<std::vector<int>> lKids(lNodes.size() + 1);
    for (size_t i = 0; i < lNodes.size(); ++i) {
      auto& lSiblings = lKids[static_cast<size_t>(lNodes[i].Parent + 1)];
      // Children are placed by their Row, not by their order in Nodes(): a child with Row 2
      // arriving first grows the list to three entries, the earlier two holding -1 until their own
      // nodes come. The walk uses each entry as an index, so the rows under one parent must have
      // no gaps.
      if (lSiblings.size() <= static_cast<size_t>(lNodes[i].Row))
        lSiblings.resize(static_cast<size_t>(lNodes[i].Row) + 1, -1);
      lSiblings[static_cast<size_t>(lNodes[i].Row)] = static_cast<int>(i);
    }
    QStringList lOut;
    // A std::function and not auto, because the lambda calls itself by name.
    std::function<void(int, int)> lWalk = [&](int aParent, int aDepth) {
      for (int lChild : lKids[static_cast<size_t>(aParent + 1)]) {
        lOut << QStringLiteral("%1 %2").arg(aDepth).arg(lNodes[static_cast<size_t>(lChild)].Text);
        lWalk(lChild, aDepth + 1);
      }
    };
    lWalk(-1, 0);
    return lOut;
  }
  // Only items with a parent can match, so a category whose data happens to read as the same
  // number is never taken for a recipe. Returns null when the recipe is not in the tree. Callers
  // look the node up again after each change instead of keeping a pointer across an update.
  QTreeWidgetItem* Node(int aID) const {
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
      if ((*it)->parent() && (*it)->data(0, Qt::UserRole).toInt() == aID) return *it;
    return nullptr;
  }
  QTreeWidgetItem* Category(const QString& aText) const {
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
      if (Tree()->topLevelItem(i)->text(0) == aText) return Tree()->topLevelItem(i);
    return nullptr;
  }
  // Bia's one statement, committed; what the whole book then reads, and how long Ana's window
  // took to show it (-1: not within the deadline).
  qint64 CommitAndWait(const QStringList& aStatements) {
    // One transaction for all the statements, so that a pair such as clearing the lines and
    // writing a new one becomes visible as a single change.
    BiaConnection.StartTransaction();
    for (const QString& lSQL : aStatements) BiaConnection.ExecuteDirect(lSQL);
    BiaConnection.Commit();
    QElapsedTimer lClock;
    // The clock starts after the commit and also covers the reference load below, so the measured
    // time errs on the long side.
    lClock.start();
    const QString lExpected = WholeLoad();
    // Two conditions: the window's loaded book equals the reference load, and the tree's items
    // equal a fresh build of that book. The second catches an update that leaves a node misplaced
    // or stale although the data is right. The deadline is well above the one-second limit, so a
    // slow update is reported with its time and only a missing one gives -1.
    const bool lShown = WaitUntil(
        [&] { return CatalogueText(oForm->Receita()) == lExpected && Shown() == Built(oForm->Receita()); }, 5000);
    // Repeated outside the wait so that a timeout prints both texts.
    EXPECT_EQ(CatalogueText(oForm->Receita()), lExpected);
    return lShown ? lClock.elapsed() : -1;
  }
};

TEST_F(TLiveTest, EachChangeOfTheOtherLoginShowsInTheTreeWithinASecondAndTheViewStays) {
  QList<int> lPessoas, lIngredientes;
  for (int i = 0; i < 3; ++i) lPessoas << AddResponsavel(QStringLiteral("Pessoa %1").arg(i));
  for (int i = 0; i < 6; ++i) lIngredientes << AddIngrediente(QStringLiteral("Ingrediente %1").arg(i), "g");
  const QStringList lCategorias = {QStringLiteral("Doces"), QStringLiteral("Salgados"), QStringLiteral("Bebidas"),
                                   QStringLiteral("Massas")};
  QList<int> lReceitas;
  // More than the tree shows at once, so that it scrolls.
  for (int i = 0; i < 150; ++i) {
    TReceitaRow lRow{.Titulo = QStringLiteral("Receita %1").arg(i),
                     .Categoria = lCategorias.at(i % lCategorias.size()),
                     .Responsavel = lPessoas.at(i % lPessoas.size())};
    // Recipe 7, for example, falls in Massas (7 % 4 = 3), belongs to Pessoa 1 and holds 8.0 of
    // Ingrediente 1 and 2.5 of Ingrediente 2.
    lRow.Lines = {{lIngredientes.at(i % 6), 1.0 + i}, {lIngredientes.at((i + 1) % 6), 2.5}};
    lReceitas << AddReceita(lRow);
  }
  ShowWindow();
  ASSERT_EQ(CatalogueText(oForm->Receita()), WholeLoad());

  // Ana's view: one recipe selected and scrolled to the top of the tree, one category closed by
  // hand.
  const int lEscolhida = lReceitas.at(1);
  Tree()->setCurrentItem(Node(lEscolhida));
  // The chosen recipe is in Salgados (1 % 4 = 1), so closing Bebidas does not hide it.
  Category(QStringLiteral("Bebidas"))->setExpanded(false);
  // A condition that never holds makes this a plain 50 ms wait.
  WaitUntil([] { return false; }, 50);
  Tree()->scrollToItem(Node(lEscolhida), QAbstractItemView::PositionAtTop);
  WaitUntil([] { return false; }, 50);
  ASSERT_EQ(Tree()->itemAt(0, 0), Node(lEscolhida)) << "the tree scrolls";
  const QString lFicha = Control<QPlainTextEdit>(oForm, "edtReceita")->toPlainText();
  ASSERT_FALSE(lFicha.isEmpty());
  // Taken out of the pool, so no random step alters or deletes it; only its person and ingredients
  // can still be renamed.
  lReceitas.removeAll(lEscolhida);

  // The seed differs on each run and is printed with any failure, so that the same sequence can be
  // repeated.
  const unsigned lSeed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << lSeed);
  std::mt19937 lRandom(lSeed);
  // Gives 0 to aCount - 1; aCount must not be zero, hence the check for an empty list below.
  auto lAny = [&](int aCount) { return static_cast<int>(lRandom() % static_cast<unsigned>(aCount)); };
  int lNovas = 0;
  qint64 lPior = 0;
  for (int lPasso = 0; lPasso < 30; ++lPasso) {
    QStringList lStatements;
    QString lNome;
    const int lAcao = lReceitas.size() < 4 ? 0 : lAny(6);
    const int lReceita = lReceitas.isEmpty() ? 0 : lReceitas.at(lAny(static_cast<int>(lReceitas.size())));
    // A new category now and then, and back to the usual ones.
    const QString lCategoria = lAny(5) == 0 ? QStringLiteral("Nova %1").arg(lPasso) : lCategorias.at(lAny(4));
    switch (lAcao) {
      case 0: {
        lNome = QStringLiteral("save");
        TReceitaRow lRow{.Titulo = QStringLiteral("Nova receita %1").arg(++lNovas),
                         .Categoria = lCategoria,
                         .Responsavel = lPessoas.at(lAny(3))};
        lRow.Lines = {{lIngredientes.at(lAny(6)), 3.0}};
        // The save needs the new ID for the pool, so it writes through WriteReceita and does its
        // own wait; lStatements stays empty and the common wait after the switch is skipped.
        lReceitas << WriteReceita(BiaConnection, lRow);
        QElapsedTimer lClock;
        lClock.start();
        const QString lExpected = WholeLoad();
        ASSERT_TRUE(WaitUntil(
            [&] { return CatalogueText(oForm->Receita()) == lExpected && Shown() == Built(oForm->Receita()); }, 5000))
            << "step " << lPasso;
        lPior = std::max(lPior, lClock.elapsed());
        EXPECT_LT(lClock.elapsed(), kUmSegundo) << "step " << lPasso;
        break;
      }
      case 1:
        lNome = QStringLiteral("alter");
        lStatements << QStringLiteral("update Receita set Descricao = 'Alterada %1', Categoria = %2 where ID = %3")
                           .arg(lPasso)
                           .arg(TDBConfig::QuotedStr(lCategoria))
                           .arg(lReceita);
        break;
      case 2:
        lNome = QStringLiteral("lines");
        lStatements << TDBConfig::ClearReceitaLinhasSQL(lReceita)
                    << TDBConfig::SaveReceitaLinhaSQL(lIngredientes.at(lAny(6)), lReceita, QStringLiteral("7.25"));
        break;
      case 3:
        lNome = QStringLiteral("delete");
        lStatements << TDBConfig::DeleteReceitaLinhasSQL(lReceita) << TDBConfig::DeleteReceitaSQL(lReceita);
        // Later steps must not pick an ID that no longer exists.
        lReceitas.removeAll(lReceita);
        break;
      case 4:
        lNome = QStringLiteral("ingredient");
        // The number in the name and the ID are drawn separately and need not agree; the step
        // number keeps each new name distinct.
        lStatements << QStringLiteral("update Ingrediente set Nome = 'Ingrediente %1 %2' where ID = %3")
                           .arg(lAny(6))
                           .arg(lPasso)
                           .arg(lIngredientes.at(lAny(6)));
        break;
      default:
        lNome = QStringLiteral("person");
        lStatements << QStringLiteral("update Responsavel set Nome = 'Pessoa %1' where ID = %2")
                           .arg(lPasso)
                           .arg(lPessoas.at(lAny(3)));
        break;
    }
    SCOPED_TRACE(testing::Message() << "step " << lPasso << " " << qPrintable(lNome));
    if (!lStatements.isEmpty()) {
      const qint64 lTempo = CommitAndWait(lStatements);
      // A negative time means the deadline passed; the later checks would then look at an outdated
      // tree.
      ASSERT_GE(lTempo, 0) << "never shown";
      lPior = std::max(lPior, lTempo);
      EXPECT_LT(lTempo, kUmSegundo);
    }
    // Ana's view is hers: the recipe she chose stays selected, her closed category stays closed.
    ASSERT_NE(Node(lEscolhida), nullptr);
    EXPECT_TRUE(Node(lEscolhida)->isSelected());
    EXPECT_EQ(Tree()->currentItem(), Node(lEscolhida));
    EXPECT_EQ(Tree()->itemAt(0, 0), Node(lEscolhida)) << "the first node shown stays first";
    if (QTreeWidgetItem* lBebidas = Category(QStringLiteral("Bebidas"))) {
      EXPECT_FALSE(lBebidas->isExpanded());
    }
    if (QTreeWidgetItem* lDoces = Category(QStringLiteral("Doces")); lDoces && lDoces->childCount() > 0) {
      EXPECT_TRUE(lDoces->isExpanded());
    }
    // The sheet follows her recipe (its person or an ingredient may have been renamed).
    EXPECT_EQ(Control<QPlainTextEdit>(oForm, "edtReceita")->toPlainText(),
              oForm->Receita().ShowReceita(Node(lEscolhida)->text(0)).replace(QStringLiteral("\r\n"), "\n"));
  }
  RecordProperty("slowest_ms", static_cast<int>(lPior));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TLiveTest, AnotherProgramsSaveShowsWithoutACommandAndTheStatusBarSaysWhereTheBookIs) {
  const int lResp = AddResponsavel(QStringLiteral("Bia"));
  const QList<int> lLines = AddIngredientes(QStringLiteral("Farinha"), 2);
  ShowWindow();
  const QString lLivro = Control<QLabel>(oForm, "lblLivro")->toolTip();
  EXPECT_TRUE(lLivro.startsWith(QStringLiteral("Servidor localhost: "))) << qPrintable(lLivro);
  EXPECT_TRUE(lLivro.contains(DatabaseFile())) << qPrintable(lLivro);
  EXPECT_TRUE(lLivro.contains(QStringLiteral("usuário ") + Ana())) << qPrintable(lLivro);
  EXPECT_TRUE(lLivro.endsWith(QStringLiteral("0 receitas"))) << qPrintable(lLivro);

  QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
  // The child process logs in as Bia through these variables, while this process keeps Ana's
  // connection.
  lEnvironment.insert(QStringLiteral("ISC_USER"), Bia());
  lEnvironment.insert(QStringLiteral("ISC_PASSWORD"), Senha());
  TUserProcess lBia(UserArgs(QStringList{QStringLiteral("save"), QStringLiteral("Pão de Bia"), QString::number(lResp)} +
                             LineArgs(lLines)),
                    lEnvironment);
  ASSERT_TRUE(lBia.WaitForExit()) << qPrintable(lBia.Output());
  ASSERT_TRUE(lBia.HasLine(QStringLiteral("RESULT save true"))) << qPrintable(lBia.Output());
  QElapsedTimer lClock;
  lClock.start();
  // The leading 1 is the depth from Shown(), a recipe under its category, not a count.
  ASSERT_TRUE(WaitUntil([&] { return Shown().contains(QStringLiteral("1 Pão de Bia")); }, 5000));
  EXPECT_LT(lClock.elapsed(), kUmSegundo);
  EXPECT_TRUE(Control<QLabel>(oForm, "lblLivro")->text().endsWith(QStringLiteral("1 receita")));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TLiveTest, ARecipeOpenInTheEditorIsNotTouchedWhileTheTreeFollowsTheOther) {
  const int lResp = AddResponsavel(QStringLiteral("Ana"));
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  TReceitaRow lRow{.Titulo = QStringLiteral("Bolo"), .Categoria = QStringLiteral("Doces"), .Responsavel = lResp};
  lRow.Lines = {{lOvo, 2.0}};
  const int lID = AddReceita(lRow);
  ShowWindow();
  QString lTituloNoEditor;
  bool lArvoreSeguiu = false;
  TModalDriver lDriver;
  // Registered before the editor opens, because Alterar returns only once the form is closed; the
  // handler runs while the form is up.
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    BiaConnection.ExecuteDirect(QStringLiteral("update Receita set Descricao = 'Bolo de Bia' where ID = %1").arg(lID));
    lArvoreSeguiu = WaitUntil([&] { return Node(lID) && Node(lID)->text(0) == QStringLiteral("Bolo de Bia"); }, 5000);
    // Read after the tree has followed and before Cancel closes the form, so it shows what the
    // editor held once the change had arrived.
    lTituloNoEditor = Control<QLineEdit>(aForm, "edtTitulo")->text();
    ClickButton(aForm, QStringLiteral("btnCancelar"));
  });
  {
    TfrmReceita lEditor;
    lEditor.Alterar(oForm->Receita().ListReceitas().Items(0));
  }
  // Fails if the editor never appeared and the handler did not run.
  EXPECT_TRUE(lDriver.AllDone());
  EXPECT_EQ(lDriver.Failures(), QStringList());
  EXPECT_TRUE(lArvoreSeguiu) << "the tree follows the other behind the editor";
  EXPECT_EQ(lTituloNoEditor, QStringLiteral("Bolo")) << "the editor keeps what it opened";
}

}  // namespace
