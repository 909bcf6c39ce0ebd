// SPDX-License-Identifier: GPL-3.0-or-later
// Where the bytes of a big book go: the heap the catalogue holds once loaded from the book, and of
// it its texts (title, preparation, notes) and its lines, each measured by giving them up (the
// lines' blocks, which are kept, by their size); the heap
// of the tree's nodes and of the main window's items; of the search's folded texts; the peak
// above the start of the load, the catalogue copy's writing and its reading. Heap in use as the C
// library counts it (mallinfo2), in MiB, beside the resident peak of the whole process.
#include "ui/main/FMain.h"

#include "BenchBook.h"
#include "catalogue/BuscaReceitas.h"
#include "catalogue/RecipeTree.h"
#include "catalogue/uReceita.h"
#include "data/CacheCatalogo.h"
#include "data/uDBConfiguration.h"
#include "platform/Dialogs.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

double HeapMiB() {
  const struct mallinfo2 lInfo = mallinfo2();
  return static_cast<double>(lInfo.uordblks + lInfo.hblkhd) / (1024.0 * 1024.0);
}

void BM_Memory(benchmark::State& aState) {
  const int lRecipes = static_cast<int>(aState.range(0));
  TBenchBook& lBook = TBenchBook::Get(lRecipes * TBenchBook::kLinesPerRecipe);
  const TMessageHandler lOld = SetMessageHandler([](const TMessageBoxRequest&) {});
  for (auto _ : aState) {
    malloc_trim(0);
    ResetPeakMemory();
    const double lRss0 = PeakResidentMiB();
    const double h0 = HeapMiB();
    TfrmMain lForm;  // its first load fails: nothing is bound to a book while it is made
    TReceitaMain& lMain = lForm.Receita();
    lBook.Bind();
    TDBConfig::GetInstance()->CarregaReceitas(&lMain);
    const double lLoadPeak = PeakResidentMiB() - lRss0;
    const double h1 = HeapMiB();
    aState.counters["catalogue_MiB"] = h1 - h0;
    aState.counters["load_peak_above_MiB"] = lLoadPeak;

    // The tree's nodes and the window's items.
    lForm.show();
    lForm.AtualizaArvore();
    Pinta(lForm.findChild<QTreeWidget*>(QStringLiteral("trvReceita")));
    const double h2 = HeapMiB();
    aState.counters["tree_MiB"] = h2 - h1;

    // The search's folded texts, and its peak while they are built.
    malloc_trim(0);
    ResetPeakMemory();
    double lSearchPeak = 0, hSearch = 0;
    {
      const double lRss = PeakResidentMiB();
      TBuscaReceitas lBusca(lMain);
      lSearchPeak = PeakResidentMiB() - lRss;
      hSearch = HeapMiB() - h2;
      benchmark::DoNotOptimize(lBusca.Busca(QStringLiteral("forno")).size());
    }
    aState.counters["search_MiB"] = hSearch;
    aState.counters["search_peak_above_MiB"] = lSearchPeak;

    // The copy of the catalogue: written, then read back.
    QTemporaryDir lDir;
    const QString lArquivo = lDir.path() + QStringLiteral("/copia.catalogo");
    TCacheCatalogo::TEstado lEstado{QStringLiteral("livro"), QByteArray("carimbo"), 1, {}};
    malloc_trim(0);
    ResetPeakMemory();
    double lRss = PeakResidentMiB();
    TCacheCatalogo::Grava(lArquivo, lEstado, lMain);
    aState.counters["copy_write_peak_above_MiB"] = PeakResidentMiB() - lRss;
    malloc_trim(0);
    ResetPeakMemory();
    lRss = PeakResidentMiB();
    const double h3 = HeapMiB();
    {
      std::vector<std::unique_ptr<TReceita>> lLidas;
      TCacheCatalogo::Le(lArquivo, lEstado.Banco, lEstado.Carimbo, lEstado, lLidas);
      aState.counters["copy_read_MiB"] = HeapMiB() - h3;
      aState.counters["copy_read_peak_above_MiB"] = PeakResidentMiB() - lRss;
      if (static_cast<int>(lLidas.size()) != lMain.ListReceitas().Count()) aState.SkipWithError("copy not read");
    }

    // The parts of the catalogue, each measured by giving it up.
    const double h4 = HeapMiB();
    for (const auto& r : lMain.ListReceitas()) {
      r->SetPreparo(QString());
      r->SetObs(QString());
    }
    const double h5 = HeapMiB();
    aState.counters["texts_preparo_obs_MiB"] = h4 - h5;
    // The lines' own blocks are kept for the next load: they count by their size.
    double lLinhas = 0;
    for (const auto& r : lMain.ListReceitas()) lLinhas += r->LstIngrediente().Count();
    for (const auto& r : lMain.ListReceitas()) r->LstIngrediente().Clear();
    const double h6 = HeapMiB();
    aState.counters["lines_MiB"] = h5 - h6 + lLinhas * double(sizeof(TIngrediente)) / (1024.0 * 1024.0);
    for (const auto& r : lMain.ListReceitas()) r->SetTitulo(QString());
    aState.counters["titles_MiB"] = h6 - HeapMiB();
    aState.counters["process_peak_MiB"] = PeakResidentMiB();
    aState.counters["recipes"] = lRecipes;
  }
  SetMessageHandler(lOld);
}

BENCHMARK(BM_Memory)->Arg(10000)->Arg(250000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
