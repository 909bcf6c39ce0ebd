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
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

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
    // SetUp gives the recipe two lines with different ingredients, so the smallest INGREDIENTES_ID
    // matches exactly one of them: one line goes and one stays.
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
  // The first restore has already left a file under the Previous name, so this one meets an
  // occupied name and must still succeed without a message.
  ASSERT_TRUE(Copia().RestoreReceitas(File("copia.fbk")));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(Previous()));
}

// A book of the size cooks keep: its backup is tens of megabytes, fed to the restore in many
// pieces.
TEST_F(TCopiaSegurancaTest, ABookOfFiftyThousandRecipesComesBackWhole) {
  const int lAna = Scalar(QStringLiteral("select min(ID) from Responsavel")).toInt();
  const int lFuba = Scalar(QStringLiteral("select min(ID) from Ingrediente")).toInt();
  WriteReceitas(Connection, {.Count = 50000,
                             .Titulo = QStringLiteral("'Receita de avó nº ' || :r"),
                             .Categoria = QStringLiteral("'Categoria ' || mod(:r, 50)"),
                             .Responsavel = QString::number(lAna),
                             .Rendimento = QStringLiteral("mod(:r, 24) + 1"),
                             .Preparo = QStringLiteral(
                                 "'Misture os ingredientes secos numa tigela grande, junte os líquidos aos "
                                 "poucos e leve ao forno pré-aquecido a 180 graus por ' || (30 + mod(:r, 30)) "
                                 "|| ' minutos, até dourar.'"),
                             .Obs = QStringLiteral("'Rende bem; sirva morno com café. Nº ' || :r"),
                             .DtCadastro = QStringLiteral("dateadd(-mod(:r, 3000) day to date '2024-06-30')"),
                             .Lines = 6,
                             .Ingrediente = QString::number(lFuba) + QStringLiteral(" + mod(:l, 2)"),
                             .Quantidade = QStringLiteral("(mod(:r + :l, 40) + 1) / 4.0")});
  const auto lBackedUp = Snapshot();
  ASSERT_TRUE(Copia().BackupReceitas(File("grande.fbk")));
  ASSERT_GE(QFileInfo(File("grande.fbk")).size(), 30 * 1000 * 1000);

  ChangeBook();
  Exec(QStringLiteral("delete from ReceitaFinal where RECEITA_ID > (select max(ID) - 1000 from Receita)"));
  ASSERT_TRUE(Copia().RestoreReceitas(File("grande.fbk")));

  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.isEmpty() ? QString() : Messages.first().Text);
  const auto lRestored = Snapshot();
  for (auto it = lBackedUp.cbegin(); it != lBackedUp.cend(); ++it) {
    EXPECT_EQ(lRestored.value(it.key()).size(), it.value().size()) << qPrintable(it.key());
    EXPECT_TRUE(lRestored.value(it.key()) == it.value()) << qPrintable(it.key());
  }
}

