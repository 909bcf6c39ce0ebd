// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke of the recipe search over books of 10,000 and 100,000 recipes of ten lines, beside
// its floor: a single scan for the same word through one text holding every folded field of the
// book, which is what any search that reads the texts costs at least. Preparing the folded texts
// (once, when the search dialog opens) is measured apart.
#include "catalogue/BuscaReceitas.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

// Livro picks from these by a remainder of 20, so adding or removing a name means changing that
// divisor too. The accents give DobraTexto something to fold.
const char* const kNomes[] = {"Farinha de trigo",
                              "Açúcar",
                              "Ovo",
                              "Leite",
                              "Manteiga",
                              "Fermento químico",
                              "Sal",
                              "Cenoura",
                              "Fubá",
                              "Queijo minas",
                              "Polvilho doce",
                              "Óleo de soja",
                              "Chocolate em pó",
                              "Coco ralado",
                              "Limão",
                              "Água",
                              "Canela",
                              "Creme de leite",
                              "Leite condensado",
                              "Maçã"};
const char* const kFrases[] = {"Misture bem os ingredientes secos.",  "Bata as claras em neve.",
                               "Asse em forno médio por 40 minutos.", "Unte a forma com manteiga.",
                               "Leve ao fogo baixo mexendo sempre.",  "Deixe descansar por meia hora."};

// A book of aCount recipes, ten lines each, generated the same on every run.
const TReceitaMain& Livro(int aCount) {
  // Books stay here until the process ends, so each size is generated once and the references
  // handed out remain valid for later benchmarks.
  static std::map<int, std::unique_ptr<TReceitaMain>> lLivros;
  // Indexing inserts a null pointer for a size not yet asked for, which is what the next test uses
  // to decide whether to build.
  auto& lLivro = lLivros[aCount];
  if (lLivro) return *lLivro;
  lLivro = std::make_unique<TReceitaMain>();
  for (int r = 0; r < aCount; ++r) {
    auto lReceita = std::make_unique<TReceita>();
    lReceita->SetID(r + 1);
    lReceita->SetTitulo(QStringLiteral("Receita número %1").arg(r));
    lReceita->SetCategoria(QStringLiteral("Categoria %1").arg(r % 50));
    lReceita->SetRendimeneto(1 + r % 12);
    QString lPreparo;
    // Takes four consecutive sentences, wrapping round after the sixth: recipe 4 gets entries 4,
    // 5, 0 and 1.
    for (int f = 0; f < 4; ++f) lPreparo += QString::fromUtf8(kFrases[(r + f) % 6]) + QLatin1Char('\n');
    lReceita->SetPreparo(lPreparo);
    lReceita->SetObs(QStringLiteral("Sirva frio."));
    for (int i = 0; i < 10; ++i) {
      auto lLinha = std::make_unique<TIngrediente>();
      // Because 20 divides 400, an ID goes with the same name in every recipe. Recipe 0 gets IDs
      // 1, 4, 7 up to 28, the last at name index 27 % 20 = 7, "Cenoura 28". The ten IDs within a
      // recipe are distinct.
      lLinha->SetID(1 + (r * 7 + i * 3) % 400);
      lLinha->SetDescricao(QString::fromUtf8(kNomes[(r * 7 + i * 3) % 20]) + QStringLiteral(" %1").arg(lLinha->ID()));
      lLinha->SetUnidade(QStringLiteral("g"));
      lLinha->SetQuantidade(100);
      lReceita->LstIngrediente().Add(std::move(lLinha));
    }
    lLivro->ListReceitas().Add(std::move(lReceita));
  }
  return *lLivro;
}

// The two flags divide the time of one iteration by aCount, in seconds: 10 ms over 10,000 recipes
// gives 1e-6. The N set here is what Complexity() fits against.
void Conta(benchmark::State& aState, int aCount) {
  aState.SetComplexityN(aCount);
  aState.counters["ns/recipe"] = benchmark::Counter(
      static_cast<double>(aCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The typed texts: a word in a few recipes' lines, a word in every preparation, two words.
const char* const kTextos[] = {"cenoura 7", "forno", "maca canela"};

void BM_Busca(benchmark::State& aState) {
  const int lCount = static_cast<int>(aState.range(0));
  // Built before the timed loop, so only the search itself is measured.
  const TBuscaReceitas lBusca(Livro(lCount));
  const QString lTexto = QString::fromUtf8(kTextos[aState.range(1)]);
  size_t lAchados = 0;
  for (auto _ : aState) {
    const auto lResultado = lBusca.Busca(lTexto);
    lAchados = lResultado.size();
    benchmark::DoNotOptimize(lResultado.data());
  }
  aState.counters["found"] = static_cast<double>(lAchados);
  Conta(aState, lCount);
}

void BM_Floor(benchmark::State& aState) {
  const int lCount = static_cast<int>(aState.range(0));
  QString lTudo;
  for (const auto& r : Livro(lCount).ListReceitas()) {
    // The line breaks keep a word from matching across the end of one field and the start of the
    // next.
    lTudo += DobraTexto(r->Titulo()) + QLatin1Char('\n') + DobraTexto(r->Categoria()) + QLatin1Char('\n');
    for (const auto& i : r->LstIngrediente()) lTudo += DobraTexto(i->Descricao()) + QLatin1Char('\n');
    lTudo += DobraTexto(r->Preparo()) + QLatin1Char('\n') + DobraTexto(r->Obs()) + QLatin1Char('\n');
  }
  // Only the first typed word is scanned for, "maca" out of "maca canela", folded the same way as
  // the text it is sought in.
  const QString lPalavra = DobraTexto(QString::fromUtf8(kTextos[aState.range(1)]).section(QLatin1Char(' '), 0, 0));
  qsizetype lAchados = 0;
  for (auto _ : aState) {
    lAchados = 0;
    // Counts occurrences rather than recipes, so "found" here can differ from the figure BM_Busca
    // reports for the same text.
    for (qsizetype p = lTudo.indexOf(lPalavra); p >= 0; p = lTudo.indexOf(lPalavra, p + 1)) ++lAchados;
    benchmark::DoNotOptimize(lAchados);
  }
  aState.counters["found"] = static_cast<double>(lAchados);
  Conta(aState, lCount);
}

// Each iteration times both the construction and the destruction of the search object.
void BM_Prepara(benchmark::State& aState) {
  const int lCount = static_cast<int>(aState.range(0));
  const TReceitaMain& lLivro = Livro(lCount);
  for (auto _ : aState) {
    TBuscaReceitas lBusca(lLivro);
    benchmark::DoNotOptimize(&lBusca);
  }
  Conta(aState, lCount);
}

// The second argument is an index into kTextos, so the bound of 3 must follow that array's length.
// This gives six runs per benchmark.
void Args(benchmark::internal::Benchmark* aBench) {
  for (int t = 0; t < 3; ++t)
    for (int n : {10000, 100000}) aBench->Args({n, t});
}

BENCHMARK(BM_Busca)->Apply(Args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Apply(Args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Prepara)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
