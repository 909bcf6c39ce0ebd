// SPDX-License-Identifier: GPL-3.0-or-later
// The responsible register's statements: insert, alteration, the browser's search and the recipe
// editor's lists, on a real database; passwords reach it only as salted hashes.
#include "DatabaseFixture.h"
#include "data/SchemaParts.h"
#include "data/uDBConfiguration.h"
#include "data/Senha.h"

#include <QDate>
#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Runs the register's operations through the TDBConfig singleton and reads the result back with
// plain SQL, so what was stored is checked apart from the code that stored it. The fixture opens a
// connection before each test; rows come either from SaveResponsavel or from the direct insert
// helper, which skips hashing. Static builders give the statement text, instance methods run it,
// and message boxes land in the shared Messages list. Column() shows what the register itself
// holds, while StoredSenha() gives the hash kept for the same identifier. Two tests go beyond
// single statements: one closes and reopens the database, the other runs its operations in a child
// process short of memory.
class TResponsaveisTest : public TDatabaseFixture {
protected:
  // The base fixture must be set up first, since Connect() works on what it prepares.
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
  // Asked for at each use and not kept in a member: one test destroys the instance and connects
  // again, after which a stored pointer would dangle.
  TDBConfig* DB() { return TDBConfig::GetInstance(); }

  // A stored person, arranged directly: registered on 7 March 2011 with the stored form aSenha.
  int AddPessoa(const QString& aNome, const QString& aSenha) {
    // Both texts go into one arg() call, which replaces the two placeholders in a single pass, so
    // a %1 or %2 inside a name would stay as it is. The returning clause gives the new key without
    // a second query.
    return Scalar(QStringLiteral("insert into Responsavel (Nome, Telefone, Email, Login, Senha, DtCadastro, IsUser) "
                                 "values (%1, '1133334444', 'a@b.br', 'login', %2, '2011-03-07', 0) returning ID")
                      .arg(TDBConfig::QuotedStr(aNome), TDBConfig::QuotedStr(aSenha)))
        .toInt();
  }
  // The column name is pasted in unquoted, so it must be a plain identifier written by the test
  // itself.
  QVariant Column(const QString& aColumn, int aId) {
    return Scalar(QStringLiteral("select %1 from Responsavel where ID = %2").arg(aColumn).arg(aId));
  }
  // Looks the row up by name because SaveResponsavel reports only success or failure. The name
  // must therefore be unique within the test.
  int IdOf(const QString& aNome) {
    return Scalar(QStringLiteral("select ID from Responsavel where Nome = %1").arg(TDBConfig::QuotedStr(aNome)))
        .toInt();
  }
};

TEST_F(TResponsaveisTest, InsertIsTheWorkedStatement) {
  // The password is the second argument but the fifth column, after Login. The builder takes the
  // date as an argument, which keeps the expected text constant.
  const QString lSql = TDBConfig::SaveResponsavelSQL(QStringLiteral("Diz"), QString(), QString(), QString(), QString(),
                                                     false, QDate(2011, 3, 7));
  EXPECT_EQ(lSql, QStringLiteral("Insert into Responsavel (Nome, Telefone, Email, Login, Senha, DtCadastro, IsUser) "
                                 "values ('Diz', '', '', '', '', '2011-03-07', '0')"));
  // The same text is then run, so the literal above is known to be accepted by the database and to
  // insert exactly one row.
  ASSERT_EQ(Exec(lSql), 1);
  // The date column comes back as a QDateTime at midnight and the flag as a 64-bit integer,
  // although the statement wrote '0' as quoted text that the database converted.
  EXPECT_EQ(Rows(QStringLiteral("select Nome, Senha, DtCadastro, IsUser from Responsavel")),
            (QList<QVector<QVariant>>{
                {QStringLiteral("Diz"), QStringLiteral(""), QDateTime(QDate(2011, 3, 7), QTime(0, 0)), qint64(0)}}));
}

