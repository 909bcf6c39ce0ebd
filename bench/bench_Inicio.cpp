// The program's own start path on a generated book: the main window, the data module and its
// connection, the first load and the tree, until the event loop runs; beside it, in the same run,
// the bare fetch of the joined query of the same book. Also the time from a click on a recipe to
// its sheet, from "Excluir Receita" to the tree and catalogue showing the book again, and the peak
// resident memory of the process during the start (the benchmark's own book connection included).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>

#include "BenchBook.h"
#include "ui/main/FMain.h"
#include "platform/Forms.h"
#include "app/Startup.h"
#include "data/uDBConfiguration.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point aFrom, TClock::time_point aTo) {
  return std::chrono::duration<double>(aTo - aFrom).count();
}

void BM_Inicio(benchmark::State& aState) {
  const int lRecipes = static_cast<int>(aState.range(0));
  TBenchBook& lBook = TBenchBook::Get(lRecipes * TBenchBook::kLinesPerRecipe);
  const QString lQuery = TDBConfig::CarregaReceitasSQL();
  auto* lApplication = static_cast<TApplication*>(QCoreApplication::instance());

  std::vector<double> lFetch, lInicio, lSheet, lDelete, lPeak;
  int lNodes = 0;
  for (auto _ : aState) {
    lBook.Bind();
    const auto t0 = TClock::now();
    int lRows = 0;
    lBook.Connection().Stream(lQuery, [&](const TCursorRow&) { ++lRows; });
    benchmark::DoNotOptimize(lRows);
    lFetch.push_back(Seconds(t0, TClock::now()));

    ResetPeakMemory();
    TClock::time_point lStarted, lShown;
    // The first turn of the event loop: the window is up with the whole book in its tree. Then a
    // click on the last recipe, and the end of the program.
    QTimer::singleShot(0, [&] {
      lShown = TClock::now();
      lPeak.push_back(PeakResidentMiB());
      auto* lTree = frmMain->findChild<QTreeWidget*>(QStringLiteral("trvReceita"));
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
      lDelete.push_back(Seconds(d0, TClock::now()));
      QCoreApplication::quit();
    });
    lStarted = TClock::now();
    RunMexolar(*lApplication);
    lInicio.push_back(Seconds(lStarted, lShown));
    aState.SetIterationTime(Seconds(lStarted, lShown));
  }
  // Each iteration deleted one recipe.
  if (lNodes > lRecipes + TBenchBook::kCategories || lNodes < lRecipes + TBenchBook::kCategories - 10)
    aState.SkipWithError("the tree does not hold the whole book");
  lBook.Bind();
  aState.counters["recipes"] = lRecipes;
  aState.counters["start_ms"] = Median(lInicio) * 1e3;
  aState.counters["fetch_ms"] = Median(lFetch) * 1e3;
  aState.counters["start/fetch"] = Median(lInicio) / Median(lFetch);
  aState.counters["select_ms"] = Median(lSheet) * 1e3;
  aState.counters["delete_reload_ms"] = Median(lDelete) * 1e3;
  aState.counters["peak_MiB"] = Median(lPeak);
}

BENCHMARK(BM_Inicio)->Arg(10000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inicio)->Arg(250000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
