// SPDX-License-Identifier: GPL-3.0-or-later
// The backup and restore of a book that a server holds: the program writes the backup the server
// sends, and refuses to restore, since the server's files are its owner's.
#include "ServerFixture.h"
#include "ui/main/FMain.h"
#include "MenuDriver.h"
#include "ModalDriver.h"
#include "platform/db/ServiceManager.h"
#include "app/Startup.h"
#include "data/CopiaSeguranca.h"
#include "data/CopiasAutomaticas.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "data/uDBConfiguration.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every test here starts with a book of one recipe, "Pudim", filed under Ana; the last test looks
// for that title in the restored copy.
class TServerBackupTest : public TServerFixture {
protected:
  void SetUp() override {
    TServerFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the inserts would run on a fixture that is not ready.
    if (HasFatalFailure()) return;
    const int lAna = AddResponsavel(QStringLiteral("Ana"));
    AddReceita({.Titulo = QStringLiteral("Pudim"), .Responsavel = lAna});
  }
  QString File(const QString& aName) const { return Root() + QLatin1Char('/') + aName; }
};

TEST_F(TServerBackupTest, TheBookIsAServerBook) {
  EXPECT_TRUE(TCopiaSeguranca(*TDBConfig::GetInstance()).IsServerMode());
}

TEST_F(TServerBackupTest, RestoreFromTheMainWindowIsRefusedAndTheBookIsUnchanged) {
  // Taken before the window exists, so the comparison at the end also covers anything that opening
  // the window might write.
  const auto lBefore = Snapshot();
  auto* lForm = new TfrmMain();
  lForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lForm));
  // No dialog may open: a file dialog would be an unexpected modal, closed and reported.
  TModalDriver lDriver(3000);
  ChooseMenuItem(lForm->menuBar(), {QStringLiteral("Arquivo"), QStringLiteral("Restaurar Cópia...")});
  // Runs the event loop a little longer, so a dialog opened by a queued event would also be seen
  // by the next check.
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Deleted before the assertions, since a fatal one returns from the test and would leave the
  // window alive.
  delete lForm;

  EXPECT_TRUE(lDriver.Failures().isEmpty()) << qPrintable(lDriver.Failures().join(QLatin1Char('\n')));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtInformation);
  EXPECT_EQ(Messages.first().Text, QStringLiteral("O livro de receitas está num servidor: quem restaura uma cópia "
                                                  "de segurança dele é o dono do servidor."));
  EXPECT_EQ(Snapshot(), lBefore);
  // A restore that replaces the book leaves this file, as the script test below shows; its absence
  // means the replacement never began.
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
}

TEST_F(TServerBackupTest, TheDataLayerRefusesToRestoreOnTheServerToo) {
  TCopiaSeguranca lCopia(*TDBConfig::GetInstance());
  // A real backup is made first, so the refusal below cannot be put down to a missing or
  // unreadable file.
  ASSERT_TRUE(lCopia.BackupReceitas(File("servidor.fbk")));
  Messages.clear();
  EXPECT_FALSE(lCopia.RestoreReceitas(File("servidor.fbk")));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtInformation);
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
}

// A login made for sharing may not use the server's backup service: the program says who makes the
// backups, and how, instead of the engine's text, and asks for no file.
TEST_F(TServerBackupTest, ASharersBackupSaysTheServersOwnerMakesThem) {
  const QString lLogin = QStringLiteral("COPIA%1").arg(getpid());
  Exec(QStringLiteral("create user %1 password 'Fuba123' using plugin Srp").arg(lLogin));
  TSQLConnection lUser;
  qputenv("ISC_USER", lLogin.toUtf8());
  qputenv("ISC_PASSWORD", "Fuba123");
  TDBConfig::GetInstance()->ConfigureSQLConn(&lUser);
  TDBConfig::GetInstance()->SetSQLConn(&lUser);
  // The data layer, asked directly, turns the service's refusal into the same message.
  EXPECT_FALSE(TCopiaSeguranca(*TDBConfig::GetInstance()).BackupReceitas(File("partilha.fbk")));

  auto* lForm = new TfrmMain();
  lForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lForm));
  {
    TModalDriver lDriver(3000);  // a file dialog would be an unexpected modal, closed and reported
    ChooseMenuItem(lForm->menuBar(), {QStringLiteral("Arquivo"), QStringLiteral("Cópia de Segurança...")});
    QTest::qWait(50);
    EXPECT_TRUE(lDriver.Failures().isEmpty()) << qPrintable(lDriver.Failures().join(QLatin1Char('\n')));
  }
  delete lForm;  // and the data-access object with it
  lUser.Close();
  TDBConfig::GetInstance()->SetSQLConn(&Connection);
  qputenv("ISC_USER", "SYSDBA");
  qputenv("ISC_PASSWORD", ServerPassword(ServerStateDir()).toUtf8());
  Exec(QStringLiteral("drop user %1 using plugin Srp").arg(lLogin));

  ASSERT_EQ(Messages.size(), 2);
  for (const TMessageBoxRequest& lMessage : Messages) {
    EXPECT_EQ(lMessage.Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(lMessage.Text, TCopiaSeguranca::ServerBackupMessage());
  }
  EXPECT_TRUE(TCopiaSeguranca::ServerBackupMessage().contains(QLatin1String("scripts/fb-server backup")));
  EXPECT_FALSE(QFileInfo::exists(File("partilha.fbk")));
  EXPECT_FALSE(QFileInfo::exists(File("partilha.fbk.parcial")));
}

