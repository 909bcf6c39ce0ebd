// SPDX-License-Identifier: GPL-3.0-or-later
// The data-access object's set-up: database path, parameter list, instance, the one-row rule, the
// data module, and the texts it refuses to write because they do not fit their columns.
#include "DatabaseFixture.h"
#include "PlainRows.h"
#include "data/UDM.h"
#include "data/uDBConfiguration.h"
#include "platform/Notation.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <functional>

namespace {

// Checks the set-up and the write rules of TDBConfig, the single object through which the program
// reaches its database. The fixture supplies a temporary book, a connection and a record of the
// message boxes shown; Connect() binds that connection to the instance, so tests that skip it see
// the instance unbound. The first tests go from program path to database path to parameter list,
// the next cover the instance's lifetime, the one-row rule and the data module, and the last two
// run tables of writes that must be refused or stored whole. State such as environment variables
// and the settings file outlives a test, so tests that change it put it back.
class TDBConfigTest : public TDatabaseFixture {};

// The expected paths describe a plain text replacement in the program's folder, trailing slash
// included: each "bin/" in whatever case becomes "Data/RECEITA.gdb". It does not look for whole
// folder names, so "/r/Cabin/Receitas/Bin/" is hit twice, once inside "Cabin/", while
// "/r/Binario/" has no "bin/" and comes back unchanged, as a folder rather than a file.
TEST(DatabasePath, ReplacesEveryBinFolderIgnoringCase) {
  const struct {
    const char* Program;
    const char* Database;
  } lCases[] = {
      {"/r/Receitas/Bin/Mexolar", "/r/Receitas/Data/RECEITA.gdb"},
      {"/r/Receitas/BIN/Mexolar", "/r/Receitas/Data/RECEITA.gdb"},
      {"/r/Receitas/bin/Mexolar", "/r/Receitas/Data/RECEITA.gdb"},
      {"/r/Cabin/Receitas/Bin/Mexolar", "/r/CaData/RECEITA.gdbReceitas/Data/RECEITA.gdb"},
      {"/r/Receitas/Mexolar", "/r/Receitas/"},
      {"/r/Binario/Mexolar", "/r/Binario/"},
  };
  for (const auto& c : lCases)
    EXPECT_EQ(TDBConfig::DatabasePathFor(QString::fromLatin1(c.Program)), QString::fromLatin1(c.Database)) << c.Program;
}

TEST_F(TDBConfigTest, OpensTheBookBesideAProgramInBinWhateverItsCase) {
  for (const char* lFolder : {"Bin", "BIN", "bin"}) {
    // mkpath also succeeds when the folder is already there, so the three spellings work on a file
    // system that treats them as one.
    QDir(Root()).mkpath(QString::fromLatin1(lFolder));
    TDBConfig::SetProgramFileName(Root() + QLatin1Char('/') + QString::fromLatin1(lFolder) +
                                  QStringLiteral("/Mexolar"));
    // A new connection for each folder, so that Connected() cannot be left over from the pass
    // before.
    TSQLConnection lConnection;
    TDBConfig::GetInstance()->ConfigureSQLConn(&lConnection);
    EXPECT_TRUE(lConnection.Connected()) << lFolder;
  }
}

// Both programs lead to a path with no database behind it. "/Cabin/Bin/" turns into
// "/CaData/RECEITA.gdbData/RECEITA.gdb", because "bin/" is replaced twice, and "/Outro/" stays a
// bare folder.
TEST_F(TDBConfigTest, AProgramOutsideBinOrUnderCabinFailsWithTheLibrarysMessage) {
  for (const char* lProgram : {"/Cabin/Bin/Mexolar", "/Outro/Mexolar"}) {
    // path() drops the program's name, so only its folders are created. The failure then comes
    // from the derived database path, not from a missing program folder.
    QDir(Root()).mkpath(QFileInfo(Root() + QString::fromLatin1(lProgram)).path());
    TDBConfig::SetProgramFileName(Root() + QString::fromLatin1(lProgram));
    TSQLConnection lConnection;
    try {
      TDBConfig::GetInstance()->ConfigureSQLConn(&lConnection);
      ADD_FAILURE() << lProgram << " should not open";
    } catch (const EDatabaseError& e) {
      // Only the start of the message is compared; the rest is left free to vary.
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("I/O error"))) << e.what();
    }
    // The connection is declared outside the try block so that its state can still be checked
    // after the exception.
    EXPECT_FALSE(lConnection.Connected());
  }
}