struct TDamagedCase {
  const char* Name;
  std::function<QByteArray(const QByteArray&)> Damage;  // the backup's bytes -> what is left of them
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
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

// Four kinds of damage: the first half of a real backup, its first 100 bytes, no bytes, and text
// that was never a backup. The last lambda turns Name into the test's suffix, so names must be
// unique and made of letters, digits or underscores.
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
  EXPECT_FALSE(QFileInfo::exists(lTarget + QStringLiteral(".parcial")));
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

// Every backup carries the persons' rows: it is for its owner's eyes only, whatever the umask, and
// so is the partial file while it is written; one that a killed backup left goes at the next.
TEST_F(TCopiaSegurancaTest, ABackupIsReadableByItsOwnerOnlyAndTakesTheLeftoverPartialAway) {
  const mode_t lUmask = ::umask(022);
  QFile lLeftover(File("copia.fbk.parcial"));
  ASSERT_TRUE(lLeftover.open(QIODevice::WriteOnly));
  lLeftover.write("what a killed backup left");
  lLeftover.close();
  ASSERT_TRUE(QFile::setPermissions(lLeftover.fileName(),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  QStringList lPartialModes;
  const bool lWritten = Copia().BackupReceitas(File("copia.fbk"), [&](const QString&) {
    lPartialModes << QString::number(QFileInfo(File("copia.fbk.parcial")).permissions(), 16);
  });
  ::umask(lUmask);
  ASSERT_TRUE(lWritten);
  EXPECT_EQ(QFileInfo(File("copia.fbk")).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
  EXPECT_FALSE(QFileInfo::exists(File("copia.fbk.parcial")));
  ASSERT_FALSE(lPartialModes.isEmpty());
  lPartialModes.removeDuplicates();
  EXPECT_EQ(lPartialModes, QStringList{QString::number(
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser, 16)});
  // And it restores.
  EXPECT_TRUE(Copia().RestoreReceitas(File("copia.fbk")));
}

// The program killed (SIGKILL, in a child process) at a moment of a backup or a restore, the swap
// included: the book's name then holds the book as it was or the restored one, whole, and the next
// backup or restore clears what the killed one left.
struct TKillCase {
  const char* Name;
  const char* Operation;  // backup | restore
  const char* Kind;       // linha: after that line of the service's output; passo: after that step of the swap
  int At;
  bool Restored;  // the book then is the restored one
};

void PrintTo(const TKillCase& aCase, std::ostream* aStream) { *aStream << aCase.Name; }

class TKilledCopyTest : public TCopiaSegurancaTest, public ::testing::WithParamInterface<TKillCase> {};

TEST_P(TKilledCopyTest, LeavesAWholeBookThatOpens) {
  const TKillCase& c = GetParam();
  const auto lBackedUp = Snapshot();
  ASSERT_TRUE(Copia().BackupReceitas(File("copia.fbk")));
  ChangeBook();
  const auto lChanged = Snapshot();
  const bool lBackup = QLatin1String(c.Operation) == QLatin1String("backup");
  const QString lFile = File(lBackup ? "nova.fbk" : "copia.fbk");

  // The child is the book's only user while it runs.
  Connection.Close();
  QProcess lHelper;
  lHelper.setProcessChannelMode(QProcess::MergedChannels);
  // A process killed inside the engine can die holding a mutex of the lock folder's shared memory,
  // which would hang every later process of the machine that shares the folder: the child gets a
  // lock folder of its own. It is the book's only user, so nothing needs to see its locks.
  QTemporaryDir lChildLocks;
  ASSERT_TRUE(lChildLocks.isValid());
  QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
  lEnvironment.insert(QStringLiteral("FIREBIRD_LOCK"), lChildLocks.path());
  lHelper.setProcessEnvironment(lEnvironment);
  lHelper.start(QStringLiteral(MEXOLAR_COPIA_HELPER), {ProgramFile(), QString::fromLatin1(c.Operation), lFile,
                                                       QString::fromLatin1(c.Kind), QString::number(c.At)});
  ASSERT_TRUE(lHelper.waitForFinished(60000));
  const QString lOutput = QString::fromUtf8(lHelper.readAll());
  ASSERT_EQ(lHelper.exitStatus(), QProcess::CrashExit) << qPrintable(lOutput);
  ASSERT_TRUE(lOutput.contains(QStringLiteral("KILLED %1 %2").arg(c.Kind).arg(c.At))) << qPrintable(lOutput);

  Connection.Open();
  EXPECT_TRUE(Snapshot() == (c.Restored ? lBackedUp : lChanged)) << qPrintable(lOutput);
  const QFile::Permissions lOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
  if (lBackup) {
    EXPECT_FALSE(QFileInfo::exists(lFile));
    if (QFileInfo::exists(lFile + QStringLiteral(".parcial"))) {
      EXPECT_EQ(QFileInfo(lFile + QStringLiteral(".parcial")).permissions(), lOwnerOnly);
    }
    ASSERT_TRUE(Copia().BackupReceitas(lFile));
    EXPECT_FALSE(QFileInfo::exists(lFile + QStringLiteral(".parcial")));
    EXPECT_EQ(QFileInfo(lFile).permissions(), lOwnerOnly);
  }
  ASSERT_TRUE(Copia().RestoreReceitas(File("copia.fbk")));
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.isEmpty() ? QString() : Messages.first().Text);
  EXPECT_TRUE(Snapshot() == lBackedUp);
  const QStringList lLeft = QDir(Root() + QStringLiteral("/Data")).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(lLeft, QStringList({QStringLiteral("RECEITA.gdb"), QStringLiteral("RECEITA.gdb.anterior")}));
}

INSTANTIATE_TEST_SUITE_P(CopiaSeguranca, TKilledCopyTest,
                         ::testing::Values(TKillCase{"BackupAtItsStart", "backup", "linha", 1, false},
                                           TKillCase{"BackupHalfWay", "backup", "linha", 100, false},
                                           TKillCase{"RestoreAtItsStart", "restore", "linha", 1, false},
                                           TKillCase{"RestoreHalfWay", "restore", "linha", 100, false},
                                           TKillCase{"SwapOldBookLinked", "restore", "passo", 1, false},
                                           TKillCase{"SwapPreviousReplaced", "restore", "passo", 2, false},
                                           TKillCase{"SwapDone", "restore", "passo", 3, true}),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(TCopiaSegurancaTest, TheEmbeddedBookIsNoServerBook) { EXPECT_FALSE(Copia().IsServerMode()); }

TEST(TCopiaSegurancaNames, DefaultFileNameCarriesTheDay) {
  // The year is padded to four digits and month and day to two: 7 March 2011 gives 2011-03-07, and
  // the year 999 gives 0999.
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
