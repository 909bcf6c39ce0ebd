// SPDX-License-Identifier: GPL-3.0-or-later
// The restore of a big book's backup through the program's services (the backup read here and fed
// to the engine through its standard input), beside Firebird's own gbak -c of the same file into
// the same folder, in the same iteration. And the program's end on a day its automatic copy is
// due: from the quit until the program has ended (window gone, book closed and free, its snapshot
// taken), beside the same end with the copies turned off, every other iteration; and the copy
// written after it, on its thread.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

#include "BenchBook.h"
#include "app/Startup.h"
#include "platform/Forms.h"
#include "platform/db/ServiceManager.h"
#include "data/CopiasAutomaticas.h"
#include "data/uDBConfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point a, TClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_Restaura(benchmark::State& aState) {
  const int lRecipes = static_cast<int>(aState.range(0));
  TBenchBook& lBook = TBenchBook::Get(lRecipes * TBenchBook::kLinesPerRecipe);
  lBook.Bind();
  QTemporaryDir lFolder;
  const QString lBackup = lFolder.filePath(QStringLiteral("livro.fbk"));
  const TServiceManager lServices(QStringLiteral("SYSDBA"), QString());
  lServices.Backup(TDBConfig::DatabasePathFor(lBook.ProgramFile()), lBackup);

  std::vector<double> lOurs, lGbak;
  for (auto _ : aState) {
    const QString lRestored = lFolder.filePath(QStringLiteral("restaurado.gdb"));
    const QString lByGbak = lFolder.filePath(QStringLiteral("gbak.gdb"));
    QFile::remove(lRestored);
    QFile::remove(lByGbak);

    const auto t0 = TClock::now();
    lServices.Restore(lBackup, lRestored);
    const auto t1 = TClock::now();
    QProcess lGbakProcess;
    lGbakProcess.start(QStringLiteral("gbak"),
                       {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), lBackup, lByGbak});
    if (!lGbakProcess.waitForFinished(600000) || lGbakProcess.exitCode() != 0) {
      aState.SkipWithError("gbak -c failed");
      break;
    }
    const auto t2 = TClock::now();
    lOurs.push_back(Seconds(t0, t1));
    lGbak.push_back(Seconds(t1, t2));
    aState.SetIterationTime(Seconds(t0, t1));
  }
  aState.counters["recipes"] = lRecipes;
  aState.counters["backup_MB"] = static_cast<double>(QFile(lBackup).size()) / 1e6;
  aState.counters["restore_ms"] = Median(lOurs) * 1e3;
  aState.counters["gbak_ms"] = Median(lGbak) * 1e3;
  aState.counters["restore/gbak"] = Median(lOurs) / Median(lGbak);
}

BENCHMARK(BM_Restaura)->Arg(50000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FimComCopia(benchmark::State& aState) {
  const int lRecipes = static_cast<int>(aState.range(0));
  TBenchBook& lBook = TBenchBook::Get(lRecipes * TBenchBook::kLinesPerRecipe);
  const QString lBanco = TDBConfig::DatabasePathFor(lBook.ProgramFile());
  auto* lApplication = static_cast<TApplication*>(QCoreApplication::instance());
  std::vector<double> lFim, lFimSemCopia, lCopia;
  int lIteracao = 0;
  bool lFeitas = true;
  for (auto _ : aState) {
    const bool lComCopia = lIteracao++ % 2 == 0;
    QDir(TCopiasAutomaticas::Pasta(lBanco)).removeRecursively();
    TCopiasAutomaticas::SetLigadas(lComCopia);
    lBook.Bind();
    TClock::time_point lQuit;
    QTimer::singleShot(0, [&] {
      lQuit = TClock::now();
      QCoreApplication::quit();
    });
    RunMexolar(*lApplication);
    const auto t1 = TClock::now();
    WaitForEndCopy();
    const auto t2 = TClock::now();
    (lComCopia ? lFim : lFimSemCopia).push_back(Seconds(lQuit, t1));
    if (lComCopia) lCopia.push_back(Seconds(t1, t2));
    lFeitas = lFeitas && TCopiasAutomaticas::Lista(lBanco).size() == (lComCopia ? 1 : 0);
    aState.SetIterationTime(Seconds(lQuit, t1));
  }
  TCopiasAutomaticas::SetLigadas(true);
  lBook.Bind();
  if (!lFeitas) aState.SkipWithError("a copy was missing or made with the copies off");
  aState.counters["recipes"] = lRecipes;
  aState.counters["end_ms"] = Median(lFim) * 1e3;
  aState.counters["end_without_copy_ms"] = Median(lFimSemCopia) * 1e3;
  aState.counters["copy_after_end_ms"] = Median(lCopia) * 1e3;
}

BENCHMARK(BM_FimComCopia)->Arg(10000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