TEST_F(TResponsaveisTest, InsertStoresTheDayOfInsertionAndAnEmptyPasswordAsTheEmptyText) {
  // SaveResponsavel takes no date, so the day is read before and after the call. A run that
  // crosses midnight may store either day, and both are accepted further down.
  const QDate lBefore = QDate::currentDate();
  EXPECT_TRUE(DB()->SaveResponsavel(QStringLiteral("Diz"), QString(), QStringLiteral("1133334444"),
                                    QStringLiteral("diz@casa.br"), QString(), false));
  const QDate lAfter = QDate::currentDate();
  EXPECT_TRUE(Messages.isEmpty());
  const auto lRows =
      Rows(QStringLiteral("select Nome, Telefone, Email, Login, Senha, DtCadastro, IsUser from Responsavel"));
  ASSERT_EQ(lRows.size(), 1);
  const QVector<QVariant>& r = lRows[0];
  EXPECT_EQ(r[0].toString(), QStringLiteral("Diz"));
  EXPECT_EQ(r[1].toString(), QStringLiteral("1133334444"));
  EXPECT_EQ(r[2].toString(), QStringLiteral("diz@casa.br"));
  // Comparing QVariants and not their toString() is what tells the two apart: a NULL would also
  // turn into an empty string.
  EXPECT_EQ(r[3], QVariant(QStringLiteral(""))) << "empty, not NULL";
  EXPECT_EQ(r[4], QVariant(QStringLiteral(""))) << "no password: the empty text, not NULL";
  const QDate lStored = r[5].toDate();
  EXPECT_TRUE(lStored == lBefore || lStored == lAfter) << qPrintable(lStored.toString(Qt::ISODate));
  EXPECT_EQ(r[6].toInt(), 0);
}

TEST_F(TResponsaveisTest, APasswordIsStoredAsASaltedHashOfItEvenForANonUser) {
  ASSERT_TRUE(DB()->SaveResponsavel(QStringLiteral("Ana"), QStringLiteral("segredo"), QString(), QString(),
                                    QStringLiteral("ana"), false));
  // IsUser is false here, which shows that hashing depends on there being a password and not on
  // the flag.
  const int lId = IdOf(QStringLiteral("Ana"));
  EXPECT_EQ(Column(QStringLiteral("Senha"), lId).toString(), QStringLiteral("*")) << "the register holds the marker";
  const QString lSenha = StoredSenha(lId);
  // The prefix shows the format, the next check that the typed text is not embedded in it, and the
  // last that the hash really belongs to this password.
  EXPECT_TRUE(lSenha.startsWith(QStringLiteral("$argon2id$"))) << qPrintable(lSenha);
  EXPECT_FALSE(lSenha.contains(QStringLiteral("segredo")));
  EXPECT_TRUE(VerifySenha(lSenha, QStringLiteral("segredo")));
}

TEST_F(TResponsaveisTest, AlterationTextAssignsSenhaOnlyForATypedPassword) {
  // The third argument is the password. When it is empty the Senha assignment is left out of the
  // set list altogether, since writing Senha = '' would erase the password of a person whose phone
  // number alone was edited.
  EXPECT_EQ(TDBConfig::AlterReponsavelSQL(5, QStringLiteral("Ana"), QString(), QStringLiteral("1133334444"),
                                          QStringLiteral("ana@x.br"), QStringLiteral("ana"), true),
            QStringLiteral("Update Responsavel set Nome = 'Ana', Telefone = '1133334444', Email = 'ana@x.br', "
                           "Login = 'ana', IsUser = '1' where ID = 5"));
  // The builder writes the password argument exactly as given, so hashing has to happen before it
  // is called. The apostrophe in the name is doubled to D''Ávila.
  EXPECT_EQ(TDBConfig::AlterReponsavelSQL(5, QStringLiteral("D'Ávila"), QStringLiteral("$argon2id$h"), QString(),
                                          QString(), QString(), false),
            QStringLiteral("Update Responsavel set Nome = 'D''Ávila', Telefone = '', Email = '', "
                           "Login = '', Senha = '$argon2id$h', IsUser = '0' where ID = 5"));
}