TEST_F(TDBConfigTest, ParameterListIsExactlyTheFourteenEntriesWhateverItHeld) {
  // Both variables must be set before Connect(), which is when the parameter list is built.
  qputenv("ISC_USER", "cozinha");
  qputenv("ISC_PASSWORD", "s3gredo");
  // Leftovers that set-up has to discard: a Database entry that competes with the real one, and a
  // key that is not part of the list. Appending to them instead of replacing them would fail the
  // comparison below.
  Connection.Params() << QStringLiteral("Database=/elsewhere.gdb") << QStringLiteral("Junk=1");
  Connection.SetLoadParamsOnConnect(true);
  Connect();
  // Removed before the checks, since the environment belongs to the whole process and a later test
  // would pick up this user.
  qunsetenv("ISC_USER");
  qunsetenv("ISC_PASSWORD");
  const QStringList lExpected = {
      QStringLiteral("DriverName=Firebird"),
      QStringLiteral("Database=") + DatabaseFile(),
      QStringLiteral("RoleName=RoleName"),
      QStringLiteral("User_Name=cozinha"),
      QStringLiteral("Password=s3gredo"),
      QStringLiteral("ServerCharSet="),
      QStringLiteral("SQLDialect=3"),
      QStringLiteral("BlobSize=-1"),
      QStringLiteral("CommitRetain=False"),
      QStringLiteral("ErrorResourceFile="),
      QStringLiteral("WaitOnLocks=True"),
      QStringLiteral("LocaleCode=0000"),
      QStringLiteral("Interbase TransIsolation=ReadCommited"),
      QStringLiteral("Trim Char=False"),
  };
  // QStringList equality covers order and length as well as content, so an added, missing or moved
  // entry fails here.
  EXPECT_EQ(Connection.Params(), lExpected);
  // The flag was switched on above, so finding it off shows that set-up resets it.
  EXPECT_FALSE(Connection.LoadParamsOnConnect());
  EXPECT_TRUE(Connection.Connected());
}

TEST_F(TDBConfigTest, UserNameComesFromTheEnvironmentThenTheSettingsFileThenSysdba) {
  // The starting point, with neither ISC_USER nor a stored name: the user falls back to SYSDBA and
  // the password is empty rather than a built-in one.
  EXPECT_EQ(DatabaseUserName(), QStringLiteral("SYSDBA"));
  EXPECT_EQ(DatabasePassword(), QString());
  {
    // The inner block ends this object before the name is read; its destructor writes pending
    // changes to the file.
    QSettings lSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mexolar"),
                        QStringLiteral("Mexolar"));
    lSettings.setValue(QStringLiteral("Database/UserName"), QStringLiteral("chef"));
  }
  EXPECT_EQ(DatabaseUserName(), QStringLiteral("chef"));
  // The settings file still says "chef" here, so getting "cozinha" proves that the environment
  // wins and is not merely filling a gap.
  qputenv("ISC_USER", "cozinha");
  EXPECT_EQ(DatabaseUserName(), QStringLiteral("cozinha"));
  qunsetenv("ISC_USER");
  // Empties the stored settings again; otherwise "chef" would still be there for any test that
  // expects the default user.
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mexolar"), QStringLiteral("Mexolar")).clear();
}

