// SPDX-License-Identifier: GPL-3.0-or-later
// Rebuilding the main window's tree: CarregaArvore + ExpandeArvore on books of 1,000 to 50,000
// recipes in 50 categories, beside the toolkit's floor, the bare insertion of the same nodes into
// a QTreeWidget, and beside the walk over every node for every recipe that the lookup replaces.
// The first lookup by title after a change (the sheet of the next node clicked, "Excluir
// Receita"), which rebuilds the list's indexes, beside one walk over every title.
// Bringing it up to date after one recipe left the catalogue or came back (AtualizaArvore, until
// painted) on books up to 250,000, beside its floor: one node taken from or put back into a bare
// tree of the same shape, painted.
#include "ui/main/FMain.h"

#include "BenchBook.h"
#include "platform/Dialogs.h"
#include "catalogue/uReceita.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCategorias = 50;

QString Categoria(int aReceita) { return QStringLiteral("Categoria %1").arg(aReceita % kCategorias); }
QString Titulo(int aReceita) { return QStringLiteral("Receita número %1").arg(aReceita); }

void FillBook(TReceitaMain& aBook, int aCount) {
  aBook.Clear();
  for (int i = 0; i < aCount; ++i) {
    auto lReceita = std::make_unique<TReceita>();
    lReceita->SetID(i + 1);
    lReceita->SetTitulo(Titulo(i));
    lReceita->SetCategoria(Categoria(i));
    aBook.ListReceitas().Add(std::move(lReceita));
  }
}

// A shown tree of the main window's size, as the floors use.
struct TBareTree {
  TBareTree() {
    Tree.setHeaderHidden(true);
    Tree.setUniformRowHeights(true);
    Tree.setIndentation(19);
    Tree.resize(229, 589);
    Tree.show();
  }
  QTreeWidget Tree;
};