TEST_F(TResponsaveisTest, AlterationWithoutAPasswordKeepsSenhaAndTheRegistrationDate) {
  // The stored form is only shaped like a hash. It is never verified here, just compared, so a
  // change of a single character would show.
  const int lId = AddPessoa(QStringLiteral("Ana"), QStringLiteral("$argon2id$guardada"));
  // A second row guards the where clause: without it, an update that touched the whole table would
  // pass.
  const int lOther = AddPessoa(QStringLiteral("Diz"), QString());
  EXPECT_TRUE(DB()->AlterReponsavel(lId, QStringLiteral("Ana Maria"), QString(), QStringLiteral("11987654321"),
                                    QStringLiteral("ana@x.br"), QStringLiteral("ana"), true));
  EXPECT_TRUE(Messages.isEmpty());
  // Senha reads as the marker and DtCadastro is still the 7 March 2011 that AddPessoa wrote, while
  // the other columns carry the new values.
  EXPECT_EQ(Rows(QStringLiteral("select Nome, Telefone, Email, Login, Senha, DtCadastro, IsUser from Responsavel "
                                "where ID = %1")
                     .arg(lId)),
            (QList<QVector<QVariant>>{{QStringLiteral("Ana Maria"), QStringLiteral("11987654321"),
                                       QStringLiteral("ana@x.br"), QStringLiteral("ana"), QStringLiteral("*"),
                                       QDateTime(QDate(2011, 3, 7), QTime(0, 0)), qint64(1)}}));
  EXPECT_EQ(StoredSenha(lId), QStringLiteral("$argon2id$guardada"));
  EXPECT_EQ(Column(QStringLiteral("Nome"), lOther).toString(), QStringLiteral("Diz")) << "only that row changes";
}

TEST_F(TResponsaveisTest, AlterationWithAPasswordStoresANewHashOfIt) {
  ASSERT_TRUE(DB()->SaveResponsavel(QStringLiteral("Ana"), QStringLiteral("segredo"), QString(), QString(),
                                    QStringLiteral("ana"), true));
  const int lId = IdOf(QStringLiteral("Ana"));
  // Both values are read before the alteration, as the row keeps no trace of them afterwards.
  const QString lOld = StoredSenha(lId);
  const QDate lRegistered = Column(QStringLiteral("DtCadastro"), lId).toDate();
  ASSERT_TRUE(DB()->AlterReponsavel(lId, QStringLiteral("Ana"), QStringLiteral("nova senha"), QString(), QString(),
                                    QStringLiteral("ana"), true));
  const QString lNew = StoredSenha(lId);
  EXPECT_EQ(Column(QStringLiteral("Senha"), lId).toString(), QStringLiteral("*"));
  // A different text alone would prove little, because salting changes the hash even for the same
  // password. The two VerifySenha checks show that the new password is accepted and the old one no
  // longer is.
  EXPECT_NE(lNew, lOld);
  EXPECT_NE(lNew, QStringLiteral("nova senha"));
  EXPECT_TRUE(lNew.startsWith(QStringLiteral("$argon2id$"))) << qPrintable(lNew);
  EXPECT_TRUE(VerifySenha(lNew, QStringLiteral("nova senha")));
  EXPECT_FALSE(VerifySenha(lNew, QStringLiteral("segredo")));
  EXPECT_EQ(Column(QStringLiteral("DtCadastro"), lId).toDate(), lRegistered);
}

