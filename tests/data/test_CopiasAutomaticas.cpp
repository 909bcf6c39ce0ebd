// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic copies of the book: where they go, what their names say, which of them a rotation
// keeps, and that a copy made from the closed book's snapshot restores the book.
#include "DatabaseFixture.h"
#include "QtPrint.h"
#include "data/CopiaSeguranca.h"
#include "data/CopiasAutomaticas.h"
#include "data/uDBConfiguration.h"
#include "platform/Notation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

QList<QDate> Days(const QDate& aFrom, const QDate& aTo, int aStep = 1) {
  QList<QDate> lDays;
  for (QDate d = aFrom; d <= aTo; d = d.addDays(aStep)) lDays << d;
  return lDays;
}

QDate D(const char* aText) { return Notation::DateFromText(QString::fromLatin1(aText)); }

QList<QDate> Sorted(QList<QDate> aDays) {
  std::sort(aDays.begin(), aDays.end());
  return aDays;
}

TEST(TCopiasAutomaticasRotation, KeepsTheLastSevenDaysAndTheNewestOfEachOfTheLastFourWeeks) {
  const struct {
    const char* Name;
    QList<QDate> Made;
    QList<QDate> Removed;
  } lCases[] = {
      {"no copies", {}, {}},
      {"fewer than seven", Days(D("2027-01-01"), D("2027-01-05")), {}},
      {"exactly seven", Days(D("2027-01-01"), D("2027-01-07")), {}},
      // Thirty days to Saturday the 30th: the 24th to the 30th daily; the weeks of the 25th (the 30th),
      // of the 18th (the 24th), of the 11th (the 17th) and of the 4th (the 10th) weekly.
      {"a month of daily copies", Days(D("2027-01-01"), D("2027-01-30")),
       Days(D("2027-01-01"), D("2027-01-09")) + Days(D("2027-01-11"), D("2027-01-16")) +
           Days(D("2027-01-18"), D("2027-01-23"))},
      {"one a week for ten weeks", Days(D("2027-01-04"), D("2027-03-08"), 7),
       Days(D("2027-01-04"), D("2027-01-18"), 7)},
      // A cook who cooks at weekends: the 7 newest are the last three weekends and a half; the four
      // weeks are among them.
      {"weekends",
       {D("2027-01-02"), D("2027-01-03"), D("2027-01-09"), D("2027-01-10"), D("2027-01-16"), D("2027-01-17"),
        D("2027-01-23"), D("2027-01-24"), D("2027-01-30")},
       {D("2027-01-02"), D("2027-01-03")}},
      // A long pause: the seven newest reach back past it, to the 8th to 10th of November, and so do
      // the weeks (that of the 18th of January, of the 9th and of the 2nd of November: the 8th).
      {"after a pause", Days(D("2026-11-02"), D("2026-11-10")) + Days(D("2027-01-20"), D("2027-01-23")),
       Days(D("2026-11-02"), D("2026-11-07"))},
  };
  for (const auto& c : lCases) {
    QList<QDate> lShuffled = c.Made;
    std::reverse(lShuffled.begin(), lShuffled.end());
    EXPECT_EQ(Sorted(TCopiasAutomaticas::Descartadas(lShuffled)), Sorted(c.Removed)) << c.Name;
  }
}

class TCopiasAutomaticasTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    oAna = AddResponsavel(QStringLiteral("Ana"));
    AddReceita({QStringLiteral("Pudim"), QStringLiteral("Doces"), oAna, 8, QStringLiteral("Asse.")});
    TCopiasAutomaticas::SetLigadas(true);
  }
  void TearDown() override {
    QDir(TCopiasAutomaticas::Pasta(DatabaseFile())).removeRecursively();
    TCopiasAutomaticas::SetLigadas(true);
    TDatabaseFixture::TearDown();
  }
  QString Pasta() const { return TCopiasAutomaticas::Pasta(DatabaseFile()); }
  void Plant(const QString& aName) {
    ASSERT_TRUE(QDir().mkpath(Pasta()));
    QFile lFile(Pasta() + QLatin1Char('/') + aName);
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly)) << qPrintable(lFile.fileName());
  }
  // The end's copy, as the program makes it once it has closed the book.
  bool MakeCopy(const QDate& aDay, int aRecipes) {
    Connection.Close();
    TCopiasAutomaticas lCopia(DatabaseFile(), aDay, aRecipes);
    const bool lMade = lCopia.Prepara() && lCopia.Conclui();
    Connection.Open();
    return lMade;
  }
  int oAna = 0;
};

TEST_F(TCopiasAutomaticasTest, LiveInTheUsersDataFolderOneFolderABook) {
  const QString lData = qEnvironmentVariable("XDG_DATA_HOME");
  ASSERT_FALSE(lData.isEmpty());
  EXPECT_TRUE(Pasta().startsWith(lData + QStringLiteral("/mexolar/copias/RECEITA-"))) << qPrintable(Pasta());
  EXPECT_NE(TCopiasAutomaticas::Pasta(Root() + QStringLiteral("/Outra/Data/RECEITA.gdb")), Pasta());
  EXPECT_EQ(TCopiasAutomaticas::NomeDaCopia(DatabaseFile(), D("2027-01-02"), 1234),
            QStringLiteral("RECEITA-2027-01-02 (1234 receitas).fbk"));
}

