// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start path on a generated book: the main window, the data module and its
// connection, the first load and the tree, until the tree can be painted; beside it, in the same
// run, the bare fetch of the joined query of the same book. Also the time from a click on a recipe
// to its sheet; from "Excluir Receita", from a new recipe saved and from one recipe rewritten to
// the tree and catalogue showing the book again, painted, beside the floor of any change to the
// tree: one node taken from a bare tree of the same shape, painted; the peak resident memory of
// the process during the start (the benchmark's own book connection included), for a start that
// reads the book and one from the copy, and up to the end (the sheet, the deletion and the saves); every other start
// from the copy of the catalogue the program keeps at its end, and the time that end takes: until
// the window is gone (beside its floor, the bare tree's window hidden) and until the process is
// done with the book and the copy.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>

#include "BenchBook.h"
#include "ui/main/FMain.h"
#include "platform/Forms.h"
#include "app/Startup.h"
#include "data/CacheCatalogo.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

namespace {

using TClock = std::chrono::steady_clock;

// One ingredient line, as the recipe editor's list gives it.
class TUmaLinha : public IIngredienteRows {
public:
  explicit TUmaLinha(int aIngrediente) : oIngrediente(aIngrediente) {}
  int RowCount() const override { return 1; }
  QString Caption(int) const override { return QStringLiteral("2"); }
  QString SubItem(int, int aIndex) const override {
    return aIndex == 2 ? QString::number(oIngrediente) : QStringLiteral("xícara");
  }

private:
  int oIngrediente;
};

int Primeiro(TSQLConnection& aConnection, const QString& aTabela) {
  int lID = 0;
  aConnection.Stream(QStringLiteral("select min(ID) from %1").arg(aTabela),
                     [&](const TCursorRow& aRow) { lID = aRow.AsInteger(0); });
  return lID;
}

// A bare tree of the book's shape, each category opened, at the main window's size: its items made
// in the order the view walks them and its leaves marked so, the least a layout of it can cost.
struct TArvoreNua {
  explicit TArvoreNua(int aRecipes) {
    Tree.setHeaderHidden(true);
    Tree.setUniformRowHeights(true);
    Tree.resize(229, 589);
    QList<QTreeWidgetItem*> lTop;
    for (int c = 0; c < TBenchBook::kCategories; ++c) {
      lTop << new QTreeWidgetItem(QStringList{QStringLiteral("Categoria %1").arg(c)});
      for (int i = c; i < aRecipes; i += TBenchBook::kCategories) {
        auto* lItem = new QTreeWidgetItem(QStringList{QStringLiteral("Receita de avó nº %1").arg(i)});
        lItem->setFlags(lItem->flags() | Qt::ItemNeverHasChildren);
        lTop.back()->addChild(lItem);
      }
    }
    Tree.addTopLevelItems(lTop);
    for (QTreeWidgetItem* lItem : lTop) lItem->setExpanded(true);
    Tree.show();
    Pinta(&Tree);
  }
  QTreeWidget Tree;
};

// The moment the main window hides.
class THideClock : public QObject {
public:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Hide && aWatched == frmMain) Hidden = TClock::now();
    return false;
  }
  TClock::time_point Hidden;
};

double Seconds(TClock::time_point aFrom, TClock::time_point aTo) {
  return std::chrono::duration<double>(aTo - aFrom).count();
}

