// SPDX-License-Identifier: GPL-3.0-or-later
// The backup and restore of a book that a server holds: the program writes the backup the server
// sends, and refuses to restore, since the server's files are its owner's.
#include "ServerFixture.h"
#include "ui/main/FMain.h"
#include "MenuDriver.h"
#include "ModalDriver.h"
#include "platform/db/ServiceManager.h"
#include "data/CopiaSeguranca.h"
#include "data/uDBConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QTest>

namespace {

class TServerBackupTest : public TServerFixture {
protected:
  void SetUp() override {
    TServerFixture::SetUp();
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
  const auto lBefore = Snapshot();
  auto* lForm = new TfrmMain();
  lForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lForm));
  // No dialog may open: a file dialog would be an unexpected modal, closed and reported.
  TModalDriver lDriver(3000);
  ChooseMenuItem(lForm->menuBar(), {QStringLiteral("Arquivo"), QStringLiteral("Restaurar Cópia...")});
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  delete lForm;

  EXPECT_TRUE(lDriver.Failures().isEmpty()) << qPrintable(lDriver.Failures().join(QLatin1Char('\n')));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtInformation);
  EXPECT_EQ(Messages.first().Text, QStringLiteral("O livro de receitas está num servidor: quem restaura uma cópia "
                                                  "de segurança dele é o dono do servidor."));
  EXPECT_EQ(Snapshot(), lBefore);
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
}

TEST_F(TServerBackupTest, TheDataLayerRefusesToRestoreOnTheServerToo) {
  TCopiaSeguranca lCopia(*TDBConfig::GetInstance());
  ASSERT_TRUE(lCopia.BackupReceitas(File("servidor.fbk")));
  Messages.clear();
  EXPECT_FALSE(lCopia.RestoreReceitas(File("servidor.fbk")));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtInformation);
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
}

TEST_F(TServerBackupTest, ABackupThroughTheServerGoesWhereOnlyTheUserMayWriteAndRestores) {
  // A folder the server's user cannot reach when the server runs as another user.
  ASSERT_TRUE(QDir(Root()).mkdir(QStringLiteral("privada")));
  ASSERT_TRUE(QFile::setPermissions(File("privada"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QStringList lProgress;
  ASSERT_TRUE(TCopiaSeguranca(*TDBConfig::GetInstance())
                  .BackupReceitas(File("privada/servidor.fbk"), [&](const QString& aLine) { lProgress << aLine; }));
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.isEmpty() ? QString() : Messages.first().Text);
  EXPECT_FALSE(lProgress.isEmpty()) << "the size written so far";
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
    oState = Root() + QStringLiteral("/estado");
    qputenv("MEXOLAR_SERVER_DIR", QFile::encodeName(oState));
    qputenv("MEXOLAR_BOOKS_DIR", QFile::encodeName(Root() + QStringLiteral("/Data")));
    QString lOutput;
    ASSERT_EQ(RunServerScript({QStringLiteral("start")}, &lOutput), 0) << qPrintable(lOutput);
  }
  void TearDown() override {
    RunServerScript({QStringLiteral("stop")});
    qunsetenv("MEXOLAR_SERVER_DIR");
    qunsetenv("MEXOLAR_BOOKS_DIR");
    TDatabaseFixture::TearDown();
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
  int Script(const QStringList& aArgs) {
    QString lOutput;
    const int lCode = RunServerScript(aArgs, &lOutput);
    oOutput += lOutput;
    return lCode;
  }

  QString oState;
  QString oOutput;  // everything the script printed, for failure messages
};

TEST_F(TServerScriptBackupTest, TheOwnerBacksUpAndRestoresAndACutBackupChangesNothing) {
  Isql(QStringLiteral("insert into Ingrediente (Nome) values ('Sal'); commit;"));
  const QString lBackup = Root() + QStringLiteral("/dono.fbk");
  ASSERT_EQ(Script({QStringLiteral("backup"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  Isql(QStringLiteral("insert into Ingrediente (Nome) values ('Pimenta'); commit;"));
  ASSERT_EQ(Ingredientes(), QStringLiteral("Pimenta,Sal"));

  QFile lCut(Root() + QStringLiteral("/cortada.fbk"));
  QFile lWhole(lBackup);
  ASSERT_TRUE(lWhole.open(QIODevice::ReadOnly) && lCut.open(QIODevice::WriteOnly));
  lCut.write(lWhole.read(lWhole.size() / 2));
  lCut.close();
  EXPECT_NE(Script({QStringLiteral("restore"), lCut.fileName(), DatabaseFile()}), 0) << qPrintable(oOutput);
  EXPECT_EQ(Ingredientes(), QStringLiteral("Pimenta,Sal"));
  EXPECT_FALSE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));

  ASSERT_EQ(Script({QStringLiteral("restore"), lBackup, DatabaseFile()}), 0) << qPrintable(oOutput);
  EXPECT_EQ(Script({QStringLiteral("status")}), 0) << "the server runs again\n" << qPrintable(oOutput);
  EXPECT_EQ(Ingredientes(), QStringLiteral("Sal"));
  EXPECT_TRUE(QFileInfo::exists(TCopiaSeguranca::PreviousFileName(DatabaseFile())));
}

}  // namespace