TEST_F(TResponsaveisTest, TheUserFlagIsTheQuotedOneOrZeroInBothStatements) {
  // Each case gives the flag, its quoted form in the statement and the integer read back. The loop
  // saves with the flag, then alters with its opposite, so both directions of the change are
  // covered.
  const struct {
    bool IsUser;
    const char* Flag;
    int Stored;
  } lCases[] = {{true, "'1'", 1}, {false, "'0'", 0}};
  for (const auto& c : lCases) {
    // The flag's text, apostrophes included, doubles as the person's name. This gives each case
    // its own row for IdOf() to find, and the name needs quoting as well.
    const QString lNome = QString::fromLatin1(c.Flag);
    // The flag is the last value of the insert, so the text has to end in , '1') or , '0').
    EXPECT_TRUE(
        TDBConfig::SaveResponsavelSQL(lNome, QString(), QString(), QString(), QString(), c.IsUser, QDate(2011, 3, 7))
            .endsWith(QStringLiteral(", ") + QString::fromLatin1(c.Flag) + QLatin1Char(')')));
    ASSERT_TRUE(DB()->SaveResponsavel(lNome, QString(), QString(), QString(), QString(), c.IsUser));
    const int lId = IdOf(lNome);
    EXPECT_EQ(Column(QStringLiteral("IsUser"), lId).toInt(), c.Stored) << c.Flag;
    EXPECT_TRUE(TDBConfig::AlterReponsavelSQL(lId, lNome, QString(), QString(), QString(), QString(), !c.IsUser)
                    .contains(QStringLiteral("IsUser = ") + QString::fromLatin1(!c.IsUser ? "'1'" : "'0'")));
    ASSERT_TRUE(DB()->AlterReponsavel(lId, lNome, QString(), QString(), QString(), QString(), !c.IsUser));
    // The opposite of the stored value: 1 - 1 = 0 for the first case and 1 - 0 = 1 for the second.
    EXPECT_EQ(Column(QStringLiteral("IsUser"), lId).toInt(), 1 - c.Stored) << c.Flag;
  }
}

TEST_F(TResponsaveisTest, AlteringAnIdentifierNoRowHasShowsTheBoxAndGivesFalse) {
  const int lId = AddPessoa(QStringLiteral("Ana"), QString());
  // One row exists, so lId + 100 cannot match. The statement itself is valid and changes no row,
  // and that is what must be reported as a failure.
  EXPECT_FALSE(
      DB()->AlterReponsavel(lId + 100, QStringLiteral("Diz"), QString(), QString(), QString(), QString(), false));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(Messages[0].Caption, ApplicationTitle());
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Não foi possível alterar Responsável."));
  EXPECT_EQ(Column(QStringLiteral("Nome"), lId).toString(), QStringLiteral("Ana"));
}

// The register holds only a marker; the hash lives where no login but the book's owner reads it,
// whatever statement writes the row.
TEST_F(TResponsaveisTest, TheRegisterHoldsAMarkerAndTheHashLivesApart) {
  const int lAna = AddPessoa(QStringLiteral("Ana"), QStringLiteral("$argon2id$um"));
  const int lBia = AddPessoa(QStringLiteral("Bia"), QString());
  // The cases run in order on the same row, each starting from the state the previous one left.
  // For example, the marker is written back while the second hash is kept and so changes nothing,
  // but after the empty text has removed the hash, the same marker ends up as the empty text.
  // Reordering them changes the expected values.
  const struct {
    const char* Name;
    const char* Statement;  // %1: Ana's identifier
    const char* Senha;      // Ana's Senha after it
    const char* Hash;       // her hash after it
  } lCases[] = {
      {"inserted with a hash", "", "*", "$argon2id$um"},
      {"altered without Senha", "update Responsavel set Nome = 'Ana Maria' where ID = %1", "*", "$argon2id$um"},
      {"a new hash", "update Responsavel set Senha = '$argon2id$dois' where ID = %1", "*", "$argon2id$dois"},
      {"the marker written back", "update Responsavel set Senha = Senha where ID = %1", "*", "$argon2id$dois"},
      {"the empty text", "update Responsavel set Senha = '' where ID = %1", "", ""},
      {"the marker with no hash kept", "update Responsavel set Senha = '*' where ID = %1", "", ""},
      {"a hash again", "update Responsavel set Senha = '$argon2id$tres' where ID = %1", "*", "$argon2id$tres"},
      {"a new identifier", "update Responsavel set ID = ID + 1000 where ID = %1", "*", "$argon2id$tres"},
  };
  int lId = lAna;
  for (const auto& c : lCases) {
    // The first case has an empty statement and only checks what the insert in AddPessoa left
    // behind.
    if (*c.Statement) Exec(QString::fromLatin1(c.Statement).arg(lId));
    // Wrapped in QByteArray to compare characters, since == between two char pointers would
    // compare addresses. From here on lId follows the row to its new key, so the checks below and
    // the final delete use the new identifier.
    if (QByteArray(c.Name) == "a new identifier") {
      EXPECT_EQ(StoredSenha(lId), QString()) << "nothing stays under the old identifier";
      lId += 1000;
    }
    EXPECT_EQ(Column(QStringLiteral("Senha"), lId).toString(), QString::fromLatin1(c.Senha)) << c.Name;
    EXPECT_EQ(StoredSenha(lId), QString::fromLatin1(c.Hash)) << c.Name;
  }
  EXPECT_EQ(Column(QStringLiteral("Senha"), lBia).toString(), QString());
  Exec(QStringLiteral("delete from Responsavel where ID = %1").arg(lId));
  // Bia's row is still in the register, so a count of zero also shows that an empty password keeps
  // no row in the hash table.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ResponsavelSenha")).toInt(), 0) << "a row goes with its hash";
}

