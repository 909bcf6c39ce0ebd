// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerFixture.h"

#include "data/uDBConfiguration.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <grp.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Ties the tests to a Firebird server that is already running. Environment variables are set while
// the program's statics are built, and a global test environment then checks that the server
// answers and that its password can be read. On this base the fixture opens each test's book to
// the server's group and connects as SYSDBA. Tests can then drive a second program through its
// input and output lines, hold a row locked from another connection, and poll the monitoring
// tables to learn what that program is doing on the server.
QString StateDirFromEnvironment() {
  const QString lDir = qEnvironmentVariable("MEXOLAR_SERVER_DIR");
  return lDir.isEmpty() ? QStringLiteral(MEXOLAR_TEST_SERVER_DIR) : lDir;
}

// The client library reads FIREBIRD once, at its first use: point it at the server's client folder
// before anything runs, so that every database path of these tests goes to the server.
// The server opens books only below its books folder (MEXOLAR_BOOKS_DIR at its start, which CTest
// makes STATE/books): every temporary folder of these tests goes there, and so does every server a
// test starts for itself.
const bool kClientFolder = [] {
  setenv("FIREBIRD", QFile::encodeName(StateDirFromEnvironment() + QStringLiteral("/client")).constData(), 1);
  const QString lBooks = StateDirFromEnvironment() + QStringLiteral("/books");
  QDir().mkpath(lBooks);
  setenv("MEXOLAR_BOOKS_DIR", QFile::encodeName(lBooks).constData(), 1);
  setenv("TMPDIR", QFile::encodeName(lBooks).constData(), 1);
  return true;
}();

// Runs once, before the first test. A fatal failure here keeps googletest from running the tests
// at all, so a missing server gives one clear message and not a failure per test.
class TServerEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    QString lOutput;
    ASSERT_EQ(RunServerScript({QStringLiteral("status"), ServerStateDir()}, &lOutput), 0)
        << qPrintable(lOutput) << "\nThese tests need their server: ctest starts it, or run " << MEXOLAR_SERVER_SCRIPT
        << " start " << qPrintable(ServerStateDir());
    ASSERT_FALSE(ServerPassword(ServerStateDir()).isEmpty()) << "no sysdba.password in the server's folder";
  }
};

// Googletest takes ownership of the object, so it must not be deleted here.
const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new TServerEnvironment);

}  // namespace

QString ServerStateDir() { return StateDirFromEnvironment(); }

