// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tree after a change: brought up to date in place, it must be the tree a
// rebuild of the same catalogue gives, node for node, and leave the user seeing what a rebuild leaves.
#include "ui/main/FMain.h"
#include "CatalogueText.h"
#include "Controls.h"
#include "DatabaseFixture.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// Every field the tree and the sheet read.
void CopyCatalogue(const TReceitaMain& aFrom, TReceitaMain& aTo) {
  aTo.Clear();
  for (const auto& lFrom : aFrom.ListReceitas()) {
    auto lReceita = std::make_unique<TReceita>();
    lReceita->SetID(lFrom->ID());
    lReceita->SetTitulo(lFrom->Titulo());
    lReceita->SetDtCadastro(lFrom->DtCadastro());
    lReceita->SetResponsavel(lFrom->Responsavel());
    lReceita->SetRendimeneto(lFrom->Rendimeneto());
    lReceita->SetCategoria(lFrom->Categoria());
    lReceita->SetPreparo(lFrom->Preparo());
    lReceita->SetObs(lFrom->Obs());
    for (const auto& lLinha : lFrom->LstIngrediente()) {
      auto lCopia = std::make_unique<TIngrediente>();
      lCopia->SetID(lLinha->ID());
      lCopia->SetQuantidade(lLinha->Quantidade());
      lCopia->SetUnidade(lLinha->Unidade());
      lCopia->SetDescricao(lLinha->Descricao());
      lReceita->LstIngrediente().Add(std::move(lCopia));
    }
    aTo.ListReceitas().Add(std::move(lReceita));
  }
}

int Depth(const QTreeWidgetItem* aItem) {
  int lDepth = 0;
  for (const QTreeWidgetItem* p = aItem->parent(); p; p = p->parent()) ++lDepth;
  return lDepth;
}

// Every node in pre-order: its level, text, recipe data, whether it is open and whether the view
// is told it is a leaf (a node so marked shows no children even when it has them).
QStringList Nodes(QTreeWidget* aTree) {
  QStringList lNodes;
  for (QTreeWidgetItemIterator it(aTree); *it; ++it)
    lNodes << QStringLiteral("%1|%2|%3|%4|%5")
                  .arg(Depth(*it))
                  .arg((*it)->text(0))
                  .arg((*it)->data(0, Qt::UserRole).toString())
                  .arg((*it)->isExpanded() ? QStringLiteral("open") : QStringLiteral("closed"))
                  .arg((*it)->flags() & Qt::ItemNeverHasChildren ? QStringLiteral("leaf") : QString());
  return lNodes;
}

QList<QTreeWidgetItem*> Items(QTreeWidget* aTree) {
  QList<QTreeWidgetItem*> lItems;
  for (QTreeWidgetItemIterator it(aTree); *it; ++it) lItems << *it;
  return lItems;
}

class TArvoreTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    oResponsavel = AddResponsavel(QStringLiteral("Diz Vevar"));
    oIngrediente = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  }
  void TearDown() override {
    delete oForm;
    delete oFresh;
    TDatabaseFixture::TearDown();
  }

  void Open() {
    oForm = new TfrmMain();
    oForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(oForm));
    // Never shown: its catalogue is a copy, and it never reads the book.
    oFresh = new TfrmMain();
  }

  int Store(const QString& aTitulo, const QString& aCategoria) {
    return AddReceita({aTitulo,
                       aCategoria,
                       oResponsavel,
                       4,
                       QStringLiteral("Misture %1.").arg(aTitulo),
                       QString(),
                       {{oIngrediente, 2}}});
  }
  QList<int> StoredIDs() {
    QList<int> lIDs;
    for (const auto& lRow : Rows(QStringLiteral("select ID from Receita order by ID"))) lIDs << lRow[0].toInt();
    return lIDs;
  }

  QTreeWidget* Tree(TfrmMain* aForm) { return Control<QTreeWidget>(aForm, "trvReceita"); }
  QString Sheet(TfrmMain* aForm) { return Control<QPlainTextEdit>(aForm, "edtReceita")->toPlainText(); }

  // The window's tree beside a rebuild of the same catalogue in a fresh window: the same nodes,
  // texts, data and opened nodes, and the same sheet on selecting each node.
  void ExpectTheTreeOfARebuild() {
    CopyCatalogue(oForm->Receita(), oFresh->Receita());
    oFresh->CarregaArvore();
    oFresh->ExpandeArvore();
    const QStringList lNodes = Nodes(Tree(oForm));
    ASSERT_EQ(lNodes, Nodes(Tree(oFresh))) << lNodes.join(QLatin1Char('\n')).toStdString();
    const QList<QTreeWidgetItem*> lItems = Items(Tree(oForm));
    const QList<QTreeWidgetItem*> lFreshItems = Items(Tree(oFresh));
    for (const QTreeWidgetItem* lItem : lItems)
      ASSERT_EQ(bool(lItem->flags() & Qt::ItemNeverHasChildren), lItem->childCount() == 0)
          << lItem->text(0).toStdString();
    for (qsizetype i = 0; i < lItems.size(); ++i) {
      Tree(oForm)->setCurrentItem(lItems[i]);
      Tree(oFresh)->setCurrentItem(lFreshItems[i]);
      ASSERT_EQ(Sheet(oForm), Sheet(oFresh)) << lItems[i]->text(0).toStdString();
    }
  }

  TfrmMain* oForm = nullptr;
  TfrmMain* oFresh = nullptr;
  int oResponsavel = 0;
  int oIngrediente = 0;
};