TEST_F(TDBConfigTest, GetInstanceGivesOneObjectUntilDestroyed) {
  TDBConfig* lFirst = TDBConfig::GetInstance();
  EXPECT_EQ(TDBConfig::GetInstance(), lFirst);
  Connect();
  // Connect() was called after lFirst was fetched, so this also shows that the existing object is
  // bound, not a new one.
  EXPECT_EQ(lFirst->SQLConnection(), &Connection);
  EXPECT_EQ(lFirst->DataSet()->Connection(), &Connection);
  // From here on lFirst points to a destroyed object and must not be used.
  TDBConfig::DestroyInstance();
  TDBConfig::DestroyInstance();  // nothing left: does nothing
  // GetInstance() builds a new object. The test looks at its empty connection instead of comparing
  // addresses, because the new object may land where the old one was.
  EXPECT_EQ(TDBConfig::GetInstance()->SQLConnection(), nullptr);
  EXPECT_TRUE(Connection.Connected()) << "the instance never owns the connection";
}

// With rows 'a' and 'b' in the table, the three statements touch one, no and two rows. Only the
// count of one returns true; the other two return false and show the given text in one error box.
TEST_F(TDBConfigTest, OneRowRuleShowsTheErrorBoxForAnyOtherCount) {
  Connect();
  Exec(QStringLiteral("insert into Ingrediente (Nome) values ('a')"));
  Exec(QStringLiteral("insert into Ingrediente (Nome) values ('b')"));
  const struct {
    const char* Sql;
    bool Result;
  } lCases[] = {
      {"update Ingrediente set Unidade = 'kg' where Nome = 'a'", true},
      {"update Ingrediente set Unidade = 'kg' where Nome = 'z'", false},
      {"update Ingrediente set Unidade = 'kg'", false},
  };
  for (const auto& c : lCases) {
    // Boxes accumulate in Messages, so it is emptied for the size check to count this case alone.
    Messages.clear();
    EXPECT_EQ(TDBConfig::GetInstance()->ExecuteOne(QString::fromLatin1(c.Sql), QStringLiteral("Falhou.")), c.Result)
        << c.Sql;
    // An ASSERT and not an EXPECT: with no box recorded, Messages[0] below would read past the end
    // of the list.
    ASSERT_EQ(Messages.size(), c.Result ? 0 : 1) << c.Sql;
    if (!c.Result) {
      EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
      EXPECT_EQ(Messages[0].Text, QStringLiteral("Falhou."));
      EXPECT_EQ(Messages[0].Caption, ApplicationTitle());
    }
  }
}

TEST_F(TDBConfigTest, DatabaseErrorsReachTheCallerWithoutABox) {
  EXPECT_THROW(TDBConfig::GetInstance()->ExecuteOne(QStringLiteral("select 1 from rdb$database"), QStringLiteral("x")),
               EDatabaseError)
      << "without SetSQLConn there is no connection";
  Connect();
  // Now there is a connection and the statement itself fails. That has to throw, unlike a wrong
  // row count, which returns false and shows a box.
  EXPECT_THROW(TDBConfig::GetInstance()->ExecuteOne(QStringLiteral("update Nada set X = 1"), QStringLiteral("x")),
               EDatabaseError);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TDBConfigTest, DataModuleOpensTheConnectionAndItsBrowseSets) {
  Connect();
  AddResponsavel(QStringLiteral("Diz"));
  TDM lModule;
  lModule.DataModuleCreate();
  EXPECT_TRUE(lModule.SQLConnection.Connected());
  // Creating the module moves the instance from the fixture's connection, bound by Connect()
  // above, to the module's own.
  EXPECT_EQ(TDBConfig::GetInstance()->SQLConnection(), &lModule.SQLConnection);
  for (TSimpleDataSet* lSet : {&lModule.SDSResponsavel, &lModule.SDSReceita, &lModule.SDSIngrediente})
    EXPECT_TRUE(lSet->Active());
  EXPECT_EQ(lModule.SDSResponsavel.RecordCount(), 1);
  EXPECT_EQ(lModule.DSResponsavel.rowCount(), 1);
  // The column is looked up by name, so the check does not depend on the order of the columns in
  // the query.
  EXPECT_EQ(lModule.DSResponsavel.data(
                lModule.DSResponsavel.index(0, lModule.DSResponsavel.ColumnOf(QStringLiteral("nome")))),
            QVariant(QStringLiteral("Diz")));
}