void BM_Inicio(benchmark::State& aState) {
  const int lRecipes = static_cast<int>(aState.range(0));
  TBenchBook& lBook = TBenchBook::Get(lRecipes * TBenchBook::kLinesPerRecipe);
  const QString lQuery = TDBConfig::CarregaReceitasSQL();
  auto* lApplication = static_cast<TApplication*>(QCoreApplication::instance());

  const int lResponsavel = Primeiro(lBook.Connection(), QStringLiteral("Responsavel"));
  const TUmaLinha lLinha(Primeiro(lBook.Connection(), QStringLiteral("Ingrediente")));
  std::vector<double> lPeakInteira, lPeakCopia, lPeakSessao;
  std::vector<double> lFetch, lInicio, lInicioCopia, lFim, lSumida, lSumidaNua, lSheet, lDelete, lSave, lRewrite,
      lFloor, lPeak;
  // Every other start finds the copy of the catalogue the program kept at its last end; the others
  // read the whole book. Nothing may touch the book's file between an end and a start from the copy.
  const QString lCopia = TCacheCatalogo::ArquivoPara(TDBConfig::DatabasePathFor(lBook.ProgramFile()));
  int lIteracao = 0;
  {
    TArvoreNua lNua(lRecipes);
    for (int i = 0; i < 5; ++i) {
      QTreeWidgetItem* lCategoria = lNua.Tree.topLevelItem(lNua.Tree.topLevelItemCount() - 1);
      const auto f0 = TClock::now();
      QTreeWidgetItem* lTaken = lCategoria->takeChild(lCategoria->childCount() - 1);
      Pinta(&lNua.Tree);
      lFloor.push_back(Seconds(f0, TClock::now()));
      lCategoria->addChild(lTaken);
      Pinta(&lNua.Tree);
    }
    for (int i = 0; i < 5; ++i) {
      const auto h0 = TClock::now();
      lNua.Tree.hide();
      lSumidaNua.push_back(Seconds(h0, TClock::now()));
      lNua.Tree.show();
      Pinta(&lNua.Tree);
    }
  }
  int lNodes = 0;
  for (auto _ : aState) {
    const bool lDaCopia = lIteracao++ % 2 == 1;
    lBook.Bind();
    if (!lDaCopia) {
      QFile::remove(lCopia);
      const auto t0 = TClock::now();
      int lRows = 0;
      lBook.Connection().Stream(lQuery, [&](const TCursorRow&) { ++lRows; });
      benchmark::DoNotOptimize(lRows);
      lFetch.push_back(Seconds(t0, TClock::now()));
    }

    ResetPeakMemory();
    TClock::time_point lStarted, lShown, lQuit;
    THideClock lHideClock;
    // The first turn of the event loop: the window is up with the whole book in its tree. Then a
    // click on the last recipe, and the end of the program.
    QTimer::singleShot(0, [&] {
      auto* lTree = frmMain->findChild<QTreeWidget*>(QStringLiteral("trvReceita"));
      Pinta(lTree);
      lShown = TClock::now();
      lPeak.push_back(PeakResidentMiB());
      QTreeWidgetItem* lCategory = lTree->topLevelItem(lTree->topLevelItemCount() - 1);
      lNodes = lTree->topLevelItemCount();
      for (int i = 0; i < lTree->topLevelItemCount(); ++i) lNodes += lTree->topLevelItem(i)->childCount();
      const auto s0 = TClock::now();
      lTree->setCurrentItem(lCategory->child(lCategory->childCount() - 1));
      benchmark::DoNotOptimize(frmMain->findChild<QPlainTextEdit*>(QStringLiteral("edtReceita"))->toPlainText());
      lSheet.push_back(Seconds(s0, TClock::now()));
      // "Excluir Receita" on the selected recipe: the deletion, then the tree and the catalogue
      // brought up to date.
      const auto d0 = TClock::now();
      frmMain->findChild<QAction*>(QStringLiteral("actExcluirReceita"))->trigger();
      Pinta(lTree);
      lDelete.push_back(Seconds(d0, TClock::now()));
      // A new recipe in a category half the way down, as the recipe editor saves it, then the Reload.
      const auto n0 = TClock::now();
      TDBConfig::GetInstance()->SaveReceita(lLinha, QStringLiteral("Receita nova"), QStringLiteral("4"),
                                            QString::number(lResponsavel), QStringLiteral("Categoria 25"),
                                            QStringLiteral("Misture."), QString());
      frmMain->Reload();
      Pinta(lTree);
      lSave.push_back(Seconds(n0, TClock::now()));
      // One recipe in the middle of the book rewritten under a new title.
      const TReceita* lMeio = frmMain->Receita().ListReceitas().Items(frmMain->Receita().ListReceitas().Count() / 2);
      const int lMeioID = lMeio->ID();
      const QString lCategoriaMeio = lMeio->Categoria();
      const auto r0 = TClock::now();
      TDBConfig::GetInstance()->UpdateReceita(lLinha, QStringLiteral("Receita reescrita %1").arg(lMeioID),
                                              QStringLiteral("6"), QString::number(lResponsavel), lCategoriaMeio,
                                              QStringLiteral("Misture bem."), QString(), lMeioID);
      frmMain->Reload();
      Pinta(lTree);
      lRewrite.push_back(Seconds(r0, TClock::now()));
      // The peak of the start, the sheet, the deletion and the two saves, before the end.
      lPeakSessao.push_back(PeakResidentMiB());
      frmMain->installEventFilter(&lHideClock);
      lQuit = TClock::now();
      QCoreApplication::quit();
    });
    lStarted = TClock::now();
    RunMexolar(*lApplication);
    lFim.push_back(Seconds(lQuit, TClock::now()));
    lSumida.push_back(Seconds(lQuit, lHideClock.Hidden));
    // The day's automatic copy, made after the end on a thread of its own, is timed in
    // bench_copia_seguranca; here it must not run into the next start.
    WaitForEndCopy();
    (lDaCopia ? lInicioCopia : lInicio).push_back(Seconds(lStarted, lShown));
    (lDaCopia ? lPeakCopia : lPeakInteira).push_back(lPeak.back());
    aState.SetIterationTime(Seconds(lStarted, lShown));
  }
  // Each iteration deleted one recipe and saved one.
  if (lNodes > lRecipes + TBenchBook::kCategories || lNodes < lRecipes + TBenchBook::kCategories - 10)
    aState.SkipWithError("the tree does not hold the whole book");
  lBook.Bind();
  aState.counters["recipes"] = lRecipes;
  aState.counters["start_ms"] = Median(lInicio) * 1e3;
  aState.counters["start_from_copy_ms"] = Median(lInicioCopia) * 1e3;
  aState.counters["end_ms"] = Median(lFim) * 1e3;
  aState.counters["window_gone_ms"] = Median(lSumida) * 1e3;
  aState.counters["hide_floor_ms"] = Median(lSumidaNua) * 1e3;
  aState.counters["fetch_ms"] = Median(lFetch) * 1e3;
  aState.counters["start/fetch"] = Median(lInicio) / Median(lFetch);
  aState.counters["select_ms"] = Median(lSheet) * 1e3;
  aState.counters["delete_reload_ms"] = Median(lDelete) * 1e3;
  aState.counters["save_reload_ms"] = Median(lSave) * 1e3;
  aState.counters["rewrite_reload_ms"] = Median(lRewrite) * 1e3;
  aState.counters["floor_ms"] = Median(lFloor) * 1e3;
  aState.counters["delete/floor"] = Median(lDelete) / Median(lFloor);
  aState.counters["peak_MiB"] = Median(lPeak);
  aState.counters["peak_start_MiB"] = Median(lPeakInteira);
  aState.counters["peak_start_from_copy_MiB"] = Median(lPeakCopia);
  aState.counters["peak_session_MiB"] = Median(lPeakSessao);
}

BENCHMARK(BM_Inicio)->Arg(10000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inicio)->Arg(250000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
