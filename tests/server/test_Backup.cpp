// The backup and restore of a book that a server holds: the program writes the backup the server
// sends, and refuses to restore, since the server's files are its owner's.
#include "ServerFixture.h"
#include "FMain.h"
#include "MenuDriver.h"
#include "ModalDriver.h"
#include "ServiceManager.h"
#include "uCopiaSeguranca.h"
#include "uDBConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTest>

namespace {

class TServerBackupTest : public TServerFixture {
protected:
  void SetUp() override {
    TServerFixture::SetUp();
    if (HasFatalFailure()) return;
    const int lAna = AddResponsavel(QStringLiteral("Ana"));
    Exec(QStringLiteral("insert into Receita (Descricao, Quantidade, Responsavel) values ('Pudim', 4, %1)").arg(lAna));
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
    lRestored.Params() << (lEntry.startsWith(QLatin1String("Database=")) ? QStringLiteral("Database=") + File("restaurado.gdb")
                                                                          : lEntry);
  lRestored.Open();
  const TQueryResult lRows = lRestored.Query(QStringLiteral("select Descricao from Receita"));
  ASSERT_EQ(lRows.Rows.size(), 1);
  EXPECT_EQ(lRows.Rows.first().first().toString(), QStringLiteral("Pudim"));
}

}  // namespace