// The program's end copies no book a server holds: a snapshot of a file the server has open would
// be no book at all, and the server's books are its owner's to keep.
TEST_F(TServerBackupTest, TheEndMakesNoAutomaticCopyOfAServersBook) {
  ASSERT_TRUE(TCopiasAutomaticas::Devida(DatabaseFile(), Today())) << "due, but for the server";
  QTimer::singleShot(0, [] { frmMain->close(); });
  EXPECT_EQ(RunReportingApplicationError([] { return RunMexolar(*TApplication::Instance()); }), 0);
  WaitForEndCopy();
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.value(0).Text);
  EXPECT_TRUE(TCopiasAutomaticas::Lista(DatabaseFile()).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(TCopiasAutomaticas::Pasta(DatabaseFile())));
}

TEST_F(TServerBackupTest, ABackupThroughTheServerGoesWhereOnlyTheUserMayWriteAndRestores) {
  // A folder the server's user cannot reach when the server runs as another user.
  ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("privada")));
  ASSERT_TRUE(QFile::setPermissions(File("privada"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QStringList lProgress;
  const mode_t lUmask = ::umask(022);
  const bool lWritten =
      TCopiaSeguranca(*TDBConfig::GetInstance())
          .BackupReceitas(File("privada/servidor.fbk"), [&](const QString& aLine) {
            lProgress << aLine + QStringLiteral(" ") +
                             QString::number(QFileInfo(File("privada/servidor.fbk.parcial")).permissions(), 16);
          });
  ::umask(lUmask);
  ASSERT_TRUE(lWritten);
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.isEmpty() ? QString() : Messages.first().Text);
  EXPECT_FALSE(lProgress.isEmpty()) << "the size written so far";
  // Readable by its owner only, and so was the partial file while it was written.
  const QFile::Permissions lOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
  EXPECT_EQ(QFileInfo(File("privada/servidor.fbk")).permissions(), lOwnerOnly);
  for (const QString& lLine : lProgress)
    EXPECT_TRUE(lLine.endsWith(QStringLiteral(" ") + QString::number(lOwnerOnly, 16))) << qPrintable(lLine);
  EXPECT_FALSE(QFileInfo::exists(File("privada/servidor.fbk.parcial")));
  ASSERT_TRUE(QFile::copy(File("privada/servidor.fbk"), File("servidor.fbk")));

  // The server's owner restores it, through the same services.
  TServiceManager(QStringLiteral("SYSDBA"), ServerPassword(ServerStateDir()), true)
      .Restore(File("servidor.fbk"), File("restaurado.gdb"));
  TSQLConnection lRestored;
  for (const QString& lEntry : Connection.Params())
    lRestored.Params() << (lEntry.startsWith(QLatin1String("Database="))
                               ? QStringLiteral("Database=") + File("restaurado.gdb")
                               : lEntry);
  lRestored.Open();
  const TQueryResult lRows = lRestored.Query(QStringLiteral("select Descricao from Receita"));
  ASSERT_EQ(lRows.Rows.size(), 1);
  EXPECT_EQ(lRows.Rows.first().first().toString(), QStringLiteral("Pudim"));
}

}  // namespace