// Gives an empty string when the file cannot be opened. The trim matters because a line end would
// otherwise become part of the password.
QString ServerPassword(const QString& aStateDir) {
  QFile lFile(aStateDir + QStringLiteral("/sysdba.password"));
  if (!lFile.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(lFile.readAll()).trimmed();
}

// Returns the script's exit code, or -1 if it did not start, crashed or ran past 60 seconds.
int RunServerScript(const QStringList& aArgs, QString* aOutput, const QMap<QString, QString>& aEnvironment,
                    const QByteArray& aInput) {
  QProcess lProcess;
  // A server the tests start gets a password of its own, generated into its folder.
  QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
  lEnvironment.remove(QStringLiteral("ISC_PASSWORD"));
  // Comes after the removal, so a caller can still hand over an ISC_PASSWORD on purpose, as the
  // making of the logins does.
  for (auto i = aEnvironment.begin(); i != aEnvironment.end(); ++i) lEnvironment.insert(i.key(), i.value());
  lProcess.setProcessEnvironment(lEnvironment);
  lProcess.setProcessChannelMode(QProcess::MergedChannels);
  lProcess.start(QStringLiteral("bash"), QStringList{QStringLiteral(MEXOLAR_SERVER_SCRIPT)} + aArgs);
  lProcess.write(aInput);
  // Gives the script an end of input, so a read beyond aInput returns at once and does not wait.
  lProcess.closeWriteChannel();
  const bool lDone = lProcess.waitForFinished(60000);
  // Read before the timeout is handled, so the caller also gets what a stuck script had printed.
  if (aOutput) *aOutput = QString::fromUtf8(lProcess.readAll());
  if (!lDone) {
    lProcess.kill();
    lProcess.waitForFinished();
    return -1;
  }
  return lProcess.exitStatus() == QProcess::NormalExit ? lProcess.exitCode() : -1;
}

void ShareWithServer(const QString& aPath) {
  // Only root goes on to change the group; for other users the files stay as they are.
  if (geteuid() != 0) return;
  const group* lGroup = getgrnam("firebird");
  ASSERT_NE(lGroup, nullptr) << "no group firebird";
  const QByteArray lPath = QFile::encodeName(aPath);
  // The uid of -1 leaves the owner as it is; only the group changes.
  ASSERT_EQ(chown(lPath.constData(), static_cast<uid_t>(-1), lGroup->gr_gid), 0) << lPath.constData();
  QFile::Permissions lPermissions = QFile::permissions(aPath) | QFile::ReadGroup | QFile::WriteGroup;
  // A folder also needs the execute bit, or the group could not reach the files in it.
  if (QFileInfo(aPath).isDir()) lPermissions |= QFile::ExeGroup;
  ASSERT_TRUE(QFile::setPermissions(aPath, lPermissions)) << lPath.constData();
}

// ---------------------------------------------------------------------------------------------

TUserProcess::TUserProcess(const QStringList& aArgs, const QProcessEnvironment& aEnvironment) {
  oProcess.setProcessEnvironment(aEnvironment);
  oProcess.setProcessChannelMode(QProcess::MergedChannels);
  oProcess.start(QStringLiteral(MEXOLAR_SERVER_USER), aArgs);
  // An EXPECT, because googletest's ASSERT macros return and cannot be used in a constructor.
  EXPECT_TRUE(oProcess.waitForStarted(10000)) << qPrintable(oProcess.errorString());
}

TUserProcess::~TUserProcess() {
  if (oProcess.state() != QProcess::NotRunning) Kill();
}

// Output arrives in arbitrary pieces, so an unfinished line waits in oPartial. From "BOX a\nREA"
// the line "BOX a" is taken and "REA" kept until "DY\n" completes it. Decoding whole lines also
// keeps a UTF-8 character from being cut in two.
void TUserProcess::Read() {
  oPartial += oProcess.readAll();
  qsizetype lEnd;
  while ((lEnd = oPartial.indexOf('\n')) >= 0) {
    oLines << QString::fromUtf8(oPartial.left(lEnd));
    oPartial.remove(0, lEnd + 1);
  }
}

// Searches everything printed since the start, so a line that matched once goes on matching.
bool TUserProcess::HasLine(const QString& aStart) {
  Read();
  for (const QString& lLine : oLines)
    if (lLine.startsWith(aStart)) return true;
  return false;
}

bool TUserProcess::WaitForLine(const QString& aStart, int aTimeoutMs) {
  QDeadlineTimer lDeadline(aTimeoutMs);
  while (!HasLine(aStart)) {
    if (lDeadline.hasExpired()) return false;
    // The last output may have come in between the check and the exit, so it is looked at once
    // more.
    if (oProcess.state() == QProcess::NotRunning) return HasLine(aStart);
    // Waits in steps of 1 to 100 ms: with 30 ms left it waits 30, and the bounds keep it from
    // waiting without end.
    oProcess.waitForReadyRead(static_cast<int>(qMin<qint64>(100, qMax<qint64>(1, lDeadline.remainingTime()))));
  }
  return true;
}

void TUserProcess::Send(const QString& aLine) {
  oProcess.write(aLine.toUtf8() + '\n');
  oProcess.waitForBytesWritten(5000);
}

bool TUserProcess::WaitForExit(int aTimeoutMs) {
  // The state is tested first because waitForFinished returns false for a process that has already
  // ended.
  const bool lDone = oProcess.state() == QProcess::NotRunning || oProcess.waitForFinished(aTimeoutMs);
  Read();
  return lDone && oProcess.exitStatus() == QProcess::NormalExit && oProcess.exitCode() == 0;
}

void TUserProcess::Kill() {
  oProcess.kill();
  oProcess.waitForFinished(10000);
  Read();
}

QStringList TUserProcess::Lines() {
  Read();
  return oLines;
}

QStringList TUserProcess::Boxes() {
  QStringList lBoxes;
  // Cuts off the four characters of the prefix: "BOX Salvar?" gives "Salvar?".
  for (const QString& lLine : Lines())
    if (lLine.startsWith(QLatin1String("BOX "))) lBoxes << lLine.mid(4);
  return lBoxes;
}

QString TUserProcess::Output() { return Lines().join(QLatin1Char('\n')); }

// ---------------------------------------------------------------------------------------------

TRowLock::TRowLock(const QString& aTable, int aID) {
  TDBConfig::GetInstance()->ConfigureSQLConn(&oConnection);
  oConnection.StartTransaction();
  // The delete is left uncommitted, which keeps the row locked against other transactions. A count
  // other than 1 means there was no such row and so no lock.
  EXPECT_EQ(oConnection.ExecuteDirect(QStringLiteral("delete from %1 where ID = %2").arg(aTable).arg(aID)), 1);
}

TRowLock::~TRowLock() {
  try {
    Release();
  } catch (const std::exception&) {
    // A server that was stopped under the lock took the transaction with it.
  }
}

void TRowLock::Release() {
  // The rollback brings the row back. The test for a transaction makes a second call harmless,
  // such as the destructor's after an explicit Release.
  if (oConnection.InTransaction()) oConnection.Rollback();
}

// ---------------------------------------------------------------------------------------------

void TServerFixture::SetUp() {
  TDatabaseFixture::SetUp();
  // An ASSERT that fails in a called function returns only from that function, so the failure has
  // to be asked for here and again after the sharing.
  if (HasFatalFailure()) return;
  ShareWithServer(Root());
  ShareWithServer(Root() + QStringLiteral("/Data"));
  ShareWithServer(DatabaseFile());
  if (HasFatalFailure()) return;
  qputenv("ISC_USER", "SYSDBA");
  qputenv("ISC_PASSWORD", ServerPassword(ServerStateDir()).toUtf8());
  // Comes last: the server needs access to the files, and the login must already be in the
  // environment.
  Connect();
}

QStringList TServerFixture::UserArgs(const QStringList& aSteps) const { return QStringList{ProgramFile()} + aSteps; }

bool TServerFixture::WaitForStatement(qint64 aPid, const QString& aPattern, int aTimeoutMs) {
  // The statement text is compared in upper case, so aPattern must be in upper case too. It is put
  // in after the process number, so its own % signs are not taken for place markers.
  const QString lQuery = QStringLiteral(
                             "select count(*) from MON$STATEMENTS s join MON$ATTACHMENTS a "
                             "on a.MON$ATTACHMENT_ID = s.MON$ATTACHMENT_ID "
                             "where a.MON$REMOTE_PID = %1 and s.MON$STATE = 1 and upper(s.MON$SQL_TEXT) like %2")
                             .arg(aPid)
                             .arg(TDBConfig::QuotedStr(aPattern));
  QDeadlineTimer lDeadline(aTimeoutMs);
  while (!lDeadline.hasExpired()) {
    // Each query runs in a transaction of its own, so each sees a new snapshot of the monitoring tables.
    if (Scalar(lQuery).toInt() > 0) return true;
    QThread::msleep(20);
  }
  return false;
}

// Must not be given this test's own process number: the asking connection would count itself and
// the result would never reach 0.
bool TServerFixture::WaitForNoAttachment(qint64 aPid, int aTimeoutMs) {
  const QString lQuery = QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID = %1").arg(aPid);
  QDeadlineTimer lDeadline(aTimeoutMs);
  while (!lDeadline.hasExpired()) {
    if (Scalar(lQuery).toInt() == 0) return true;
    QThread::msleep(20);
  }
  return false;
}

QStringList TServerFixture::LinesOf(int aReceitaID) {
  QStringList lLines = StoredLines(aReceitaID);
  // Sorted as ExpectedLines sorts, so that comparing the two does not depend on the stored order.
  lLines.sort();
  return lLines;
}

QString TServerFixture::TitleOf(int aReceitaID) {
  return Scalar(QStringLiteral("select Descricao from Receita where ID = %1").arg(aReceitaID)).toString();
}

QList<int> TServerFixture::AddIngredientes(const QString& aPrefix, int aCount) {
  QList<int> lIDs;
  for (int i = 0; i < aCount; ++i)
    lIDs << AddIngrediente(QStringLiteral("%1 %2").arg(aPrefix).arg(i), QStringLiteral("g"));
  return lIDs;
}

// Quantities follow the position, with a decimal comma: IDs 7 and 9 give "7=1,00" and "9=2,00".
QStringList TServerFixture::LineArgs(const QList<int>& aIngredientes) {
  QStringList lArgs;
  for (int i = 0; i < aIngredientes.size(); ++i)
    lArgs << QStringLiteral("%1=%2,00").arg(aIngredientes.at(i)).arg(i + 1);
  return lArgs;
}

// The counterpart of LineArgs for the same IDs, with a point: "7:1.00" and "9:2.00". The sort is
// by text, so a line of ID 10 comes before one of ID 9.
QStringList TServerFixture::ExpectedLines(const QList<int>& aIngredientes) {
  QStringList lLines;
  for (int i = 0; i < aIngredientes.size(); ++i)
    lLines << QStringLiteral("%1:%2.00").arg(aIngredientes.at(i)).arg(i + 1);
  lLines.sort();
  return lLines;
}