// A book made before the hashes moved: opening it as its owner moves every hash and keeps every row.
TEST_F(TResponsaveisTest, ABookWhoseHashesLayInTheRegisterKeepsThemAllWhenOpened) {
  const int lAna = AddPessoa(QStringLiteral("Ana"), QString());
  const int lBia = AddPessoa(QStringLiteral("Bia"), QString());
  const int lCid = AddPessoa(QStringLiteral("Cid"), QString());
  // The trigger goes first, because Firebird refuses to drop a table that a trigger still depends
  // on.
  for (const char* lDrop : {"drop trigger Responsavel_Senha", "drop table ResponsavelSenha"})
    Exec(QString::fromLatin1(lDrop));
  const QString lHashAna = HashSenha(QStringLiteral("segredo"));
  // With the trigger gone, the update leaves the full hash in the register, which is the old
  // layout. Ana gets a real hash so that it can be verified later, Bia a recognisable text, and
  // Cid stays without a password.
  Exec(QStringLiteral("update Responsavel set Senha = %1 where ID = %2").arg(TDBConfig::QuotedStr(lHashAna)).arg(lAna));
  Exec(QStringLiteral("update Responsavel set Senha = '$argon2id$bia' where ID = %1").arg(lBia));
  const TSchemaParts::TPart& lPart = TSchemaParts::Parts().back();
  ASSERT_EQ(lPart.Name, QStringLiteral("Password hashes"));
  EXPECT_FALSE(TSchemaParts::Has(Connection, lPart));
  QMap<QString, QStringList> lAntes = Snapshot();

  // Closing the connection and destroying the singleton makes Connect() go through the whole
  // opening again, which is the step under test.
  Connection.Close();
  TDBConfig::DestroyInstance();
  Connect();
  EXPECT_TRUE(TSchemaParts::Has(Connection, lPart));
  EXPECT_EQ(StoredSenha(lAna), lHashAna);
  EXPECT_TRUE(VerifySenha(StoredSenha(lAna), QStringLiteral("segredo")));
  EXPECT_EQ(StoredSenha(lBia), QStringLiteral("$argon2id$bia"));
  EXPECT_EQ(StoredSenha(lCid), QString());
  QMap<QString, QStringList> lDepois = Snapshot();
  // Iterates by reference to edit the earlier snapshot in place: the two hashes become the marker
  // and nothing else changes. Comparing the whole maps then also catches a lost, added or altered
  // row in the other tables of the snapshot.
  for (QString& lRow : lAntes[QStringLiteral("Responsavel")])
    lRow.replace(lHashAna, QStringLiteral("*")).replace(QStringLiteral("$argon2id$bia"), QStringLiteral("*"));
  EXPECT_EQ(lDepois, lAntes) << "every row kept, each hash in the register now its marker";
  // And the register goes on as before.
  ASSERT_TRUE(DB()->AlterReponsavel(lBia, QStringLiteral("Bia"), QStringLiteral("nova"), QString(), QString(),
                                    QString(), true));
  EXPECT_TRUE(VerifySenha(StoredSenha(lBia), QStringLiteral("nova")));
}

