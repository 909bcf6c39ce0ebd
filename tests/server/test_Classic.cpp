// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs on one file through their own embedded engines in Classic mode, no server between
// them: each commit of one shows in the other's catalogue within a second, the other asking the
// book's log as the main window asks a shared file.
#include "ServerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

// The folder of the engine's own files (firebird.msg, intl/), as Debian installs them.
QString EngineFolder() {
  for (const QString& lFolder : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString lCandidate = QStringLiteral("/usr/lib/%1/firebird/3.0").arg(lFolder);
    if (QFile::exists(lCandidate + QStringLiteral("/firebird.msg"))) return lCandidate;
  }
  return QString();
}

class TClassicTest : public TDatabaseFixture {};

TEST_F(TClassicTest, EachCommitOfOneEmbeddedProgramShowsInTheOtherWithinASecond) {
  const QString lEngine = EngineFolder();
  ASSERT_FALSE(lEngine.isEmpty()) << "no firebird.msg under /usr/lib/*/firebird/3.0";
  // The engine's configuration in Classic mode, and one lock folder for both programs: the file
  // is shared through the locks.
  const QString lConf = Root() + QStringLiteral("/classic");
  ASSERT_TRUE(QDir().mkpath(lConf + QStringLiteral("/intl")));
  ASSERT_TRUE(QDir().mkpath(lConf + QStringLiteral("/lock")));
  QFile lFirebirdConf(lConf + QStringLiteral("/firebird.conf"));
  ASSERT_TRUE(lFirebirdConf.open(QIODevice::WriteOnly));
  lFirebirdConf.write("ServerMode = Classic\n");
  lFirebirdConf.close();
  for (const char* lName : {"plugins.conf", "databases.conf"})
    ASSERT_TRUE(QFile::copy(QStringLiteral("/etc/firebird/3.0/") + QLatin1String(lName),
                            lConf + QLatin1Char('/') + QLatin1String(lName)));
  ASSERT_TRUE(QFile::link(lEngine + QStringLiteral("/firebird.msg"), lConf + QStringLiteral("/firebird.msg")));
  ASSERT_TRUE(QFile::link(lEngine + QStringLiteral("/intl/fbintl.conf"), lConf + QStringLiteral("/intl/fbintl.conf")));
  // The engine refuses a character-set module reached through a link.
  ASSERT_TRUE(
      QFile::copy(lEngine + QStringLiteral("/intl/libfbintl.so"), lConf + QStringLiteral("/intl/libfbintl.so")));

  QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
  lEnvironment.insert(QStringLiteral("FIREBIRD"), lConf);
  lEnvironment.insert(QStringLiteral("FIREBIRD_LOCK"), lConf + QStringLiteral("/lock"));
  lEnvironment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
  lEnvironment.remove(QStringLiteral("ISC_PASSWORD"));
  const QString lProgram = ProgramFile();

  TUserProcess lWatcher({lProgram, QStringLiteral("follow"), QStringLiteral("60000")}, lEnvironment);
  ASSERT_TRUE(lWatcher.WaitForLine(QStringLiteral("LOADED 0"))) << qPrintable(lWatcher.Output());
  EXPECT_TRUE(lWatcher.HasLine(QStringLiteral("SHARED 1"))) << qPrintable(lWatcher.Output());
  // A new person or ingredient changes no recipe.
  TUserProcess lRegistros({lProgram, QStringLiteral("responsavel"), QStringLiteral("Ana"), QStringLiteral("--"),
                           QStringLiteral("ingrediente"), QStringLiteral("Sal"), QStringLiteral("g"),
                           QStringLiteral("1"), QStringLiteral("--"), QStringLiteral("load")},
                          lEnvironment);
  ASSERT_TRUE(lRegistros.WaitForExit()) << qPrintable(lRegistros.Output());
  ASSERT_TRUE(lRegistros.HasLine(QStringLiteral("LOADED 0"))) << qPrintable(lRegistros.Output());
  lWatcher.WaitForLine(QStringLiteral("FOLLOWED"), 1000);
  EXPECT_FALSE(lWatcher.HasLine(QStringLiteral("FOLLOWED"))) << qPrintable(lWatcher.Output());

  for (int lVez = 1; lVez <= 3; ++lVez) {
    SCOPED_TRACE(lVez);
    TUserProcess lWriter({lProgram, QStringLiteral("save"), QStringLiteral("Bolo %1").arg(lVez), QStringLiteral("1"),
                          QStringLiteral("1=2")},
                         lEnvironment);
    ASSERT_TRUE(lWriter.WaitForLine(QStringLiteral("RESULT save"))) << qPrintable(lWriter.Output());
    QElapsedTimer lClock;
    lClock.start();
    lWatcher.WaitForLine(QStringLiteral("FOLLOWED %1").arg(lVez), 5000);
    EXPECT_TRUE(lWatcher.HasLine(QStringLiteral("FOLLOWED %1").arg(lVez))) << qPrintable(lWatcher.Output());
    EXPECT_LT(lClock.elapsed(), 1000);
    ASSERT_TRUE(lWriter.WaitForExit()) << qPrintable(lWriter.Output());
  }
  lWatcher.Kill();
}

}  // namespace