namespace {

// The server's owner keeps copies with scripts/fb-server: a server of this test's own, since a
// restore stops and starts the server it serves the book from.
class TServerScriptBackupTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const QString& lPath : {Root(), Root() + QStringLiteral("/Data"), DatabaseFile()}) ShareWithServer(lPath);
    BeforeServer();
    if (HasFatalFailure()) return;
    oState = Root() + QStringLiteral("/estado");
    qputenv("MEXOLAR_SERVER_DIR", QFile::encodeName(oState));
    qputenv("MEXOLAR_BOOKS_DIR", QFile::encodeName(Root() + QStringLiteral("/Data")));
    QString lOutput;
    ASSERT_EQ(RunServerScript({QStringLiteral("start")}, &lOutput), 0) << qPrintable(lOutput);
  }
  void TearDown() override {
    RunServerScript({QStringLiteral("stop")});
    Connection.Close();
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    qunsetenv("MEXOLAR_SERVER_DIR");
    qunsetenv("MEXOLAR_BOOKS_DIR");
    TDatabaseFixture::TearDown();
  }

  // What the book must hold before this test's server serves it.
  virtual void BeforeServer() {}
  // Opens Connection on the book through the suite's own server, while this test's server does not
  // hold the book: the tests' client library reaches files only through that one.
  void ConnectThroughTestServer() {
    qputenv("ISC_USER", "SYSDBA");
    // MEXOLAR_SERVER_DIR names this test's server now.
    qputenv("ISC_PASSWORD", ServerPassword(QStringLiteral(MEXOLAR_TEST_SERVER_DIR)).toUtf8());
    Connect();
  }

  // Runs aSQL on the book through this test's server; what isql printed.
  QString Isql(const QString& aSQL) {
    QProcess lIsql;
    QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
    lEnvironment.insert(QStringLiteral("FIREBIRD"), oState + QStringLiteral("/client"));
    lEnvironment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    lEnvironment.insert(QStringLiteral("ISC_PASSWORD"), ServerPassword(oState));
    lIsql.setProcessEnvironment(lEnvironment);
    lIsql.setProcessChannelMode(QProcess::MergedChannels);
    lIsql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), DatabaseFile()});
    lIsql.write(aSQL.toUtf8() + "\n");
    lIsql.closeWriteChannel();
    EXPECT_TRUE(lIsql.waitForFinished(30000));
    return QString::fromUtf8(lIsql.readAll());
  }
  // The ingredients' names in order, "Pimenta,Sal".
  QString Ingredientes() {
    const QString lOutput = Isql(QStringLiteral("set list on; select cast(list(Nome, ',') as varchar(500)) as NOMES "
                                                "from (select Nome from Ingrediente order by Nome);"))
                                .simplified();
    return lOutput.startsWith(QLatin1String("NOMES ")) ? lOutput.mid(6) : lOutput;
  }
  int Script(const QStringList& aArgs, const QMap<QString, QString>& aEnvironment = {}) {
    QString lOutput;
    const int lCode = RunServerScript(aArgs, &lOutput, aEnvironment);
    oOutput += lOutput;
    return lCode;
  }

  QString oState;
  QString oOutput;  // everything the script printed, for failure messages
};