void BM_CarregaArvore(benchmark::State& aState) {
  const int lCount = static_cast<int>(aState.range(0));
  // No database here: the window's first load fails, and its box must not wait for a click.
  const TMessageHandler lOld = SetMessageHandler([](const TMessageBoxRequest&) {});
  TfrmMain lForm;
  lForm.show();
  FillBook(lForm.Receita(), lCount);
  for (auto _ : aState) {
    lForm.CarregaArvore();
    lForm.ExpandeArvore();
  }
  SetMessageHandler(lOld);
  aState.SetComplexityN(lCount);
  aState.counters["ns/recipe"] = benchmark::Counter(
      static_cast<double>(lCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor: the same nodes, with the catalogue's own texts and parents known beforehand, built
// apart and inserted at once, then expanded: what any rebuild of this tree costs in the toolkit.
void BM_Floor(benchmark::State& aState, bool aExpand) {
  const int lCount = static_cast<int>(aState.range(0));
  TBareTree lBare;
  TReceitaMain lBook;
  FillBook(lBook, lCount);
  std::vector<int> lParentOf;
  for (int i = 0; i < lCount; ++i) lParentOf.push_back(i % kCategorias);
  for (auto _ : aState) {
    lBare.Tree.clear();
    QList<QTreeWidgetItem*> lTop(kCategorias, nullptr);
    QList<QTreeWidgetItem*> lOrder;
    int i = 0;
    for (const auto& lReceita : lBook.ListReceitas()) {
      QTreeWidgetItem*& lParent = lTop[lParentOf[static_cast<size_t>(i++)]];
      if (!lParent) {
        lParent = new QTreeWidgetItem(QStringList{lReceita->Categoria()});
        lOrder << lParent;
      }
      lParent->addChild(new QTreeWidgetItem(QStringList{lReceita->Titulo()}));
    }
    lBare.Tree.addTopLevelItems(lOrder);
    if (aExpand) lBare.Tree.expandAll();
  }
  aState.SetComplexityN(lCount);
  aState.counters["ns/recipe"] = benchmark::Counter(
      static_cast<double>(lCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FloorInsertAndExpand(benchmark::State& aState) { BM_Floor(aState, true); }
void BM_FloorInsertOnly(benchmark::State& aState) { BM_Floor(aState, false); }

// What the fast lookup replaces: every category looked up by walking all nodes in pre-order.
void BM_WalkEveryNode(benchmark::State& aState) {
  const int lCount = static_cast<int>(aState.range(0));
  TBareTree lBare;
  for (auto _ : aState) {
    lBare.Tree.clear();
    for (int i = 0; i < lCount; ++i) {
      const QString lCategoria = Categoria(i);
      QTreeWidgetItem* lParent = nullptr;
      for (QTreeWidgetItemIterator it(&lBare.Tree); *it; ++it)
        if ((*it)->text(0) == lCategoria) {
          lParent = *it;
          break;
        }
      if (!lParent) lParent = new QTreeWidgetItem(&lBare.Tree, QStringList{lCategoria});
      new QTreeWidgetItem(lParent, QStringList{Titulo(i)});
    }
    lBare.Tree.expandAll();
  }
  aState.SetComplexityN(lCount);
}

// Odd iterations take a recipe of the last category out of the catalogue, even ones put it back.
void BM_AtualizaArvore(benchmark::State& aState) {
  const int lCount = static_cast<int>(aState.range(0));
  const TMessageHandler lOld = SetMessageHandler([](const TMessageBoxRequest&) {});
  TfrmMain lForm;
  lForm.show();
  FillBook(lForm.Receita(), lCount);
  lForm.CarregaArvore();
  lForm.ExpandeArvore();
  auto* lTree = lForm.findChild<QTreeWidget*>(QStringLiteral("trvReceita"));
  Pinta(lTree);
  const int lID = lCount - 1;  // the last category's, near the end of the book
  bool lOut = false;
  for (auto _ : aState) {
    TReceitaList& lList = lForm.Receita().ListReceitas();
    std::vector<std::unique_ptr<TReceita>> lBack;
    if (lOut) {
      lBack.push_back(std::make_unique<TReceita>());
      lBack.back()->SetID(lID);
      lBack.back()->SetTitulo(Titulo(lID - 1));
      lBack.back()->SetCategoria(Categoria(lID - 1));
    }
    lList.Substitui({lID}, std::move(lBack));
    lOut = !lOut;
    lForm.AtualizaArvore();
    Pinta(lTree);
  }
  SetMessageHandler(lOld);
}

// The floor: the same change to a bare tree of the same shape, each category opened.
void BM_FloorTakeOne(benchmark::State& aState) {
  const int lCount = static_cast<int>(aState.range(0));
  TBareTree lBare;
  QList<QTreeWidgetItem*> lTop;
  for (int c = 0; c < kCategorias; ++c) lTop << new QTreeWidgetItem(QStringList{Categoria(c)});
  for (int i = 0; i < lCount; ++i) lTop[i % kCategorias]->addChild(new QTreeWidgetItem(QStringList{Titulo(i)}));
  lBare.Tree.addTopLevelItems(lTop);
  for (QTreeWidgetItem* lItem : lTop) lItem->setExpanded(true);
  Pinta(&lBare.Tree);
  QTreeWidgetItem* lLast = lTop.back();
  QTreeWidgetItem* lTaken = nullptr;
  for (auto _ : aState) {
    if (lTaken) {
      lLast->addChild(lTaken);
      lTaken = nullptr;
    } else {
      lTaken = lLast->takeChild(lLast->childCount() - 1);
    }
    Pinta(&lBare.Tree);
  }
  delete lTaken;
}

// The tree's rule alone, the nodes without a widget, and the plan of a change against them.
void BM_BuildNodes(benchmark::State& aState) {
  const int lCount = static_cast<int>(aState.range(0));
  TReceitaMain lBook;
  FillBook(lBook, lCount);
  for (auto _ : aState) {
    TRecipeTree lTree;
    lTree.Build(lBook);
    benchmark::DoNotOptimize(lTree.Nodes().data());
  }
}

void BM_PrimeiraBuscaAposMudanca(benchmark::State& aState) {
  TReceitaMain lBook;
  FillBook(lBook, static_cast<int>(aState.range(0)));
  for (auto _ : aState) {
    aState.PauseTiming();
    lBook.ListReceitas().Substitui({5}, {});
    aState.ResumeTiming();
    benchmark::DoNotOptimize(lBook.IndexOfReceitaByTit(QStringLiteral("nenhuma")));
  }
}

void BM_FloorUmaVarredura(benchmark::State& aState) {
  TReceitaMain lBook;
  FillBook(lBook, static_cast<int>(aState.range(0)));
  const QString lNenhuma = QStringLiteral("nenhuma");
  for (auto _ : aState) {
    int lAt = -1;
    for (int i = 0; i < lBook.ListReceitas().Count() && lAt < 0; ++i)
      if (lBook.ListReceitas().Items(i)->Titulo() == lNenhuma) lAt = i;
    benchmark::DoNotOptimize(lAt);
  }
}

BENCHMARK(BM_PrimeiraBuscaAposMudanca)->Arg(10000)->Arg(250000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorUmaVarredura)->Arg(10000)->Arg(250000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildNodes)->Arg(10000)->Arg(250000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtualizaArvore)->Arg(10000)->Arg(250000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorTakeOne)->Arg(10000)->Arg(250000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarregaArvore)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FloorInsertAndExpand)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FloorInsertOnly)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_WalkEveryNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
