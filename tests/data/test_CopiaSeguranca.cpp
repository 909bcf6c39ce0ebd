// SPDX-License-Identifier: GPL-3.0-or-later
// The book's backup and restore through the engine's services: a restore brings back every table
// as it was when the backup was written, and a backup that cannot be restored leaves the book alone.
#include "DatabaseFixture.h"
#include "QtPrint.h"
#include "data/CopiaSeguranca.h"
#include "data/uDBConfiguration.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

class TCopiaSegurancaTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    const int lAna = AddResponsavel(QStringLiteral("Ana Luíza"));
    const int lFuba = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"), 3.5);
    const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"), 0.8);
    oReceita = AddReceita({QStringLiteral("Bolo \"da vó\""),
                           QStringLiteral("Bolos"),
                           lAna,
                           8,
                           QStringLiteral("Misture.\r\nAsse."),
                           QStringLiteral("Açúcar à parte"),
                           {{lFuba, 2.5}, {lOvo, 2.5}}});
  }

  QString File(const QString& aName) const { return Root() + QLatin1Char('/') + aName; }
  QString Previous() const { return TCopiaSeguranca::PreviousFileName(DatabaseFile()); }

  // Changes a row of every kind, so that a restore has something to undo everywhere.
  void ChangeBook() {
    Exec(QStringLiteral("update Receita set Descricao = 'Outro' where ID = %1").arg(oReceita));
    Exec(QStringLiteral("delete from ReceitaFinal where RECEITA_ID = %1 and INGREDIENTES_ID = "
                        "(select min(INGREDIENTES_ID) from ReceitaFinal)")
             .arg(oReceita));
    AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
    AddResponsavel(QStringLiteral("Beto"));
  }

  static TCopiaSeguranca Copia() { return TCopiaSeguranca(*TDBConfig::GetInstance()); }
  int oReceita = 0;
};

TEST_F(TCopiaSegurancaTest, RestoreBringsBackEveryTableAndKeepsTheReplacedBook) {
  const auto lBackedUp = Snapshot();
  QStringList lLines;
  ASSERT_TRUE(Copia().BackupReceitas(File("copia.fbk"), [&](const QString& aLine) { lLines << aLine; }));
  EXPECT_EQ(lLines.filter(QStringLiteral("data for table")).size(), Copia().StepCount())
      << qPrintable(lLines.join(QLatin1Char('\n')));

  ChangeBook();
  const auto lChanged = Snapshot();
  ASSERT_NE(lChanged, lBackedUp);
  ASSERT_TRUE(Copia().RestoreReceitas(File("copia.fbk")));

  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Snapshot(), lBackedUp);
  EXPECT_FALSE(QFileInfo::exists(DatabaseFile() + QStringLiteral(".restaurado")));
  // New rows go on after the restored ones instead of colliding with them.
  EXPECT_GT(AddIngrediente(QStringLiteral("Canela"), QStringLiteral("g")),
            Scalar(QStringLiteral("select max(ID) from Ingrediente where Nome <> 'Canela'")).toInt());

  // The replaced book is the changed one, and it still opens.
  Connection.Close();
  ASSERT_TRUE(QFile::rename(Previous(), DatabaseFile() + QStringLiteral(".restaurado")));
  ASSERT_TRUE(QFile::remove(DatabaseFile()));
  ASSERT_TRUE(QFile::rename(DatabaseFile() + QStringLiteral(".restaurado"), DatabaseFile()));
  Connection.Open();
  EXPECT_EQ(Snapshot(), lChanged);
}

TEST_F(TCopiaSegurancaTest, ASecondRestoreReplacesTheOlderPreviousBook) {
  ASSERT_TRUE(Copia().BackupReceitas(File("copia.fbk")));
  ChangeBook();
  ASSERT_TRUE(Copia().RestoreReceitas(File("copia.fbk")));
  ChangeBook();
  ASSERT_TRUE(Copia().RestoreReceitas(File("copia.fbk")));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(Previous()));
}

struct TDamagedCase {
  const char* Name;
  std::function<QByteArray(const QByteArray&)> Damage;  // the backup's bytes -> what is left of them
};

void PrintTo(const TDamagedCase& aCase, std::ostream* aStream) { *aStream << aCase.Name; }

class TDamagedBackupTest : public TCopiaSegurancaTest, public ::testing::WithParamInterface<TDamagedCase> {};