// The ingredients tell the two states apart: "Sal" alone is the book as backed up, "Pimenta,Sal"
// the book as changed afterwards.
TEST_F(TServerScriptBackupTest, TheOwnerBacksUpAndRestoresAndACutBackupChangesNothing) {
  // The commit matters: the backup works in another transaction and would not see an uncommitted
  // row.
  Isql(QStringLiteral("insert into Ingrediente (Nome) values ('Sal'); commit;"));
  const QString lBackup = Root() + QStringLiteral("/dono.fbk");
  ASSERT_EQ(Script({QStringLiteral("backup"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  Isql(QStringLiteral("insert into Ingrediente (Nome) values ('Pimenta'); commit;"));
  ASSERT_EQ(Ingredientes(), QStringLiteral("Pimenta,Sal"));

  QFile lCut(Root() + QStringLiteral("/cortada.fbk"));
  QFile lWhole(lBackup);
  ASSERT_TRUE(lWhole.open(QIODevice::ReadOnly) && lCut.open(QIODevice::WriteOnly));
  // Keeps only the first half of the bytes, so the file begins as a proper backup and then breaks
  // off.
  lCut.write(lWhole.read(lWhole.size() / 2));
  // Closing flushes the buffered bytes, so the script finds the full half on disk.
  lCut.close();
  EXPECT_NE(Script({QStringLiteral("restore"), lCut.fileName(), DatabaseFile()}), 0) << qPrintable(oOutput);
  // This query goes through the server, so it shows both that the later row survived and that the
  // book is still being served.
  EXPECT_EQ(Ingredientes(), QStringLiteral("Pimenta,Sal"));
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));

  ASSERT_EQ(Script({QStringLiteral("restore"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  EXPECT_EQ(Script({QStringLiteral("status")}), 0) << "the server runs again\n" << qPrintable(oOutput);
  // Pimenta was added after the backup, so its absence proves that the contents were really
  // replaced.
  EXPECT_EQ(Ingredientes(), QStringLiteral("Sal"));
  EXPECT_TRUE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
}

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// The owner's backups carry the persons' rows: written for the owner alone whatever the umask, the
// partial file a killed backup left taken away, and none left by a backup that fails.
TEST_F(TServerScriptBackupTest, TheOwnersBackupIsReadableByTheOwnerOnly) {
  const mode_t lUmask = ::umask(022);
  const QString lBackup = Root() + QStringLiteral("/dono.fbk");
  QFile lLeftover(lBackup + QStringLiteral(".parcial"));
  ASSERT_TRUE(lLeftover.open(QIODevice::WriteOnly));
  lLeftover.write("what a killed backup left");
  lLeftover.close();
  ASSERT_TRUE(lLeftover.setPermissions(QFile::permissions(lLeftover.fileName()) | QFile::ReadOther));
  const int lCode = Script({QStringLiteral("backup"), lBackup, DatabaseFile()});
  const int lFailed = Script(
      {QStringLiteral("backup"), Root() + QStringLiteral("/falha.fbk"), Root() + QStringLiteral("/Data/NENHUM.gdb")});
  ::umask(lUmask);
  ASSERT_EQ(lCode, 0) << qPrintable(oOutput);
  EXPECT_EQ(QFileInfo(lBackup).permissions(), kOwnerOnly);
  EXPECT_FALSE(QFileInfo::exists(lLeftover.fileName()));
  EXPECT_NE(lFailed, 0) << qPrintable(oOutput);
  EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("/falha.fbk")));
  EXPECT_FALSE(QFileInfo::exists(Root() + QStringLiteral("/falha.fbk.parcial")));
}

// backup --keep N FOLDER: the night's backup goes into the folder under the book's name and the
// time, and only the newest N of that book stay; other files stay too.
TEST_F(TServerScriptBackupTest, KeepRotatesTheBooksBackupsInAFolder) {
  const QString lFolder = Root() + QStringLiteral("/noites");
  ASSERT_TRUE(QDir().mkpath(lFolder));
  const QStringList lOlder = {QStringLiteral("RECEITA-2026-12-30-030000.fbk"),
                              QStringLiteral("RECEITA-2026-12-31-030000.fbk"),
                              QStringLiteral("RECEITA-2027-01-01-030000.fbk")};
  const QStringList lOthers = {QStringLiteral("OUTRO-2026-12-30-030000.fbk"), QStringLiteral("RECEITA-notas.txt")};
  for (const QString& lName : lOlder + lOthers) {
    QFile lFile(lFolder + QLatin1Char('/') + lName);
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
  }
  ASSERT_EQ(Script({QStringLiteral("backup"), QStringLiteral("--keep"), QStringLiteral("2"), lFolder, DatabaseFile()}),
            0)
      << qPrintable(oOutput);
  QStringList lLeft = QDir(lFolder).entryList(QDir::Files, QDir::Name);
  const QStringList lNew =
      lLeft.filter(QRegularExpression(QStringLiteral("^RECEITA-2\\d{3}-\\d\\d-\\d\\d-\\d{6}\\.fbk$")));
  ASSERT_EQ(lNew.size(), 2) << qPrintable(lLeft.join(QLatin1Char(' ')));
  EXPECT_EQ(lNew.first(), lOlder.last());
  EXPECT_GT(QFileInfo(lFolder + QLatin1Char('/') + lNew.last()).size(), 0);
  EXPECT_EQ(QFileInfo(lFolder + QLatin1Char('/') + lNew.last()).permissions(), kOwnerOnly);
  for (const QString& lName : lOthers) EXPECT_TRUE(lLeft.contains(lName)) << qPrintable(lName);
  for (const QString& lBad : {QStringLiteral("0"), QStringLiteral("dois"), QStringLiteral("-1")})
    EXPECT_NE(Script({QStringLiteral("backup"), QStringLiteral("--keep"), lBad, lFolder, DatabaseFile()}), 0)
        << qPrintable(lBad);
  EXPECT_EQ(QDir(lFolder).entryList(QDir::Files, QDir::Name), lLeft);
}

// The script killed (SIGKILL) right after each of its steps of a restore: the restore itself, the old
// book's second name, the older previous book replaced, the restored book in place.
class TKilledScriptRestoreTest : public TServerScriptBackupTest, public ::testing::WithParamInterface<int> {};

TEST_P(TKilledScriptRestoreTest, LeavesAWholeBookThatOpens) {
  const int lKillAt = GetParam();
  Isql(QStringLiteral("insert into Ingrediente (Nome) values ('Sal'); commit;"));
  const QString lBackup = Root() + QStringLiteral("/dono.fbk");
  ASSERT_EQ(Script({QStringLiteral("backup"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  Isql(QStringLiteral("insert into Ingrediente (Nome) values ('Pimenta'); commit;"));
  // A restore before, so that an older previous book is there to be replaced.
  ASSERT_EQ(Script({QStringLiteral("restore"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  Isql(QStringLiteral("insert into Ingrediente (Nome) values ('Pimenta'); commit;"));
  ASSERT_EQ(Ingredientes(), QStringLiteral("Pimenta,Sal"));

  // Stand-ins for the commands of the restore that count each call that did its work, and kill
  // the script at the chosen one.
  const QString lBin = Root() + QStringLiteral("/passos");
  ASSERT_TRUE(QDir().mkpath(lBin));
  for (const char* lCommand : {"fbsvcmgr", "ln", "mv"}) {
    const QString lReal = QStandardPaths::findExecutable(QString::fromLatin1(lCommand));
    ASSERT_FALSE(lReal.isEmpty()) << lCommand;
    QFile lWrapper(lBin + QLatin1Char('/') + QString::fromLatin1(lCommand));
    ASSERT_TRUE(lWrapper.open(QIODevice::WriteOnly));
    // The script is the outermost process running fb-server above the stand-in (a command in a
    // subshell has that subshell for its parent).
    lWrapper.write(QStringLiteral(R"sh(#!/bin/bash
"%1" "$@"; rc=$?
# A call that failed (the script retries a crashed fbsvcmgr) is no step of the restore.
[ "$rc" -eq 0 ] || exit "$rc"
echo "$0 $*" >>"$PASSOS"
if [ "$(wc -l <"$PASSOS")" -eq "$MATAR_NO_PASSO" ]; then
  p=$PPID
  while q=$(ps -o ppid= -p "$p" | tr -d ' ') && tr '\0' ' ' <"/proc/$q/cmdline" | grep -q fb-server; do p=$q; done
  kill -KILL "$p"
fi
exit $rc
)sh")
                       .arg(lReal)
                       .toUtf8());
    lWrapper.close();
    ASSERT_TRUE(lWrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
  }
  const QString lSteps = Root() + QStringLiteral("/passos.txt");
  const int lCode = Script({QStringLiteral("restore"), lBackup, DatabaseFile()},
                           {{QStringLiteral("PATH"), lBin + QLatin1Char(':') + qEnvironmentVariable("PATH")},
                            {QStringLiteral("PASSOS"), lSteps},
                            {QStringLiteral("MATAR_NO_PASSO"), QString::number(lKillAt)}});
  QFile lStepsFile(lSteps);
  ASSERT_TRUE(lStepsFile.open(QIODevice::ReadOnly));
  const QString lStepsDone = QString::fromUtf8(lStepsFile.readAll());
  ASSERT_EQ(lCode, -1) << "killed\n" << qPrintable(lStepsDone + oOutput);
  ASSERT_EQ(lStepsDone.count(QLatin1Char('\n')), lKillAt) << qPrintable(lStepsDone);

  // The book opens, as it was or as the backup holds it.
  Script({QStringLiteral("stop")});
  ConnectThroughTestServer();
  QStringList lIngredientes;
  for (const auto& lRow : Rows(QStringLiteral("select Nome from Ingrediente order by Nome")))
    lIngredientes << lRow.first().toString();
  Connection.Close();
  EXPECT_EQ(lIngredientes.join(QLatin1Char(',')), lKillAt == 4 ? QStringLiteral("Sal") : QStringLiteral("Pimenta,Sal"))
      << qPrintable(lStepsDone);

  // And the next restore clears what the killed one left.
  ASSERT_EQ(Script({QStringLiteral("start")}), 0) << qPrintable(oOutput);
  ASSERT_EQ(Script({QStringLiteral("restore"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  EXPECT_EQ(Ingredientes(), QStringLiteral("Sal"));
  EXPECT_EQ(QDir(Root() + QStringLiteral("/Data")).entryList(QDir::Files, QDir::Name),
            QStringList({QStringLiteral("RECEITA.gdb"), QStringLiteral("RECEITA.gdb.anterior")}));
}

std::string KillStepName(const ::testing::TestParamInfo<int>& aInfo) {
  static const char* const kNames[] = {"", "AfterTheRestore", "AfterTheSecondName", "AfterThePreviousBook",
                                       "AfterTheSwap"};
  return kNames[aInfo.param];
}

INSTANTIATE_TEST_SUITE_P(ServerScript, TKilledScriptRestoreTest, ::testing::Values(1, 2, 3, 4), KillStepName);

// A book of the size cooks keep, backed up and restored by the server's owner, all four tables
// compared.
class TBigScriptBackupTest : public TServerScriptBackupTest {
protected:
  void BeforeServer() override {
    ConnectThroughTestServer();
    const int lAna = AddResponsavel(QStringLiteral("Ana"));
    const int lFuba = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"), 3.5);
    AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"), 0.8);
    WriteReceitas(Connection,
                  {.Count = 50000,
                   .Titulo = QStringLiteral("'Receita de avó nº ' || :r"),
                   .Categoria = QStringLiteral("'Categoria ' || mod(:r, 50)"),
                   .Responsavel = QString::number(lAna),
                   .Rendimento = QStringLiteral("mod(:r, 24) + 1"),
                   .Preparo = QStringLiteral("'Misture os ingredientes secos numa tigela grande, junte os líquidos "
                                             "aos poucos e leve ao forno pré-aquecido a 180 graus por ' || (30 + "
                                             "mod(:r, 30)) || ' minutos, até dourar.'"),
                   .Obs = QStringLiteral("'Rende bem; sirva morno com café. Nº ' || :r"),
                   .DtCadastro = QStringLiteral("dateadd(-mod(:r, 3000) day to date '2024-06-30')"),
                   .Lines = 6,
                   .Ingrediente = QString::number(lFuba) + QStringLiteral(" + mod(:l, 2)"),
                   .Quantidade = QStringLiteral("(mod(:r + :l, 40) + 1) / 4.0")});
    oBackedUp = Digest();
    Connection.Close();
  }

  // Every row of the four tables, as the fixture's Snapshot() reads them but joined by the server
  // and hashed here: fetched over the network the rows themselves would take most of the test.
  QMap<QString, QString> Digest() {
    QMap<QString, QString> lDigest;
    for (const char* lTable : {"Receita", "ReceitaFinal", "Ingrediente", "Responsavel"}) {
      QStringList lColumns;
      for (const auto& lRow : Rows(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where "
                                                  "rdb$relation_name = upper('%1') order by rdb$field_position")
                                       .arg(QLatin1String(lTable))))
        lColumns << QStringLiteral("coalesce(cast(%1 as varchar(1000)), '<null>')").arg(lRow.first().toString());
      QCryptographicHash lHash(QCryptographicHash::Sha256);
      int lRows = 0;
      Connection.Stream(QStringLiteral("select %1 from %2 order by ID")
                            .arg(lColumns.join(QStringLiteral(" || '|' || ")), QLatin1String(lTable)),
                        [&](const TCursorRow& aRow) {
                          lHash.addData(aRow.AsString(0).toUtf8().append('\n'));
                          ++lRows;
                        });
      lDigest.insert(QLatin1String(lTable),
                     QStringLiteral("%1 rows, %2").arg(lRows).arg(QString::fromLatin1(lHash.result().toHex())));
    }
    return lDigest;
  }
  QMap<QString, QString> oBackedUp;
};

TEST_F(TBigScriptBackupTest, FiftyThousandRecipesComeBackWhole) {
  const QString lBackup = Root() + QStringLiteral("/grande.fbk");
  ASSERT_EQ(Script({QStringLiteral("backup"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  ASSERT_GE(QFileInfo(lBackup).size(), 30 * 1000 * 1000);
  Isql(
      QStringLiteral("delete from ReceitaFinal where RECEITA_ID > (select max(ID) - 1000 from Receita); "
                     "insert into Ingrediente (Nome) values ('Sal'); commit;"));
  ASSERT_EQ(Script({QStringLiteral("restore"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  ASSERT_EQ(Script({QStringLiteral("stop")}), 0) << qPrintable(oOutput);
  ConnectThroughTestServer();
  EXPECT_EQ(Digest(), oBackedUp);
  Connection.Close();
}

}  // namespace