// The browse sets fetch when something first reads them, not at start: a row stored after the
// module's creation is in them.
TEST_F(TDBConfigTest, DataModuleBrowseSetsFetchAtTheirFirstRead) {
  Connect();
  TDM lModule;
  lModule.DataModuleCreate();
  // Both rows are stored after DataModuleCreate(). Had the sets fetched at creation, the counts
  // below would be 0 instead of 1.
  AddResponsavel(QStringLiteral("Depois"));
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  // The first read comes through the grid's model here and straight from the data set on the next
  // line; either one has to trigger the fetch.
  EXPECT_EQ(lModule.DSResponsavel.rowCount(), 1);
  EXPECT_EQ(lModule.SDSIngrediente.RecordCount(), 1);
  EXPECT_EQ(lModule.SDSReceita.RecordCount(), 0);
}

TEST_F(TDBConfigTest, DataModuleWithoutADatabaseStopsBeforeBindingTheObject) {
  // The file has to go before the module tries to open it. Connect() is left out on purpose of the
  // check below: the instance starts unbound, so a null connection afterwards means the failed
  // module never bound its own.
  QFile::remove(DatabaseFile());
  TDM lModule;
  EXPECT_THROW(lModule.DataModuleCreate(), EDatabaseError);
  EXPECT_EQ(TDBConfig::GetInstance()->SQLConnection(), nullptr);
  EXPECT_FALSE(lModule.SDSReceita.Active());
}

// Every text an operation writes against its column's width in characters: past it the operation
// stops before writing, with the field and its limit; blanks that only end a text keep the
// database's own rule (dropped), whatever comes after the width.
TEST_F(TDBConfigTest, ATextLongerThanItsColumnIsRefusedBeforeAnythingIsWritten) {
  Connect();
  TDBConfig* lDb = TDBConfig::GetInstance();
  const int lAna = AddResponsavel(QStringLiteral("Ana"));
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  // One ingredient line as the recipe operations take it: quantity as typed with a decimal comma,
  // unit, name, and the ingredient's id as text.
  const TPlainRows lRows{{QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Ovo"), QString::number(lOvo)}};
  const QString lResp = QString::number(lAna);
  // Width characters, 450 blanks and more words: the database alone would store the first width.
  auto lLost = [](int aWidth) {
    return QString(aWidth, QLatin1Char('T')) + QString(450, QLatin1Char(' ')) + QStringLiteral("LOST WORDS");
  };
  // Each case puts the tested text into one argument and keeps the others short, so the refusal
  // can only concern the named field. The lambdas hold references to the locals above and must run
  // within this test.
  const struct {
    const char* Field;
    int Width;
    std::function<void(const QString&)> Write;
  } lCases[] = {
      {"Título da receita", 150,
       [&](const QString& t) {
         lDb->SaveReceita(lRows, t, QStringLiteral("1"), lResp, QStringLiteral("Doces"), QString(), QString());
       }},
      {"Título da receita", 150,
       [&](const QString& t) {
         // The test adds no recipe before the loop; the case above stores some when its accepted
         // texts go through, so this case belongs after it.
         lDb->UpdateReceita(lRows, t, QStringLiteral("1"), lResp, QStringLiteral("Doces"), QString(), QString(), 1);
       }},
      {"Categoria", 50,
       [&](const QString& t) {
         lDb->SaveReceita(lRows, QStringLiteral("Bolo"), QStringLiteral("1"), lResp, t, QString(), QString());
       }},
      {"Descrição do Ingrediente", 100, [&](const QString& t) { lDb->SaveIngrediente(t, QStringLiteral("un"), 1); }},
      {"Unidade de medida", 30, [&](const QString& t) { lDb->SaveIngrediente(QStringLiteral("Sal"), t, 1); }},
      {"Unidade de medida", 30, [&](const QString& t) { lDb->AlterIngrediente(lOvo, QStringLiteral("Ovo"), t, 1); }},
      {"Nome", 100,
       [&](const QString& t) { lDb->SaveResponsavel(t, QString(), QString(), QString(), QString(), false); }},
      {"E-Mail", 150,
       [&](const QString& t) {
         lDb->SaveResponsavel(QStringLiteral("Bia"), QString(), QString(), t, QString(), false);
       }},
      {"Usuário", 50,
       [&](const QString& t) {
         lDb->AlterReponsavel(lAna, QStringLiteral("Ana"), QString(), QString(), QString(), t, true);
       }},
      {"Telefone", 20,
       [&](const QString& t) {
         lDb->AlterReponsavel(lAna, QStringLiteral("Ana"), QString(), t, QString(), QString(), false);
       }},
  };
  // Folds three tables into one row that can be compared before and after a write. The optional
  // columns need coalesce: joining a null with || gives null, and list() skips nulls, so the whole
  // person would vanish from the snapshot.
  auto lSnapshot = [&] {
    return Rows(
        QStringLiteral("select (select list(Descricao || Categoria) from Receita), (select list(Nome || "
                       "Unidade) from Ingrediente), (select list(Nome || coalesce(Email, '') || "
                       "coalesce(Login, '') || coalesce(Telefone, '')) from Responsavel) from rdb$database"));
  };
  for (const auto& c : lCases) {
    // Taken anew for each case, because the accepted writes at the end of the loop change the
    // tables.
    const auto lBefore = lSnapshot();
    // The second text is one character too long and made of a letter that takes two bytes in
    // UTF-8: at width 20 it is 21 characters but 42 bytes, and the message must say 21.
    for (const QString& lText : {lLost(c.Width), QString(c.Width + 1, QChar(0x00e7))}) {
      try {
        c.Write(lText);
        ADD_FAILURE() << c.Field << ": written";
      } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres; o texto tem %3.")
                                   .arg(QString::fromUtf8(c.Field))
                                   .arg(c.Width)
                                   .arg(CharacterCount(lText.trimmed())));
      }
      EXPECT_EQ(lSnapshot(), lBefore) << c.Field;
    }
    // The width itself, counted in characters, and blanks past it go through.
    EXPECT_NO_THROW(c.Write(QString(c.Width - 1, QChar(0x00e7)) + QStringLiteral("🍰"))) << c.Field;
    // Here the blanks run past the width with nothing after them, so no word is lost and the text
    // is accepted.
    EXPECT_NO_THROW(c.Write(QString(c.Width, QLatin1Char('x')) + QString(40, QLatin1Char(' ')))) << c.Field;
  }
  // The longest accepted title was stored whole, not shortened.
  EXPECT_EQ(Scalar(QStringLiteral("select max(char_length(Descricao)) from Receita")).toInt(), 150);
  EXPECT_FALSE(Connection.InTransaction());
}

