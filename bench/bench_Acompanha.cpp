// SPDX-License-Identifier: GPL-3.0-or-later
// Another program's change reaching the main window: from the commit of one recipe's new title on a
// second attachment to the window's tree showing it, painted, the window asking the book twice a
// second as it asks a shared book (commit_to_painted_ms, which waits for the next asking, and
// update_ms, the asking that finds the change until the tree is painted); beside it, in the same
// run, the floor of any change to a tree (one node taken from a bare tree of the same shape,
// painted), and the processor time the asking costs while nothing changes (percent of one core over
// three idle seconds), beside the same seconds with nothing asked.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>

#include <sys/resource.h>

#include "BenchBook.h"
#include "catalogue/uReceita.h"
#include "data/uDBConfiguration.h"
#include "ui/main/FMain.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point aFrom, TClock::time_point aTo) {
  return std::chrono::duration<double>(aTo - aFrom).count();
}

double ProcessorSeconds() {
  rusage lUsage{};
  getrusage(RUSAGE_SELF, &lUsage);
  return double(lUsage.ru_utime.tv_sec + lUsage.ru_stime.tv_sec) +
         double(lUsage.ru_utime.tv_usec + lUsage.ru_stime.tv_usec) / 1e6;
}

void BM_Acompanha(benchmark::State& aState) {
  const int lRecipes = static_cast<int>(aState.range(0));
  TBenchBook& lBook = TBenchBook::Get(lRecipes * TBenchBook::kLinesPerRecipe);
  lBook.Bind();
  std::vector<double> lLatency, lFloor;
  {
    // The floor: one node taken from a bare tree of the book's shape, painted.
    QTreeWidget lNua;
    lNua.setHeaderHidden(true);
    lNua.setUniformRowHeights(true);
    lNua.resize(229, 589);
    QList<QTreeWidgetItem*> lTop;
    for (int c = 0; c < TBenchBook::kCategories; ++c) {
      lTop << new QTreeWidgetItem(QStringList{QStringLiteral("Categoria %1").arg(c)});
      for (int i = c; i < lRecipes; i += TBenchBook::kCategories) {
        auto* lItem = new QTreeWidgetItem(QStringList{QStringLiteral("Receita de avó nº %1").arg(i)});
        lItem->setFlags(lItem->flags() | Qt::ItemNeverHasChildren);
        lTop.back()->addChild(lItem);
      }
    }
    lNua.addTopLevelItems(lTop);
    for (QTreeWidgetItem* lItem : lTop) lItem->setExpanded(true);
    lNua.show();
    Pinta(&lNua);
    for (int i = 0; i < 5; ++i) {
      QTreeWidgetItem* lCategoria = lNua.topLevelItem(lNua.topLevelItemCount() - 1);
      const auto f0 = TClock::now();
      QTreeWidgetItem* lTaken = lCategoria->takeChild(lCategoria->childCount() - 1);
      Pinta(&lNua);
      lFloor.push_back(Seconds(f0, TClock::now()));
      lCategoria->addChild(lTaken);
      Pinta(&lNua);
    }
  }

  TfrmMain lForm;
  lForm.show();
  auto* lTree = lForm.findChild<QTreeWidget*>(QStringLiteral("trvReceita"));
  Pinta(lTree);
  // The other program: a second attachment to the same book.
  TSQLConnection lOutro;
  lOutro.Params() = lBook.Connection().Params();
  lOutro.Open();

  // While nothing happens, with nothing asked.
  const double c0 = ProcessorSeconds();
  const auto w0 = TClock::now();
  {
    QEventLoop lLoop;
    QTimer::singleShot(3000, &lLoop, &QEventLoop::quit);
    lLoop.exec();
  }
  const double lIdle = (ProcessorSeconds() - c0) / Seconds(w0, TClock::now());

  // The window asks a book that others may change twice a second; this one is this process's
  // alone, so the benchmark runs the same asking on the same timing.
  const int lID = lForm.Receita().ListReceitas().Items(lRecipes / 2)->ID();
  QString lEsperado;
  bool lMostrada = false;
  TClock::time_point lPintada, lAsked;
  QTimer lAsk;
  QObject::connect(&lAsk, &QTimer::timeout, [&] {
    const auto a0 = TClock::now();
    lForm.AcompanhaLivro();
    Pinta(lTree);
    const int lPos = lForm.Receita().IndexOfReceita(lID);
    if (!lMostrada && !lEsperado.isEmpty() && lPos >= 0 &&
        lForm.Receita().ListReceitas().Items(lPos)->Titulo() == lEsperado) {
      lMostrada = true;
      lAsked = a0;
      lPintada = TClock::now();
    }
  });
  lAsk.start(500);

  // While nothing changes, asked.
  const double p0 = ProcessorSeconds();
  const auto q0 = TClock::now();
  {
    QEventLoop lLoop;
    QTimer::singleShot(3000, &lLoop, &QEventLoop::quit);
    lLoop.exec();
  }
  const double lPoll = (ProcessorSeconds() - p0) / Seconds(q0, TClock::now());

  std::vector<double> lUpdate;
  int lVez = 0;
  for (auto _ : aState) {
    // Commits fall anywhere between two askings, as another program's do.
    {
      QEventLoop lLoop;
      QTimer::singleShot((lVez * 137) % 500, &lLoop, &QEventLoop::quit);
      lLoop.exec();
    }
    lMostrada = false;
    lEsperado = QStringLiteral("Título novo %1").arg(++lVez);
    lOutro.ExecuteDirect(QStringLiteral("update Receita set Descricao = %1 where ID = %2")
                             .arg(TDBConfig::QuotedStr(lEsperado))
                             .arg(lID));
    const auto t0 = TClock::now();
    while (!lMostrada && Seconds(t0, TClock::now()) < 10) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!lMostrada) {
      aState.SkipWithError("the change never showed");
      break;
    }
    lLatency.push_back(Seconds(t0, lPintada));
    lUpdate.push_back(Seconds(lAsked, lPintada));
    aState.SetIterationTime(Seconds(t0, lPintada));
  }
  lAsk.stop();
  const int lPos = lForm.Receita().IndexOfReceita(lID);
  if (lPos < 0 || !lForm.Receita().ListReceitas().Items(lPos)->Titulo().startsWith(QStringLiteral("Título novo")))
    aState.SkipWithError("the catalogue does not hold the change");
  lOutro.Close();
  aState.counters["recipes"] = lRecipes;
  aState.counters["commit_to_painted_ms"] = Median(lLatency) * 1e3;
  aState.counters["update_ms"] = Median(lUpdate) * 1e3;
  aState.counters["floor_ms"] = Median(lFloor) * 1e3;
  aState.counters["asking_idle_core_pct"] = lPoll * 100;
  aState.counters["unasked_idle_core_pct"] = lIdle * 100;
}

}  // namespace

BENCHMARK(BM_Acompanha)->Arg(10000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Acompanha)->Arg(250000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