TEST_F(TCopiasAutomaticasTest, TheListReadsDayAndRecipesFromTheNamesNewestFirst) {
  for (const char* lName :
       {"RECEITA-2027-01-02 (12 receitas).fbk", "RECEITA-2026-12-31 (9 receitas).fbk",
        "RECEITA-2027-01-03 (0 receitas).fbk", "RECEITA-2027-01-04.fbk", "OUTRO-2027-01-05 (1 receitas).fbk",
        "RECEITA-2027-01-06 (3 receitas).fbk.parcial", "RECEITA-2027-13-40 (3 receitas).fbk"})
    Plant(QString::fromLatin1(lName));
  QStringList lGot;
  for (const auto& c : TCopiasAutomaticas::Lista(DatabaseFile()))
    lGot << QStringLiteral("%1 %2 %3")
                .arg(Notation::DateText(c.Dia))
                .arg(c.Receitas)
                .arg(QFileInfo(c.Arquivo).fileName());
  EXPECT_EQ(lGot, QStringList({"2027-01-03 0 RECEITA-2027-01-03 (0 receitas).fbk",
                               "2027-01-02 12 RECEITA-2027-01-02 (12 receitas).fbk",
                               "2026-12-31 9 RECEITA-2026-12-31 (9 receitas).fbk"}));
}

TEST_F(TCopiasAutomaticasTest, AreDueOnceADayAndNeverWhenTurnedOff) {
  EXPECT_TRUE(TCopiasAutomaticas::Devida(DatabaseFile(), D("2027-01-02"))) << "the first end makes one";
  Plant(QStringLiteral("RECEITA-2027-01-01 (1 receitas).fbk"));
  EXPECT_TRUE(TCopiasAutomaticas::Devida(DatabaseFile(), D("2027-01-02")));
  Plant(QStringLiteral("RECEITA-2027-01-02 (1 receitas).fbk"));
  EXPECT_FALSE(TCopiasAutomaticas::Devida(DatabaseFile(), D("2027-01-02")));
  EXPECT_TRUE(TCopiasAutomaticas::Devida(DatabaseFile(), D("2027-01-03")));
  Plant(QStringLiteral("RECEITA-2027-01-09 (1 receitas).fbk"));
  EXPECT_TRUE(TCopiasAutomaticas::Devida(DatabaseFile(), D("2027-01-03"))) << "a clock set back";
  TCopiasAutomaticas::SetLigadas(false);
  EXPECT_FALSE(TCopiasAutomaticas::Devida(DatabaseFile(), D("2027-01-03")));
  // The setting lives in the user's settings file.
  QSettings lSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mexolar"), QStringLiteral("Mexolar"));
  EXPECT_EQ(lSettings.value(QStringLiteral("Copias/Automaticas")).toBool(), false);
  EXPECT_FALSE(TCopiasAutomaticas::Devida(Root() + QStringLiteral("/Nenhum/Data/RECEITA.gdb"), D("2027-01-03")));
}

TEST_F(TCopiasAutomaticasTest, ACopyOfTheClosedBookRestoresItAndIsTheUsersAlone) {
  const auto lCopied = Snapshot();
  ASSERT_TRUE(MakeCopy(D("2027-01-02"), 1));
  const QList<TCopiasAutomaticas::TCopia> lCopias = TCopiasAutomaticas::Lista(DatabaseFile());
  ASSERT_EQ(lCopias.size(), 1);
  EXPECT_EQ(lCopias.first().Dia, D("2027-01-02"));
  EXPECT_EQ(lCopias.first().Receitas, 1);
  EXPECT_EQ(QFileInfo(lCopias.first().Arquivo).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
  EXPECT_EQ(QFileInfo(Pasta()).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                                  QFile::WriteUser | QFile::ExeUser);
  EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QFileInfo(lCopias.first().Arquivo).fileName()})
      << "the snapshot is gone";

  Exec(QStringLiteral("delete from ReceitaFinal"));
  Exec(QStringLiteral("delete from Receita"));
  ASSERT_TRUE(TCopiaSeguranca(*TDBConfig::GetInstance()).RestoreReceitas(lCopias.first().Arquivo));
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.value(0).Text);
  EXPECT_EQ(Snapshot(), lCopied);
}

TEST_F(TCopiasAutomaticasTest, EachCopyRotatesTheFolderAndClearsWhatAKilledOneLeft) {
  // Copies of every day of December, and what a copy killed on the 31st left.
  for (const QDate& d : Days(D("2026-12-01"), D("2026-12-31")))
    Plant(TCopiasAutomaticas::NomeDaCopia(DatabaseFile(), d, 1));
  Plant(QStringLiteral("RECEITA-2027-01-01 (1 receitas).fbk.parcial"));
  Plant(QStringLiteral("RECEITA.instantaneo"));
  Plant(QStringLiteral("notas.txt"));
  ASSERT_TRUE(MakeCopy(D("2027-01-01"), 1));

  QStringList lLeft = QDir(Pasta()).entryList(QDir::Files, QDir::Name);
  // The 26th to the 1st daily; the weeks of Monday the 28th (the 1st), the 21st (the 27th), the 14th
  // (the 20th) and the 7th (the 13th).
  QStringList lExpected;
  for (const QDate& d : Days(D("2026-12-26"), D("2027-01-01")) + QList<QDate>{D("2026-12-20"), D("2026-12-13")})
    lExpected << TCopiasAutomaticas::NomeDaCopia(DatabaseFile(), d, 1);
  lExpected << QStringLiteral("notas.txt");
  lExpected.sort();
  EXPECT_EQ(lLeft, lExpected);
}

}  // namespace