// Prices and quantities go from the typed text to the statement exactly: the largest value of the
// column is stored to the cent, and anything past it stops the operation before it writes.
TEST_F(TDBConfigTest, ANumberOutsideItsColumnIsRefusedAndTheLargestIsStoredExactly) {
  Connect();
  TDBConfig* lDb = TDBConfig::GetInstance();
  const int lAna = AddResponsavel(QStringLiteral("Ana"));
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  // The quantity cases update this recipe, so it must exist before the loop.
  const int lBolo =
      AddReceita({.Titulo = QStringLiteral("Bolo"), .Categoria = QStringLiteral("Doces"), .Responsavel = lAna});
  const QString lResp = QString::number(lAna);
  auto lLinha = [&](const QString& aQuantidade) {
    return TPlainRows{{aQuantidade, QStringLiteral("un"), QStringLiteral("Ovo"), QString::number(lOvo)}};
  };
  // Prices are converted before the operation is called, while quantities are handed over as typed
  // and converted inside it. Exactness matters: a double holds 9999999999999,985 as
  // 9999999999999.984375, which rounds to .98, whereas the table expects .99, the half cent
  // rounded away from zero.
  auto lPreco = [](const char* aTyped) { return Notation::RegionalDecimalFromText(QString::fromLatin1(aTyped)); };
  auto lQuantidade = [&](const char* aTyped) { return lLinha(QString::fromLatin1(aTyped)); };
  // A null Stored marks a case to be refused, and its Read stays empty because nothing is read
  // back. For the others Read fetches the value just written.
  const struct {
    const char* Field;
    const char* Typed;
    const char* Stored;  // none: refused
    std::function<void(const char*)> Write;
    const char* Read;
  } lCases[] = {
      {"Preço", "99999999999999,99", nullptr,
       [&](const char* t) { lDb->SaveIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), lPreco(t)); }, ""},
      {"Preço", "1e17", nullptr,
       [&](const char* t) { lDb->SaveIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), lPreco(t)); }, ""},
      {"Preço", "-10000000000000", nullptr,
       [&](const char* t) { lDb->AlterIngrediente(lOvo, QStringLiteral("Ovo"), QStringLiteral("un"), lPreco(t)); }, ""},
      {"Preço", "9999999999999,99", "9999999999999.99",
       [&](const char* t) { lDb->AlterIngrediente(lOvo, QStringLiteral("Ovo"), QStringLiteral("un"), lPreco(t)); },
       "select cast(Preco as varchar(30)) from Ingrediente where Nome = 'Ovo'"},
      {"Preço", "-9999999999999,985", "-9999999999999.99",
       [&](const char* t) { lDb->SaveIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), lPreco(t)); },
       "select cast(Preco as varchar(30)) from Ingrediente where Nome = 'Sal'"},
      {"Quantidade", "12345678901234567890", nullptr,
       [&](const char* t) {
         // Twenty digits are more than a signed 64-bit integer can hold, so the conversion must
         // notice the overflow and not wrap round to a value that fits.
         lDb->SaveReceita(lQuantidade(t), QStringLiteral("Pão"), QStringLiteral("1"), lResp, QStringLiteral("Doces"),
                          QString(), QString());
       },
       ""},
      {"Quantidade", "1e17", nullptr,
       [&](const char* t) {
         // Exponent notation counts as a number: 1e17 has to be refused for its size, with the
         // same message as a value written out in digits.
         lDb->UpdateReceita(lQuantidade(t), QStringLiteral("Bolo"), QStringLiteral("1"), lResp, QStringLiteral("Doces"),
                            QString(), QString(), lBolo);
       },
       ""},
      {"Quantidade", "9999999999999,99", "9999999999999.99",
       [&](const char* t) {
         lDb->UpdateReceita(lQuantidade(t), QStringLiteral("Bolo"), QStringLiteral("1"), lResp, QStringLiteral("Doces"),
                            QString(), QString(), lBolo);
       },
       "select cast(Quantidade as varchar(30)) from ReceitaFinal"},
  };
  // Includes the quantities in ReceitaFinal, so an update that removed or replaced a recipe's
  // lines before refusing would show up.
  auto lSnapshot = [&] {
    return Rows(
        QStringLiteral("select (select list(Nome || Unidade || Preco) from Ingrediente), (select list(Descricao) from "
                       "Receita), (select list(Quantidade) from ReceitaFinal) from rdb$database"));
  };
  for (const auto& c : lCases) {
    const auto lBefore = lSnapshot();
    if (c.Stored) {
      EXPECT_NO_THROW(c.Write(c.Typed)) << c.Typed;
      // The queries cast the number to text in the database, so the comparison is digit by digit
      // and no floating-point value comes between.
      EXPECT_EQ(Scalar(QString::fromLatin1(c.Read)).toString(), QString::fromLatin1(c.Stored)) << c.Typed;
      continue;
    }
    try {
      c.Write(c.Typed);
      ADD_FAILURE() << c.Typed << ": written";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message().startsWith(
          QStringLiteral("O campo \"%1\" aceita no máximo o valor 9999999999999.99;").arg(QString::fromUtf8(c.Field))))
          << qPrintable(e.Message());
    }
    EXPECT_EQ(lSnapshot(), lBefore) << c.Typed;
  }
  // Refusals travel as exceptions only; no box may have been shown along the way.
  EXPECT_TRUE(Messages.isEmpty());
  // Refused and accepted operations alike must leave no transaction open.
  EXPECT_FALSE(Connection.InTransaction());
}

}  // namespace
