// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseFixture.h"
#include "PlainRows.h"
#include "QtPrint.h"

#include <QMap>
#include <QProcess>
#include <QStringList>

// The tests' server: its state folder (MEXOLAR_SERVER_DIR, else the one CTest starts in the build
// tree) and the SYSDBA password it generated there at start.
QString ServerStateDir();
QString ServerPassword(const QString& aStateDir);
// Runs scripts/fb-server with aArgs, without ISC_PASSWORD unless aEnvironment gives it, with aInput
// on its standard input; its exit code, and what it printed in aOutput.
int RunServerScript(const QStringList& aArgs, QString* aOutput = nullptr,
                    const QMap<QString, QString>& aEnvironment = {}, const QByteArray& aInput = {});
// Lets the server's user reach a file or folder made by the tests (when they run as root the
// server runs as `firebird`; otherwise as the tests' own user, and nothing needs doing).
void ShareWithServer(const QString& aPath);

// Another user of the book: the helper program running its steps (see ServerUser.cpp) as a child
// process, killed if it is still running when this object goes.
class TUserProcess {
public:
  explicit TUserProcess(const QStringList& aArgs,
                        const QProcessEnvironment& aEnvironment = QProcessEnvironment::systemEnvironment());
  ~TUserProcess();
  TUserProcess(const TUserProcess&) = delete;
  TUserProcess& operator=(const TUserProcess&) = delete;

  qint64 Pid() const { return oProcess.processId(); }
  // Waits until it has printed a line that starts with aStart; false after the deadline or its end.
  bool WaitForLine(const QString& aStart, int aTimeoutMs = 30000);
  bool HasLine(const QString& aStart);
  void Send(const QString& aLine);
  bool WaitForExit(int aTimeoutMs = 30000);
  int ExitCode() const { return oProcess.exitCode(); }  // once it has ended of itself
  void Kill();                                          // SIGKILL, then waits for the process to be gone

  QStringList Lines();
  QStringList Boxes();  // the texts of the message boxes it showed
  QString Output();     // everything, for failure messages

private:
  void Read();

  QProcess oProcess;
  QStringList oLines;
  QByteArray oPartial;
};

// A row whose deletion another transaction holds open: a statement that needs the row (a recipe
// or a line referring to it) waits on it until Release() undoes the deletion.
class TRowLock {
public:
  TRowLock(const QString& aTable, int aID);
  ~TRowLock();
  void Release();

private:
  TSQLConnection oConnection;
};

// A fresh copy of the book served by the tests' server, with TDBConfig bound to a connection that
// reaches it over TCP like every other user's.
class TServerFixture : public TDatabaseFixture {
protected:
  void SetUp() override;

  // Arguments for a TUserProcess working on this fixture's book.
  QStringList UserArgs(const QStringList& aSteps) const;
  // Waits until a connection of the process aPid runs a statement whose text, in upper case, is
  // LIKE aPattern; a statement waiting on a lock shows as running.
  bool WaitForStatement(qint64 aPid, const QString& aPattern, int aTimeoutMs = 30000);
  // Waits until the server holds no connection of the process aPid (a killed process's transaction
  // is rolled back by then).
  bool WaitForNoAttachment(qint64 aPid, int aTimeoutMs = 30000);

  // The stored lines of a recipe as "ingredient:quantity", sorted; its title.
  QStringList LinesOf(int aReceitaID);
  QString TitleOf(int aReceitaID);

  // n fresh ingredients; their identifiers.
  QList<int> AddIngredientes(const QString& aPrefix, int aCount);
  static QStringList LineArgs(const QList<int>& aIngredientes);  // "ID=1,00", "ID=2,00", ...
  static QStringList ExpectedLines(const QList<int>& aIngredientes);
};
