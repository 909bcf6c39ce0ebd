// SPDX-License-Identifier: GPL-3.0-or-later
// Import of a generated MealMaster file into the book, and export of a book to both formats, each
// beside the floor measured in the same iteration: for the import, reading the file alone; for
// the export, writing the same bytes to disk. Growth is read from a tenth of the recipes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <chrono>
#include <map>

#include "BenchBook.h"
#include "catalogue/uReceita.h"
#include "data/uDBConfiguration.h"
#include "data/Importacao.h"
#include "exchange/JsonLd.h"
#include "exchange/MealMaster.h"
#include "platform/db/SqlConnection.h"
#include "BookFixture.h"
#include "exchange/RecipeFile.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point a, TClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A book of aRecipes recipes of one to nine lines over a register of 200 ingredients.
void Generate(TReceitaMain& aBook, int aRecipes) {
  static const char* const kUnits[] = {"xícara",        "g", "kg",   "ml",  "colher de sopa",
                                       "colher de chá", "",  "lata", "copo"};
  static const double kQuantities[] = {1.5, 250, 1, 200, 2, 0.5, 3, 0.33, 0.25};
  for (int r = 0; r < aRecipes; ++r) {
    auto lReceita = std::make_unique<TReceita>();
    lReceita->SetTitulo(QString::fromUtf8("Receita de família nº %1").arg(r));
    lReceita->SetCategoria(QString::fromUtf8("Categoria %1").arg(r % 50));
    lReceita->SetRendimeneto(1 + r % 24);
    lReceita->SetPreparo(QString::fromUtf8("Misture os secos numa tigela grande.\r\nJunte os líquidos aos poucos.\r\n"
                                           "Leve ao forno pré-aquecido por %1 minutos.")
                             .arg(30 + r % 30));
    lReceita->SetObs(QString::fromUtf8("Rende bem; sirva morno."));
    for (int l = 0; l < 1 + r % 9; ++l) {
      auto lLinha = std::make_unique<TIngrediente>();
      lLinha->SetQuantidade(kQuantities[(r + l) % 9]);
      lLinha->SetUnidade(QString::fromUtf8(kUnits[(r * 7 + l) % 9]));
      lLinha->SetDescricao(QString::fromUtf8("Ingrediente %1").arg((r * 7 + l * 53) % 200));
      lReceita->LstIngrediente().Add(std::move(lLinha));
    }
    aBook.ListReceitas().Add(std::move(lReceita));
  }
}

// Borrowed pointers in book order: aBook keeps ownership and must outlive the list.
QList<const TReceita*> All(const TReceitaMain& aBook) {
  QList<const TReceita*> lAll;
  for (const auto& lReceita : aBook.ListReceitas()) lAll << lReceita.get();
  return lAll;
}

// Mean seconds per run, kept between runs so that a larger size can be divided by its tenth.
// gImport is keyed by recipe count, gExport by count and format.
std::map<int, double> gImport, gExport;

void BM_ImportaMealMaster(benchmark::State& aState) {
  const int lRecipes = int(aState.range(0));
  TBenchBook& lBook = TBenchBook::Get(10);
  TReceitaMain lSource;
  Generate(lSource, lRecipes);
  QTemporaryDir lDir;
  const QString lPath = lDir.filePath(QStringLiteral("receitas.mmf"));
  WriteRecipeFile(All(lSource), lPath);
  const int lResponsavel =
      lBook.Connection().Query(QStringLiteral("select min(ID) from Responsavel")).Rows[0][0].toInt();
  double lRead = 0, lImport = 0;
  int lN = 0;
  for (auto _ : aState) {
    auto t0 = TClock::now();
    {
      QFile lFile(lPath);
      lFile.open(QIODevice::ReadOnly);
      benchmark::DoNotOptimize(ReadRecipeFile(lFile.readAll(), lPath).Recipes.size());
    }
    auto t1 = TClock::now();
    const TResumoImportacao lResumo = TImportacao(*TDBConfig::GetInstance()).ImportaArquivo(lPath, lResponsavel);
    auto t2 = TClock::now();
    if (lResumo.Receitas != lRecipes) aState.SkipWithError("the import left recipes out");
    lRead += Seconds(t0, t1);
    lImport += Seconds(t1, t2);
    ++lN;
    aState.SetIterationTime(Seconds(t1, t2));
  }
  gImport[lRecipes] = lImport / lN;
  aState.counters["recipes"] = lRecipes;
  aState.counters["import_ms"] = lImport / lN * 1e3;  // goal: at most 3,000 at 10,000 recipes
  aState.counters["read_ms"] = lRead / lN * 1e3;
  aState.counters["ratio"] = lImport / lRead;
  if (gImport.count(lRecipes / 10)) aState.counters["growth_10x"] = gImport[lRecipes] / gImport[lRecipes / 10];
}

