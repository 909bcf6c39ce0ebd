// SPDX-License-Identifier: GPL-3.0-or-later
// The real program ends in its own order on SIGTERM and Ctrl-C, as on "Sair": the Firebird client
// would otherwise keep those signals to itself and leave the program running.
#include "DatabaseFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <signal.h>

namespace {

class TSignalTest : public TDatabaseFixture, public ::testing::WithParamInterface<int> {
protected:
  // Whether the process has the book open, seen from its open files: opening the book ourselves
  // to find out would take it away from the program at its start (embedded access is exclusive).
  bool HoldsTheBook(qint64 aPid) {
    const QString lBook = QFileInfo(DatabaseFile()).canonicalFilePath();
    QDir lFds(QStringLiteral("/proc/%1/fd").arg(aPid));
    for (const QFileInfo& lFd : lFds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
      if (lFd.symLinkTarget() == lBook) return true;
    return false;
  }
};

TEST_P(TSignalTest, EndsTheProgramWithStatusZeroAndReleasesTheBook) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(MEXOLAR_PROGRAM_PATH), ProgramFile()));
  QProcess lProgram;
  QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
  lEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  lProgram.setProcessEnvironment(lEnv);
  lProgram.start(ProgramFile(), {});
  ASSERT_TRUE(lProgram.waitForStarted());

  QDeadlineTimer lReady(20000);
  while (!HoldsTheBook(lProgram.processId()) && !lReady.hasExpired() && lProgram.state() == QProcess::Running)
    QThread::msleep(20);
  ASSERT_EQ(lProgram.state(), QProcess::Running) << lProgram.readAllStandardError().toStdString();
  ASSERT_TRUE(HoldsTheBook(lProgram.processId())) << "the program never opened its book";
  QThread::msleep(300);  // let it reach its event loop

  kill(static_cast<pid_t>(lProgram.processId()), GetParam());
  const bool lEnded = lProgram.waitForFinished(10000);
  if (!lEnded) lProgram.kill();
  ASSERT_TRUE(lEnded) << "the program kept running after the signal";
  EXPECT_EQ(lProgram.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(lProgram.exitCode(), 0);
  // The book was closed in order and opens again.
  TSQLConnection lAfter;
  lAfter.Params() << QStringLiteral("Database=") + DatabaseFile() << QStringLiteral("User_Name=SYSDBA");
  EXPECT_NO_THROW(lAfter.Open());
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, TSignalTest, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