// Random saves, rewrites, deletions and renames over few texts, so that titles equal categories,
// categories are shared and emptied and recipes move between them: after every Reload the tree is
// the rebuild's, nothing is selected or current, and the sheet keeps its text, as after a rebuild.
TEST_F(TArvoreTest, AnUpdatedTreeEqualsARebuildAfterEveryChange) {
  const QStringList lTextos = {QStringLiteral("Bolos"), QStringLiteral("Doces"),  QStringLiteral("bolos"),
                               QStringLiteral("Pudim"), QStringLiteral("Tortas"), QStringLiteral("A")};
  Open();
  for (const quint32 lSeed : {21u, 22u, 23u, 24u}) {
    SCOPED_TRACE(lSeed);
    QRandomGenerator lRandom(lSeed);
    auto lTexto = [&] { return lTextos[lRandom.bounded(lTextos.size())]; };
    // A new book each round: the window's tree holds the last round's.
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    for (int i = 0; i < 30; ++i) Store(lTexto(), lTexto());
    oForm->Reload();
    ASSERT_NO_FATAL_FAILURE(ExpectTheTreeOfARebuild());
    for (int lPasso = 0; lPasso < 40; ++lPasso) {
      const QList<int> lIDs = StoredIDs();
      const int lReceita = lIDs.isEmpty() ? 0 : lIDs[lRandom.bounded(lIDs.size())];
      QString lPassoTexto;
      switch (lIDs.isEmpty() ? 0 : lRandom.bounded(7)) {
        case 0:
          lPassoTexto = QStringLiteral("save");
          Store(lTexto(), lTexto());
          break;
        case 1:
          lPassoTexto = QStringLiteral("rewrite");
          Exec(QStringLiteral("update Receita set Descricao = '%1', Categoria = '%2', Obs = 'passo %3' where ID = %4")
                   .arg(lTexto(), lTexto())
                   .arg(lPasso)
                   .arg(lReceita));
          break;
        case 2:
          lPassoTexto = QStringLiteral("delete");
          Exec(QStringLiteral("delete from ReceitaFinal where RECEITA_ID = %1").arg(lReceita));
          Exec(QStringLiteral("delete from Receita where ID = %1").arg(lReceita));
          break;
        case 3:
          lPassoTexto = QStringLiteral("category renamed");
          Exec(QStringLiteral("update Receita set Categoria = '%1' where Categoria = '%2'").arg(lTexto(), lTexto()));
          break;
        case 4:
          lPassoTexto = QStringLiteral("title renamed");
          Exec(QStringLiteral("update Receita set Descricao = '%1' where ID = %2").arg(lTexto()).arg(lReceita));
          break;
        case 5: {
          lPassoTexto = QStringLiteral("category emptied");
          const QString lCategoria = lTexto();
          Exec(QStringLiteral(
                   "delete from ReceitaFinal where RECEITA_ID in (select ID from Receita where Categoria = '%1')")
                   .arg(lCategoria));
          Exec(QStringLiteral("delete from Receita where Categoria = '%1'").arg(lCategoria));
          break;
        }
        default:
          lPassoTexto = QStringLiteral("a new category");
          Store(lTexto(), QStringLiteral("Nova %1").arg(lPasso));
          break;
      }
      SCOPED_TRACE(QStringLiteral("step %1: %2").arg(lPasso).arg(lPassoTexto).toStdString());
      // The user closed a node since: the rebuild opens it again.
      const QList<QTreeWidgetItem*> lItems = Items(Tree(oForm));
      if (!lItems.isEmpty() && lRandom.bounded(3) == 0) lItems[lRandom.bounded(lItems.size())]->setExpanded(false);
      const QString lSheet = Sheet(oForm);
      oForm->Reload();
      EXPECT_TRUE(Tree(oForm)->selectedItems().isEmpty());
      EXPECT_EQ(Tree(oForm)->currentItem(), nullptr);
      EXPECT_EQ(Sheet(oForm), lSheet);
      ASSERT_EQ(CatalogueText(oForm->Receita()), JoinedCatalogueText(Connection));
      ASSERT_NO_FATAL_FAILURE(ExpectTheTreeOfARebuild());
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.value(0).Text.toStdString();
  }
}

}  // namespace

namespace {

// A node's text changed by hand (not by the tree's own loading) is shown and told to the view
// like any item's, and the next Reload rebuilds the tree as the book has it.
TEST_F(TArvoreTest, ANodeChangedByHandIsShownAndTheNextReloadRebuilds) {
  Store(QStringLiteral("Bolo"), QStringLiteral("Doces"));
  const int lPudim = Store(QStringLiteral("Pudim"), QStringLiteral("Doces"));
  Open();
  QTreeWidgetItem* lItem = Tree(oForm)->topLevelItem(0)->child(1);
  ASSERT_EQ(lItem->text(0), QStringLiteral("Pudim"));
  EXPECT_EQ(lItem->data(0, Qt::UserRole).toInt(), lPudim);
  EXPECT_EQ(Tree(oForm)->topLevelItem(0)->data(0, Qt::UserRole).toInt(), -1);
  int lChanged = 0;
  QObject::connect(Tree(oForm)->model(), &QAbstractItemModel::dataChanged, [&] { ++lChanged; });
  lItem->setText(0, QStringLiteral("Quindim"));
  EXPECT_EQ(lChanged, 1);
  EXPECT_EQ(Tree(oForm)->model()->index(1, 0, Tree(oForm)->model()->index(0, 0)).data().toString(),
            QStringLiteral("Quindim"));
  lItem->setData(0, Qt::ToolTipRole, QStringLiteral("dica"));
  EXPECT_EQ(lItem->toolTip(0), QStringLiteral("dica"));
  EXPECT_EQ(lItem->text(0), QStringLiteral("Quindim"));
  oForm->Reload();
  EXPECT_EQ(Tree(oForm)->topLevelItem(0)->child(1)->text(0), QStringLiteral("Pudim"));
  ExpectTheTreeOfARebuild();
}

}  // namespace