TEST_P(TDamagedBackupTest, ShowsAMessageAndLeavesTheBookUnchanged) {
  ASSERT_TRUE(Copia().BackupReceitas(File("copia.fbk")));
  QFile lBackup(File("copia.fbk"));
  ASSERT_TRUE(lBackup.open(QIODevice::ReadOnly));
  const QByteArray lDamaged = GetParam().Damage(lBackup.readAll());
  lBackup.close();
  QFile lFile(File("danificada.fbk"));
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
  lFile.write(lDamaged);
  lFile.close();
  ChangeBook();
  const auto lBefore = Snapshot();

  EXPECT_FALSE(Copia().RestoreReceitas(File("danificada.fbk")));

  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtError);
  EXPECT_TRUE(Messages.first().Text.startsWith(
      QStringLiteral("A cópia de segurança \"%1\" não pôde ser restaurada").arg(File("danificada.fbk"))))
      << qPrintable(Messages.first().Text);
  EXPECT_TRUE(Messages.first().Text.contains(QStringLiteral("O livro não foi alterado.")))
      << qPrintable(Messages.first().Text);
  EXPECT_EQ(Snapshot(), lBefore);
  EXPECT_FALSE(QFileInfo::exists(Previous()));
  EXPECT_FALSE(QFileInfo::exists(DatabaseFile() + QStringLiteral(".restaurado")));
}

INSTANTIATE_TEST_SUITE_P(
    CopiaSeguranca, TDamagedBackupTest,
    ::testing::Values(TDamagedCase{"CutInHalf", [](const QByteArray& b) { return b.left(b.size() / 2); }},
                      TDamagedCase{"CutNearTheStart", [](const QByteArray& b) { return b.left(100); }},
                      TDamagedCase{"Empty", [](const QByteArray&) { return QByteArray(); }},
                      TDamagedCase{"NoBackupAtAll", [](const QByteArray&) { return QByteArray("Bolo de fubá\n"); }}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(TCopiaSegurancaTest, RestoreOfAMissingFileLeavesTheBookUnchanged) {
  const auto lBefore = Snapshot();
  EXPECT_FALSE(Copia().RestoreReceitas(File("nenhuma.fbk")));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages.first().Text.contains(File("nenhuma.fbk"))) << qPrintable(Messages.first().Text);
  EXPECT_EQ(Snapshot(), lBefore);
}

TEST_F(TCopiaSegurancaTest, ABackupThatCannotBeWrittenSaysWhereAndLeavesNoFile) {
  const QString lTarget = File("sem-pasta/copia.fbk");
  EXPECT_FALSE(Copia().BackupReceitas(lTarget));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages.first().Type, TMsgDlgType::mtError);
  EXPECT_TRUE(Messages.first().Text.startsWith(
      QStringLiteral("Não foi possível gravar a cópia de segurança \"%1\".").arg(lTarget)))
      << qPrintable(Messages.first().Text);
  EXPECT_FALSE(QFileInfo::exists(lTarget));
}

TEST_F(TCopiaSegurancaTest, AFailedBackupLeavesAnOlderBackupOfThatNameAsItWas) {
  QFile lOlder(File("copia.fbk"));
  ASSERT_TRUE(lOlder.open(QIODevice::WriteOnly));
  lOlder.write("a backup of last week");
  lOlder.close();
  // The engine cannot make its file where a folder stands.
  ASSERT_TRUE(QDir(Root()).mkpath(QStringLiteral("copia.fbk.parcial/ocupado")));

  EXPECT_FALSE(Copia().BackupReceitas(File("copia.fbk")));
  ASSERT_EQ(Messages.size(), 1);
  ASSERT_TRUE(lOlder.open(QIODevice::ReadOnly));
  EXPECT_EQ(lOlder.readAll(), QByteArray("a backup of last week"));
}

TEST_F(TCopiaSegurancaTest, TheEmbeddedBookIsNoServerBook) { EXPECT_FALSE(Copia().IsServerMode()); }

TEST(TCopiaSegurancaNames, DefaultFileNameCarriesTheDay) {
  const struct {
    QDate Day;
    const char* Name;
  } lCases[] = {
      {QDate(2026, 12, 22), "RECEITA-2026-12-22.fbk"},
      {QDate(2011, 3, 7), "RECEITA-2011-03-07.fbk"},
      {QDate(999, 1, 1), "RECEITA-0999-01-01.fbk"},
  };
  for (const auto& c : lCases) EXPECT_EQ(TCopiaSeguranca::DefaultFileName(c.Day), QString::fromLatin1(c.Name));
}

}  // namespace