// The hash needs 64 MiB. With the address space held just above what the process uses, it cannot
// have them: the operation must raise before writing, with nothing of the password in its text.
TEST_F(TResponsaveisTest, AHashThatCannotBeMadeStoresNothing) {
  // In this style the child process starts the test binary afresh and runs this test from its
  // beginning, instead of continuing from a fork of a process that may have threads. The set-up
  // and the insert below therefore happen in the child too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int lId = AddPessoa(QStringLiteral("Ana"), QStringLiteral("$argon2id$guardada"));
  auto lRun = [&] {
    rlimit lSaved{};
    getrlimit(RLIMIT_AS, &lSaved);
    long lPages = 0;
    QFile lStatm(QStringLiteral("/proc/self/statm"));
    // The first field of statm is the total size of the address space, counted in pages.
    if (lStatm.open(QIODevice::ReadOnly)) lPages = lStatm.readAll().split(' ').value(0).toLong();
    // Copying the saved limits keeps the hard limit unchanged, so the soft one can be raised again
    // afterwards without privileges.
    rlimit lLow = lSaved;
    // Leaves 16 MiB of headroom. With 50000 pages of 4096 bytes, the limit is 204800000 + 16777216
    // = 221577216 bytes: room for small allocations, but not for one block of 64 MiB.
    lLow.rlim_cur = static_cast<rlim_t>(lPages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16u << 20);
    setrlimit(RLIMIT_AS, &lLow);
    int lRaised = 0;
    // The first round inserts and the second alters, so both paths that hash a password are tried
    // under the same limit.
    for (int i = 0; i < 2; ++i) {
      try {
        if (i == 0)
          DB()->SaveResponsavel(QStringLiteral("Diz"), QStringLiteral("segredo"), QString(), QString(), QString(),
                                true);
        else
          DB()->AlterReponsavel(lId, QStringLiteral("Ana"), QStringLiteral("segredo"), QString(), QString(), QString(),
                                true);
      } catch (const ESenhaError& e) {
        // Counts only errors whose text leaves the password out, so a leak makes the total fall
        // short of 2.
        if (!QString::fromUtf8(e.what()).contains(QStringLiteral("segredo"))) ++lRaised;
      }
    }
    // The limit is restored before the queries below, which need memory of their own.
    setrlimit(RLIMIT_AS, &lSaved);
    const bool lUntouched = Scalar(QStringLiteral("select count(*) from Responsavel")).toInt() == 1 &&
                            StoredSenha(lId) == QStringLiteral("$argon2id$guardada") && Messages.isEmpty();
    // Leaves at once, without destructors or exit handlers, and the code carries the verdict: 0
    // only when both operations raised and the register, the hash and the message list are
    // unchanged.
    std::_Exit(lRaised == 2 && lUntouched ? 0 : 1);
  };
  EXPECT_EXIT(lRun(), ::testing::ExitedWithCode(0), "");
}

TEST_F(TResponsaveisTest, SearchMatchesAnyPartOfTheNameAndKeepsThePatternCharacters) {
  // Listed in sorted order, because the results are compared through SortedNames().
  const QStringList lAll = {QStringLiteral("Ana"), QStringLiteral("D'Ávila"), QStringLiteral("Diz"),
                            QStringLiteral("Joana Silva"), QStringLiteral("Luan_1")};
  for (const QString& lNome : lAll) AddResponsavel(lNome);
  // The expected names show the matching rules: case and accents are ignored, so d'av finds
  // D'Ávila, and the pattern characters keep their meaning. A%a needs two a's with anything
  // between them, which Luan_1 lacks, while u_n matches its u, a, n.
  const struct {
    const char* Busca;
    QStringList Expected;
  } lCases[] = {
      {"", lAll},
      {"an", {QStringLiteral("Ana"), QStringLiteral("Joana Silva"), QStringLiteral("Luan_1")}},
      {" ", {QStringLiteral("Joana Silva")}},
      {"d'av", {QStringLiteral("D'Ávila")}},
      {"A%a", {QStringLiteral("Ana"), QStringLiteral("D'Ávila"), QStringLiteral("Joana Silva")}},
      {"u_n", {QStringLiteral("Luan_1")}},
      {"ninguém", {}},
  };
  // One data set serves the whole table of cases, so each search also has to replace the text and
  // rows of the previous one.
  TSimpleDataSet lSet;
  for (const auto& c : lCases) {
    const QString lBusca = QString::fromUtf8(c.Busca);
    EXPECT_TRUE(DB()->SearchResp(&lSet, lBusca));
    EXPECT_EQ(lSet.Connection(), &Connection);
    EXPECT_EQ(lSet.CommandText(), TDBConfig::SearchRespSQL(lBusca)) << c.Busca;
    EXPECT_EQ(SortedNames(lSet), c.Expected) << c.Busca;
  }
  // The last search found no row, so this also shows that the columns are known for an empty
  // result. Firebird stores unquoted names in upper case.
  for (const char* lColumn : {"ID", "NOME", "TELEFONE", "EMAIL", "LOGIN", "ISUSER"})
    EXPECT_GE(lSet.FindField(QString::fromLatin1(lColumn)), 0) << lColumn;
  // The hashes never leave the database for a search.
  EXPECT_LT(lSet.FindField(QStringLiteral("SENHA")), 0);
}

