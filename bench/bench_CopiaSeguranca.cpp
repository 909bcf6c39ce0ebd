// SPDX-License-Identifier: GPL-3.0-or-later
// The restore of a big book's backup through the program's services (the backup read here and fed
// to the engine through its standard input), beside Firebird's own gbak -c of the same file into
// the same folder, in the same iteration.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

#include "BenchBook.h"
#include "platform/db/ServiceManager.h"
#include "data/uDBConfiguration.h"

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

}  // namespace