void BM_ExportaLivro(benchmark::State& aState) {
  const int lRecipes = int(aState.range(0));
  // The format reaches WriteRecipeFile through the file name's extension alone.
  const bool lJson = aState.range(1) == 1;
  TReceitaMain lBook;
  Generate(lBook, lRecipes);
  const QList<const TReceita*> lAll = All(lBook);
  QTemporaryDir lDir;
  const QString lPath = lDir.filePath(lJson ? QStringLiteral("livro.json") : QStringLiteral("livro.mmf"));
  const QString lFloor = lDir.filePath(QStringLiteral("bytes"));
  double lWrite = 0, lExport = 0;
  int lN = 0;
  for (auto _ : aState) {
    auto t0 = TClock::now();
    WriteRecipeFile(lAll, lPath);
    auto t1 = TClock::now();
    {
      QFile lIn(lPath), lOut(lFloor);
      lIn.open(QIODevice::ReadOnly);
      const QByteArray lBytes = lIn.readAll();
      // The clock starts after the exported bytes are read back, so the floor holds only open,
      // write and close; close is included because it flushes what QFile still buffers.
      auto t2 = TClock::now();
      lOut.open(QIODevice::WriteOnly);
      lOut.write(lBytes);
      lOut.close();
      lWrite += Seconds(t2, TClock::now());
    }
    lExport += Seconds(t0, t1);
    ++lN;
    aState.SetIterationTime(Seconds(t0, t1));
  }
  // The lowest bit carries the format, so the two never share an entry: 1,000 recipes give 2000
  // for MealMaster and 2001 for JSON. The tenth of 10,000 in JSON is 1000 * 2 + 1 = 2001.
  const int lKey = lRecipes * 2 + int(lJson);
  gExport[lKey] = lExport / lN;
  aState.counters["recipes"] = lRecipes;
  aState.counters["export_ms"] = lExport / lN * 1e3;  // goal: at most 3,000 at 10,000 recipes
  aState.counters["write_ms"] = lWrite / lN * 1e3;
  aState.counters["ratio"] = lExport / lWrite;
  const int lTenth = lRecipes / 10 * 2 + int(lJson);
  if (gExport.count(lTenth)) aState.counters["growth_10x"] = gExport[lKey] / gExport[lTenth];
}

// The recipes of the import's floor: ten lines each over the bench book's register, so that the
// file's lines find their ingredients there and the import writes the rows the floor writes.
TReceitaSerie SerieDoPiso(int aRecipes) {
  return {.Count = aRecipes,
          .Titulo = QStringLiteral("'Receita de família nº ' || :r"),
          .Categoria = QStringLiteral("'Categoria ' || mod(:r, 50)"),
          .Responsavel = QStringLiteral("(select min(ID) from Responsavel)"),
          .Rendimento = QStringLiteral("mod(:r, 24) + 1"),
          .Preparo = QStringLiteral("'Misture os secos numa tigela grande.' || ascii_char(13) || ascii_char(10) || "
                                    "'Junte os líquidos aos poucos.' || ascii_char(13) || ascii_char(10) || "
                                    "'Leve ao forno pré-aquecido por ' || (30 + mod(:r, 30)) || ' minutos.'"),
          .Obs = QStringLiteral("'Rende bem; sirva morno.'"),
          .DtCadastro = QStringLiteral("current_date"),
          .Lines = TBenchBook::kLinesPerRecipe,
          .Ingrediente = QStringLiteral("(select min(ID) from Ingrediente) + mod(:r * 7 + :l * 53, 200)"),
          .Quantidade = QStringLiteral("(mod(:r + :l, 40) + 1) / 4.0")};
}