TEST_F(TResponsaveisTest, SearchTextsAreTheWorkedQueries) {
  EXPECT_EQ(TDBConfig::SearchRespSQL(QString()),
            QStringLiteral("Select ID, Nome, Telefone, Email, Login, IsUser from Responsavel"));
  EXPECT_EQ(TDBConfig::SearchRespSQL(QStringLiteral("an")),
            QStringLiteral("Select ID, Nome, Telefone, Email, Login, IsUser from Responsavel where Nome like '%an%'"));
  // The apostrophe is doubled inside the pattern, while the surrounding percent signs are added by
  // the builder.
  EXPECT_EQ(
      TDBConfig::SearchRespSQL(QStringLiteral("d'a")),
      QStringLiteral("Select ID, Nome, Telefone, Email, Login, IsUser from Responsavel where Nome like '%d''a%'"));
}

TEST_F(TResponsaveisTest, ComboListsAreAppendedInNameOrderAndStayParallel) {
  // Inserted against the alphabet, so neither the order of insertion nor that of the identifiers
  // can pass for the order by name.
  const int lDiz = AddResponsavel(QStringLiteral("Diz"));
  const int lAvila = AddResponsavel(QStringLiteral("D'Ávila"));
  const int lAna = AddResponsavel(QStringLiteral("ana"));
  // Leaves Nome out, which stores NULL there.
  const int lSemNome =
      Scalar(QStringLiteral("insert into Responsavel (DtCadastro) values (current_date) returning ID")).toInt();
  // Both lists start with an entry and are filled twice: the call must add to the end and never
  // clear, giving 1 + 4 + 4 = 9 entries in each.
  QStringList lNomes = {QStringLiteral("antes")}, lIds = {QStringLiteral("0")};
  DB()->SearchRespForCombo(lNomes, lIds);
  DB()->SearchRespForCombo(lNomes, lIds);
  // Firebird puts NULLs first in an ascending order; a NULL name is the empty text.
  const QStringList lOnceNomes = {QString(), QStringLiteral("ana"), QStringLiteral("D'Ávila"), QStringLiteral("Diz")};
  // Identifiers in the order of the names, since an entry's position is the only link between the
  // two lists.
  const QStringList lOnceIds = {QString::number(lSemNome), QString::number(lAna), QString::number(lAvila),
                                QString::number(lDiz)};
  EXPECT_EQ(lNomes, QStringList{QStringLiteral("antes")} + lOnceNomes + lOnceNomes);
  EXPECT_EQ(lIds, QStringList{QStringLiteral("0")} + lOnceIds + lOnceIds);
}

TEST_F(TResponsaveisTest, ComboListsOfAnEmptyTableStayAsTheyWere) {
  QStringList lNomes = {QStringLiteral("Diz")}, lIds = {QStringLiteral("3")};
  // With no rows nothing is appended, and the entry already in each list has to survive.
  DB()->SearchRespForCombo(lNomes, lIds);
  EXPECT_EQ(lNomes, QStringList{QStringLiteral("Diz")});
  EXPECT_EQ(lIds, QStringList{QStringLiteral("3")});
}

}  // namespace
