// SPDX-License-Identifier: GPL-3.0-or-later
// Whether reading the book on several attachments at once pays: the two scans a load makes (the
// recipes with their texts, the lines) one after the other on one attachment, beside the same
// scans at once, the recipes on one attachment and the lines split by recipe among 1, 2 or 3
// others. The embedded engine serialises much of its work between attachments: a second one pays,
// more do not, so a load reads its lines on one other. Also the load itself on one attachment,
// beside the two scans.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "BenchBook.h"
#include "catalogue/uReceita.h"
#include "data/CargaReceitas.h"

namespace {

using TClock = std::chrono::steady_clock;

const QString kReceitas = QStringLiteral(
    "Select ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel from Receita order by ID");

QString Linhas(int aParte, int aPartes) {
  QString lSQL = QStringLiteral("Select RECEITA_ID, ID, INGREDIENTES_ID, QUANTIDADE from ReceitaFinal");
  if (aPartes > 1) lSQL += QStringLiteral(" where mod(RECEITA_ID, %1) = %2").arg(aPartes).arg(aParte);
  return lSQL;
}

// Reads every column of every row, texts included, in one read-only view.
void Scan(TSQLConnection& aConnection, const QString& aSQL) {
  TTransactionScope lLeitura(aConnection, TIsolation::ReadSnapshot);
  qint64 lSoma = 0;
  aConnection.Stream(aSQL, [&](const TCursorRow& aRow) {
    lSoma += aRow.AsInteger(0);
    if (aSQL == kReceitas) lSoma += aRow.AsString(5).size() + aRow.AsString(6).size();
  });
  benchmark::DoNotOptimize(lSoma);
  lLeitura.Commit();
}

// Attachments opened before the clock starts: their cost is not what is compared.
std::vector<std::unique_ptr<TSQLConnection>> Attachments(TBenchBook& aBook, int aCount) {
  std::vector<std::unique_ptr<TSQLConnection>> lAll;
  for (int i = 0; i < aCount; ++i) {
    lAll.push_back(std::make_unique<TSQLConnection>());
    lAll.back()->Params() = aBook.Connection().Params();
    lAll.back()->Open();
  }
  return lAll;
}

void BM_UmaConexao(benchmark::State& aState) {
  TBenchBook& lBook = TBenchBook::Get(static_cast<int>(aState.range(0)));
  auto lConexoes = Attachments(lBook, 1);
  for (auto _ : aState) {
    const auto t0 = TClock::now();
    Scan(*lConexoes[0], kReceitas);
    Scan(*lConexoes[0], Linhas(0, 1));
    aState.SetIterationTime(std::chrono::duration<double>(TClock::now() - t0).count());
  }
}

void BM_EmParalelo(benchmark::State& aState) {
  TBenchBook& lBook = TBenchBook::Get(static_cast<int>(aState.range(0)));
  const int lPartes = static_cast<int>(aState.range(1));
  auto lConexoes = Attachments(lBook, lPartes + 1);
  for (auto _ : aState) {
    const auto t0 = TClock::now();
    {
      std::vector<std::jthread> lThreads;
      for (int i = 0; i < lPartes; ++i)
        lThreads.emplace_back([&, i] { Scan(*lConexoes[static_cast<size_t>(i + 1)], Linhas(i, lPartes)); });
      Scan(*lConexoes[0], kReceitas);
    }
    aState.SetIterationTime(std::chrono::duration<double>(TClock::now() - t0).count());
  }
}

// The load itself on one attachment, every recipe made with its lines, beside BM_UmaConexao's two
// bare scans of one row a line. The load reads its lines several to a row, which the engine serves
// faster than one row a line, and that pays for the making of the recipes.
void BM_CargaUmaConexao(benchmark::State& aState) {
  TBenchBook& lBook = TBenchBook::Get(static_cast<int>(aState.range(0)));
  auto lConexoes = Attachments(lBook, 1);
  for (auto _ : aState) {
    TCargaReceitas lCarga(*lConexoes[0]);
    lCarga.SetEmParalelo(false);
    const auto t0 = TClock::now();
    TTransactionScope lLeitura(*lConexoes[0], TIsolation::ReadSnapshot);
    const std::vector<std::unique_ptr<TReceita>> lReceitas = lCarga.Todas();
    lLeitura.Commit();
    aState.SetIterationTime(std::chrono::duration<double>(TClock::now() - t0).count());
    if (static_cast<int>(lReceitas.size()) != lBook.Recipes()) aState.SkipWithError("the load missed recipes");
  }
}

// One after the other at each size, so that both meet the machine in the same mood.
BENCHMARK(BM_UmaConexao)->Arg(100000)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargaUmaConexao)->Arg(100000)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UmaConexao)->Arg(1000000)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargaUmaConexao)->Arg(1000000)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmParalelo)
    ->ArgsProduct({{100000}, {1, 2, 3}})
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