// The same recipes as the floor's, one at a time into a file: the file is written without the
// book in memory, so a run of a million recipes measures the import's memory, not the generator's.
void WriteFloorFile(const QString& aPath, int aRecipes, bool aJson) {
  QFile lFile(aPath);
  lFile.open(QIODevice::WriteOnly);
  if (aJson) lFile.write("{\"@context\": \"https://schema.org\", \"@graph\": [\n");
  for (int r = 0; r < aRecipes; ++r) {
    TReceita lReceita;
    lReceita.SetTitulo(QString::fromUtf8("Receita de família nº %1").arg(r));
    lReceita.SetCategoria(QStringLiteral("Categoria %1").arg(r % 50));
    lReceita.SetRendimeneto(1 + r % 24);
    lReceita.SetPreparo(QString::fromUtf8("Misture os secos numa tigela grande.\r\nJunte os líquidos aos poucos.\r\n"
                                          "Leve ao forno pré-aquecido por %1 minutos.")
                            .arg(30 + r % 30));
    lReceita.SetObs(QStringLiteral("Rende bem; sirva morno."));
    for (int l = 0; l < TBenchBook::kLinesPerRecipe; ++l) {
      auto lLinha = std::make_unique<TIngrediente>();
      lLinha->SetQuantidade(((r + l) % 40 + 1) / 4.0);
      lLinha->SetUnidade(QString::fromUtf8("xícara"));
      lLinha->SetDescricao(QString::fromUtf8("Ingrediente nº %1").arg((r * 7 + l * 53) % 200));
      lReceita.LstIngrediente().Add(std::move(lLinha));
    }
    if (aJson) {
      if (r > 0) lFile.write(",\n");
      lFile.write(QJsonDocument(JsonLdOfRecipe(lReceita)).toJson(QJsonDocument::Compact));
    } else {
      WriteMealMasterTo({&lReceita}, lFile);
    }
  }
  if (aJson) lFile.write("\n]}\n");
}

// The import of a file of aRecipes recipes beside its floor, the same rows written by one loop
// inside the engine, each into a fresh copy of the bench book, in the same run; and the import's
// peak memory above what the process held before it.
void BM_ImportaAoLadoDoPiso(benchmark::State& aState) {
  const int lRecipes = int(aState.range(0));
  const bool lJson = aState.range(1) == 1;
  QTemporaryDir lDir;
  const QString lPath = lDir.filePath(lJson ? QStringLiteral("receitas.json") : QStringLiteral("receitas.mmf"));
  WriteFloorFile(lPath, lRecipes, lJson);
  double lImport = 0, lFloor = 0, lPeak = 0, lBefore = 0;
  int lN = 0;
  for (auto _ : aState) {
    {
      TBenchBook lBook(10);
      auto t0 = TClock::now();
      TTransactionScope lTransaction(lBook.Connection());
      WriteReceitas(lBook.Connection(), SerieDoPiso(lRecipes));
      lTransaction.Commit();
      lFloor += Seconds(t0, TClock::now());
    }
    TBenchBook lBook(10);
    lBook.Bind();
    const int lResponsavel =
        lBook.Connection().Query(QStringLiteral("select min(ID) from Responsavel")).Rows[0][0].toInt();
    ResetPeakMemory();
    lBefore = std::max(lBefore, PeakResidentMiB());
    auto t1 = TClock::now();
    const TResumoImportacao lResumo = TImportacao(*TDBConfig::GetInstance()).ImportaArquivo(lPath, lResponsavel);
    const double lSeconds = Seconds(t1, TClock::now());
    lPeak = std::max(lPeak, PeakResidentMiB());
    if (lResumo.Receitas != lRecipes || lResumo.IngredientesCadastrados != 0)
      aState.SkipWithError("the import did not write the floor's rows");
    lImport += lSeconds;
    ++lN;
    aState.SetIterationTime(lSeconds);
  }
  aState.counters["recipes"] = lRecipes;
  aState.counters["import_ms"] = lImport / lN * 1e3;
  aState.counters["floor_ms"] = lFloor / lN * 1e3;
  aState.counters["ratio"] = lImport / lFloor;  // goal: at most 1.2
  aState.counters["file_mib"] = double(QFileInfo(lPath).size()) / (1 << 20);
  aState.counters["peak_mib"] = lPeak;  // goal: at most 300 at 1,000,000 JSON-LD and 250,000 MealMaster
  aState.counters["before_mib"] = lBefore;
}

// A MealMaster line of 400,000 dashes around one letter, in a heading's place and in the
// directions: the reading is one pass over it.
void BM_LinhaLonga(benchmark::State& aState) {
  const QByteArray lLong = "--a" + QByteArray(int(aState.range(0)), '-');
  const QByteArray lText = "MMMMM-----\n      Title: A\n\n" + lLong + "\n      1    Ovo\n\n" + lLong + "x\nMMMMM\n";
  for (auto _ : aState) benchmark::DoNotOptimize(ReadMealMaster(lText, QStringLiteral("longa.mmf")).Recipes.size());
  aState.counters["chars"] = double(lLong.size());
}

// The machine's disk is shared: three runs of the smaller files, each floor beside its import.
BENCHMARK(BM_ImportaAoLadoDoPiso)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportaAoLadoDoPiso)
    ->Args({250000, 0})
    ->Args({1000000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinhaLonga)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportaMealMaster)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportaLivro)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
