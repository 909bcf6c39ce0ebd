// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the whole book beside the bare fetch of the joined query it equals (every row fetched,
// nothing decoded), the floor the engine sets for reading the book in one query. Both run in every
// iteration, one after the other, so that a noisy machine weighs on both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "BenchBook.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

namespace {

using TClock = std::chrono::steady_clock;

// The median load time of each book size, for the growth from a tenth of the lines.
std::map<int, double> gCarregaMedian;

void BM_CarregaReceitas(benchmark::State& aState) {
  const int lLines = static_cast<int>(aState.range(0));
  TBenchBook& lBook = TBenchBook::Get(lLines);
  TDBConfig* lDb = TDBConfig::GetInstance();
  TReceitaMain lMain;
  lDb->CarregaReceitas(&lMain);  // warms the engine's cache and gives the query text
  if (lMain.ListReceitas().Count() != lBook.Recipes()) {
    aState.SkipWithError("the book did not load whole");
    return;
  }
  const QString lQuery = TDBConfig::CarregaReceitasSQL();

  std::vector<double> lFetch, lCarrega;
  for (auto _ : aState) {
    auto t0 = TClock::now();
    {
      // The engine's fetch of every row of the joined query, nothing decoded.
      int lRows = 0;
      lBook.Connection().Stream(lQuery, [&](const TCursorRow&) { ++lRows; });
      benchmark::DoNotOptimize(lRows);
    }
    auto t1 = TClock::now();
    lDb->CarregaReceitas(&lMain);
    benchmark::DoNotOptimize(lMain.ListReceitas().Count());
    auto t2 = TClock::now();
    const double lSeconds = std::chrono::duration<double>(t2 - t1).count();
    lFetch.push_back(std::chrono::duration<double>(t1 - t0).count());
    lCarrega.push_back(lSeconds);
    aState.SetIterationTime(lSeconds);
  }

  const double lFetchMedian = Median(lFetch), lCarregaMedian = Median(lCarrega);
  gCarregaMedian[lLines] = lCarregaMedian;
  aState.counters["lines"] = lLines;
  aState.counters["fetch_ms"] = lFetchMedian * 1e3;
  aState.counters["carrega_ms"] = lCarregaMedian * 1e3;
  aState.counters["ratio"] = lCarregaMedian / lFetchMedian;  // goal: at most 1.15 at 100,000 lines
  const auto lTenth = gCarregaMedian.find(lLines / 10);
  if (lTenth != gCarregaMedian.end())
    aState.counters["growth_10x"] = lCarregaMedian / lTenth->second;  // goal: at most 12
}

BENCHMARK(BM_CarregaReceitas)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
