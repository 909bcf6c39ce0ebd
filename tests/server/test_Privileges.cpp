// SPDX-License-Identifier: GPL-3.0-or-later
// What a login made for sharing may do on the server: every command of the windows works, and the
// engine refuses each statement that would read a password hash, write the change log or move its
// generator, on a new book and on one made before these rules whose owner has opened it since.
#include "CatalogueText.h"
#include "Controls.h"
#include "ModalDriver.h"
#include "ServerFixture.h"
#include "catalogue/BuscaReceitas.h"
#include "catalogue/uReceita.h"
#include "data/SchemaParts.h"
#include "data/uDBConfiguration.h"
#include "data/Importacao.h"
#include "data/Senha.h"
#include "ui/registers/FIngrediente.h"
#include "ui/registers/FResponsavel.h"
#include "ui/registers/FShowIngredientes.h"
#include "ui/registers/FShowResponsaveis.h"

#include <QCheckBox>
#include <QFile>
#include <QTableView>
#include <QTest>

#include <unistd.h>

namespace {

// Checks made inside a handler count only if the handler ran. This is called after exec() has
// returned, so a dialog that never opened fails here instead of passing unnoticed.
void ExpectAllAnswered(const TModalDriver& aDriver) {
  EXPECT_TRUE(aDriver.AllDone());
  EXPECT_TRUE(aDriver.Failures().isEmpty()) << qPrintable(aDriver.Failures().join(QLatin1Char('\n')));
}

// Two connections take part. Statements under test go through oLoginConnection, while the
// fixture's Scalar and Rows can still read ResponsavelSenha, which the login cannot, and so serve
// to check what the login left behind.
class TPrivilegesTest : public TServerFixture {
protected:
  void SetUp() override {
    TServerFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this test the
    // script would be run against a fixture that is not ready.
    if (HasFatalFailure()) return;
    // Logins belong to the server and not to the book, so the process number keeps two test runs
    // apart: process 4711 makes COZINHEIRA4711. The name is in capitals because the engine folds
    // unquoted names to capitals and ConnectAsLogin compares the two exactly.
    oLogin = QStringLiteral("COZINHEIRA%1").arg(getpid());
    QString lOutput;
    // ISC_PASSWORD carries the administrator's password, while the new login's own is given twice
    // on standard input, one line each, as the answers to the script's two questions.
    ASSERT_EQ(RunServerScript({QStringLiteral("adduser"), oLogin, ServerStateDir()}, &lOutput,
                              {{QStringLiteral("ISC_PASSWORD"), ServerPassword(ServerStateDir())}},
                              (oSenha + QLatin1Char('\n') + oSenha + QLatin1Char('\n')).toUtf8()),
              0)
        << qPrintable(lOutput);
    // Set only once the script has succeeded, so that TearDown does not try to drop a login that
    // was not made.
    oMade = true;
  }
  void TearDown() override {
    oLoginConnection.Close();
    // The configuration object holds a pointer to oLoginConnection, a member that dies with this
    // fixture, so it is pointed back at the fixture's own connection first.
    TDBConfig::GetInstance()->SetSQLConn(&Connection);
    // The plugin is named because Firebird keeps logins per user manager and would otherwise look
    // in the first one configured.
    if (oMade) Exec(QStringLiteral("drop user %1 using plugin Srp").arg(oLogin));
    TServerFixture::TearDown();
  }

  // The book as the login sees it, with the data-access object bound to it as the program's is.
  void ConnectAsLogin() {
    // The name and password reach the connection through these two variables, as neither is passed
    // to ConfigureSQLConn. They stay set afterwards, so a test that goes back to the owner has to
    // set them again.
    qputenv("ISC_USER", oLogin.toUtf8());
    qputenv("ISC_PASSWORD", oSenha.toUtf8());
    TDBConfig::GetInstance()->ConfigureSQLConn(&oLoginConnection);
    TDBConfig::GetInstance()->SetSQLConn(&oLoginConnection);
    // Asks the engine itself who is connected. If this were still the owner, the test of the
    // windows' commands would pass without showing anything about a login.
    ASSERT_EQ(
        oLoginConnection.Query(QStringLiteral("select current_user from rdb$database")).Rows.at(0).at(0).toString(),
        oLogin);
  }

  // Each attempt of a login on what is not its own, with the engine's refusal; and what it left.
  void ExpectEveryAttemptRefused() {
    // A step of 0 reads the generator without moving it. Generators stand outside transactions, so
    // a statement that moved it and was then rolled back would still show in the comparison at the
    // end.
    const qint64 lGenerator =
        Scalar(QStringLiteral("select gen_id(GEN_RECEITAMUDANCA, 0) from rdb$database")).toLongLong();
    const QStringList lLog = LogRows();
    // With no hashes stored this stays empty and the last comparison is left out. Otherwise all
    // rows become one text of ID:hash pairs, so a changed hash, a lost row or an added one alters
    // it.
    const QString lHashes =
        Rows(QStringLiteral("select ID, Senha from ResponsavelSenha order by ID")).isEmpty()
            ? QString()
            : Scalar(QStringLiteral("select list(ID || ':' || Senha) from ResponsavelSenha")).toString();
    // The engine's refusal: a statement on what the login may not touch, or a grant it cannot give.
    const struct {
      // Each is run alone by one Query call, so one refusal cannot hide the next.
      const char* SQL;
      // A fragment looked for in the engine's message. The wording depends on the kind of
      // statement: touching an object, creating a procedure, or passing on a grant the login does
      // not hold.
      const char* Refusal;
    } lAttempts[] = {
        {"select Senha from ResponsavelSenha", "no permission"},
        {"select count(*) from ResponsavelSenha", "no permission"},
        {"execute block returns (S varchar(128)) as begin for select Senha from ResponsavelSenha into :S do "
         "suspend; end",
         "no permission"},
        {"insert into ResponsavelSenha (ID, Senha) values (999, 'x')", "no permission"},
        {"update ResponsavelSenha set Senha = 'x'", "no permission"},
        {"delete from ResponsavelSenha", "no permission"},
        {"insert into ReceitaMudanca (ID, RECEITA_ID) values (9000000000000000000, 1)", "no permission"},
        {"update ReceitaMudanca set ID = ID + 1000000", "no permission"},
        {"delete from ReceitaMudanca", "no permission"},
        {"select gen_id(GEN_RECEITAMUDANCA, -1000000) from rdb$database", "no permission"},
        {"select gen_id(GEN_RECEITAMUDANCA, 1000000) from rdb$database", "no permission"},
        {"select next value for GEN_RECEITAMUDANCA from rdb$database", "no permission"},
        {"set generator GEN_RECEITAMUDANCA to 1", "no permission"},
        {"alter sequence GEN_RECEITAMUDANCA restart with 1", "no permission"},
        {"alter trigger Responsavel_Senha inactive", "no permission"},
        {"alter trigger Receita_Mudanca inactive", "no permission"},
        {"create procedure Espia returns (S varchar(128)) as begin for select Senha from ResponsavelSenha "
         "into :S do suspend; end",
         "no privilege for this operation"},
        {"create trigger Espia for Responsavel before update as begin end", "no permission"},
        {"drop trigger Responsavel_Senha", "no permission"},
        {"grant select on ResponsavelSenha to public", "privilege with grant option"},
        {"grant insert on ReceitaMudanca to public", "privilege with grant option"},
    };
    // The exception is the passing path here. Failures are recorded without leaving the loop, so
    // one run shows every statement that got through.
    for (const auto& a : lAttempts) {
      try {
        oLoginConnection.Query(QString::fromLatin1(a.SQL));
        ADD_FAILURE() << "the engine let the login run: " << a.SQL;
      } catch (const EDatabaseError& e) {
        // Any database error would end up here, even a misspelt table name, so the message has to
        // show that the statement was refused for want of a right.
        EXPECT_TRUE(e.Message().contains(QLatin1String(a.Refusal))) << a.SQL << ": " << qPrintable(e.Message());
      }
    }
    // What the login may read of the register holds no hash: only the marker or the empty text.
    for (const char* lSQL : {"select Senha from Responsavel", "Select * from Responsavel"}) {
      const TQueryResult lResult = oLoginConnection.Query(QString::fromLatin1(lSQL));
      // The column is looked up by name because its place in "Select *" depends on the table. The
      // engine gives unquoted names in capitals, hence SENHA.
      int lColumn = -1;
      for (int i = 0; i < lResult.Fields.size(); ++i)
        if (lResult.Fields[i].Name == QStringLiteral("SENHA")) lColumn = i;
      // Stops before the loop below would index a row with -1.
      ASSERT_GE(lColumn, 0) << lSQL;
      for (const auto& lRow : lResult.Rows)
        EXPECT_TRUE(lRow.at(lColumn).toString().isEmpty() || lRow.at(lColumn).toString() == QStringLiteral("*"))
            << lSQL << ": " << qPrintable(lRow.at(lColumn).toString());
    }
    EXPECT_EQ(Scalar(QStringLiteral("select gen_id(GEN_RECEITAMUDANCA, 0) from rdb$database")).toLongLong(),
              lGenerator);
    // Both lists are ordered by ID, so equality means that no entry was added, changed or removed.
    EXPECT_EQ(LogRows(), lLog);
    if (!lHashes.isEmpty()) {
      EXPECT_EQ(Scalar(QStringLiteral("select list(ID || ':' || Senha) from ResponsavelSenha")).toString(), lHashes);
    }
  }

  // Gives each log entry as ID:RECEITA_ID, so entry 7 for recipe 3 reads "7:3". The fixed order
  // lets two calls be compared directly, and the size alone tells whether a save was logged.
  QStringList LogRows() {
    QStringList lRows;
    for (const auto& lRow : Rows(QStringLiteral("select ID, RECEITA_ID from ReceitaMudanca order by ID")))
      lRows << lRow.at(0).toString() + QLatin1Char(':') + lRow.at(1).toString();
    return lRows;
  }

  QString oLogin;
  // The space, the quotes and the accented letter have to survive standard input and the
  // environment alike, which is why both are given the text as UTF-8.
  const QString oSenha = QStringLiteral("Forno quente 'já'");
  TSQLConnection oLoginConnection;
  bool oMade = false;
};

// Ana is saved before the login connects because the checks need a stored hash: without one, the
// comparison of hashes is skipped and the register has no row to look at.
TEST_F(TPrivilegesTest, ALoginReadsNoHashAndWritesNoLogByAnyStatement) {
  // A person with a password, written by the register's own statement.
  ASSERT_TRUE(TDBConfig::GetInstance()->SaveResponsavel(QStringLiteral("Ana"), QStringLiteral("segredo"), QString(),
                                                        QString(), QStringLiteral("ana"), true));
  ConnectAsLogin();
  ExpectEveryAttemptRefused();
}

// A book made before the hashes moved and the log was closed, as it stood: every login could
// write the log and read the hashes. Once its owner has opened it, the login cannot.
TEST_F(TPrivilegesTest, ABookMadeBeforeTheRulesIsClosedOnceItsOwnerOpensIt) {
  // Takes away the hash table with its trigger and the log's index, then gives everybody the
  // insert and the generator. Those two grants are among the rights that ExpectEveryAttemptRefused
  // later wants refused, so opening the book must withdraw them.
  for (const char* lSQL :
       {"drop trigger Responsavel_Senha", "drop table ResponsavelSenha", "drop index ReceitaMudanca_Topo",
        "grant insert on ReceitaMudanca to public", "grant usage on sequence GEN_RECEITAMUDANCA to public"})
    Exec(QString::fromLatin1(lSQL));
  for (const char* lTrigger :
       {"Receita_Mudanca", "ReceitaFinal_Mudanca", "Ingrediente_Mudanca", "Responsavel_Mudanca"}) {
    // In Firebird a trigger can hold rights of its own, apart from those of whoever fires it. Once
    // the public grants are gone, a login's save can reach the log only if the triggers have
    // theirs back, which the end of this test proves.
    Exec(QStringLiteral("revoke insert on ReceitaMudanca from trigger %1").arg(QLatin1String(lTrigger)));
    Exec(QStringLiteral("revoke usage on sequence GEN_RECEITAMUDANCA from trigger %1").arg(QLatin1String(lTrigger)));
  }
  // Kept in a variable because the very same text is looked for twice below, first in the old
  // place and then in the new one.
  const QString lHash = HashSenha(QStringLiteral("segredo"));
  const int lAna = AddResponsavel(QStringLiteral("Ana"));
  // Writes the hash straight into the register's own column, where such a book held it. The
  // trigger was dropped above, so it cannot step in here.
  Exec(QStringLiteral("update Responsavel set Senha = %1 where ID = %2").arg(TDBConfig::QuotedStr(lHash)).arg(lAna));
  for (const TSchemaParts::TPart& lPart : TSchemaParts::Parts())
    if (lPart.Name != QStringLiteral("Change log")) {
      // Makes sure that the book really lacks the parts, or finding them later would prove
      // nothing. The change log is left out because its table was not dropped.
      EXPECT_FALSE(TSchemaParts::Has(Connection, lPart)) << qPrintable(lPart.Name);
    }

  // A login that opens it first changes nothing of it: the parts are the owner's to bring.
  ConnectAsLogin();
  oLoginConnection.Close();
  TDBConfig::GetInstance()->SetSQLConn(&Connection);
  // The hash is still in the register's column. Had the login's opening brought the parts, the
  // marker would stand here instead.
  EXPECT_EQ(Scalar(QStringLiteral("select Senha from Responsavel where ID = %1").arg(lAna)).toString(), lHash);

  // The owner opens it.
  Connection.Close();
  // ConnectAsLogin left the login's name and password in the environment, so the owner's go back
  // before the book is opened again.
  qputenv("ISC_USER", "SYSDBA");
  qputenv("ISC_PASSWORD", ServerPassword(ServerStateDir()).toUtf8());
  // This opening is the step that brings the parts: they were absent above, and nothing else runs
  // as the owner between the two checks.
  Connect();
  for (const TSchemaParts::TPart& lPart : TSchemaParts::Parts())
    EXPECT_TRUE(TSchemaParts::Has(Connection, lPart)) << qPrintable(lPart.Name);
  // The hash was moved and not made anew, so Ana's old password goes on working.
  EXPECT_EQ(StoredSenha(lAna), lHash);

  ConnectAsLogin();
  ExpectEveryAttemptRefused();
  // And the login's work still goes to the log.
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  TPlainRows lRows;
  lRows.Add(QStringLiteral("2,00"), QStringLiteral("un"), QStringLiteral("Ovo"), lOvo);
  // Counted after the ingredient is added, so that an entry made by that does not pass for one
  // made by the recipe.
  const int lAntes = LogRows().size();
  ASSERT_TRUE(TDBConfig::GetInstance()->SaveReceita(lRows, QStringLiteral("Omelete"), QStringLiteral("1"),
                                                    QString::number(lAna), QStringLiteral("Salgados"), QString(),
                                                    QString()));
  // Only growth is asked for, since one save may write more than one entry.
  EXPECT_GT(LogRows().size(), lAntes);
}

// Every command of the windows, run by the login: the registers and their browsers through the
// real dialogs, the recipe operations, the catalogue's load and update, the search and an import.
TEST_F(TPrivilegesTest, EveryCommandOfTheWindowsWorksForALogin) {
  ConnectAsLogin();
  TDBConfig* lDB = TDBConfig::GetInstance();

  {  // "Casdastrar Responsável": a user with a password.
    // The handler has to be registered before exec(), which does not return until the dialog
    // closes. The handler then fills in the dialog from inside that call. The braces end form and
    // driver before the next step starts its own.
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
      TypeInto(f, QStringLiteral("edtNome"), QStringLiteral("Ana"));
      QTest::mouseClick(Control<QCheckBox>(f, "ckbUser"), Qt::LeftButton);
      TypeInto(f, QStringLiteral("edtLogin"), QStringLiteral("ana"));
      TypeInto(f, QStringLiteral("edtSenha"), QStringLiteral("segredo"));
      ClickButton(f, QStringLiteral("btnSalvarFechar"));
    });
    TfrmResponsavel lForm;
    lForm.exec();
    ExpectAllAnswered(lDriver);
  }
  // The dialog hands no ID back, so it is read from the book. The later steps all build on it,
  // hence the fatal check that follows.
  const int lAna = Scalar(QStringLiteral("select ID from Responsavel where Nome = 'Ana'")).toInt();
  ASSERT_GT(lAna, 0);
  EXPECT_TRUE(VerifySenha(StoredSenha(lAna), QStringLiteral("segredo")));
  {  // Its alteration with a new password.
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmResponsavel"), [&](QWidget* f) {
      TypeInto(f, QStringLiteral("edtSenha"), QStringLiteral("outra"));
      ClickButton(f, QStringLiteral("btnSalvarFechar"));
    });
    TfrmResponsavel lForm;
    // The new name comes in as an argument and only the password is typed, so saving must write
    // both what the dialog was given and what was changed in it.
    lForm.ExecuteToAlter(lAna, QStringLiteral("Ana Maria"), QString(), QString(), QStringLiteral("ana"), true);
    ExpectAllAnswered(lDriver);
  }
  // The password is verified against the stored hash, which shows that the alteration replaced it
  // and did not keep "segredo".
  EXPECT_TRUE(VerifySenha(StoredSenha(lAna), QStringLiteral("outra")));
  EXPECT_EQ(Scalar(QStringLiteral("select Nome || ':' || Senha from Responsavel where ID = %1").arg(lAna)).toString(),
            QStringLiteral("Ana Maria:*"));

  {  // "Cadastrar Ingrediente", then its alteration.
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
      TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Ovo"));
      TypeInto(f, QStringLiteral("edtUnidadeMedida"), QStringLiteral("un"));
      TypeInto(f, QStringLiteral("edtPreco"), QStringLiteral("0,75"));
      ClickButton(f, QStringLiteral("btnSalvarFechar"));
    });
    TfrmIngrediente lForm;
    lForm.exec();
    ExpectAllAnswered(lDriver);
  }
  const int lOvo = Scalar(QStringLiteral("select ID from Ingrediente where Nome = 'Ovo'")).toInt();
  ASSERT_GT(lOvo, 0);
  {
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmIngrediente"), [&](QWidget* f) {
      // TypeInto replaces what the field holds: the name checked below is "Ovos" and not
      // "OvoOvos".
      TypeInto(f, QStringLiteral("edtIngrediente"), QStringLiteral("Ovos"));
      ClickButton(f, QStringLiteral("btnSalvarFechar"));
    });
    TfrmIngrediente lForm;
    lForm.ExecuteToAlter(lOvo, QStringLiteral("Ovo"), QStringLiteral("un"), 0.75);
    ExpectAllAnswered(lDriver);
  }
  EXPECT_EQ(Scalar(QStringLiteral("select Nome from Ingrediente where ID = %1").arg(lOvo)).toString(),
            QStringLiteral("Ovos"));

  // The two browsers, each searching once.
  for (const char* lBrowser : {"frmShowIngredientes", "frmShowResponsaveis"}) {
    const bool lIngredientes = QByteArray(lBrowser) == "frmShowIngredientes";
    // No grid has -1 rows, so a handler that never ran cannot satisfy the two counts below.
    int lAll = -1, lFound = -1;
    TModalDriver lDriver;
    lDriver.On(QString::fromLatin1(lBrowser), [&](QWidget* f) {
      // Controls are found by their object names, so the spellings here and at the closing button
      // must match the forms letter for letter. Correcting one only here would make the lookup
      // fail.
      QTableView* lGrid = Control<QTableView>(f, lIngredientes ? "grdIngrediente" : "grdReponsavel");
      lAll = lGrid->model()->rowCount();
      TypeInto(f, QString::fromLatin1(lIngredientes ? "edtBuscar" : "edtNome"), QStringLiteral("ov"));
      ClickButton(f, QStringLiteral("btnBuscar"));
      // Read straight after the click, so the search must be finished by the time the button's
      // handler returns.
      lFound = lGrid->model()->rowCount();
      ClickButton(f, QString::fromLatin1(lIngredientes ? "btnSainr" : "btnSair"));
    });
    if (lIngredientes) {
      TfrmShowIngredientes lForm;
      lForm.Execute();
    } else {
      TfrmShowResponsaveis lForm;
      lForm.Execute();
    }
    ExpectAllAnswered(lDriver);
    EXPECT_EQ(lAll, 1) << lBrowser;
    // "ov" is in "Ovos" but not in "Ana Maria", so the ingredients keep their one row and the
    // people drop from one to none.
    EXPECT_EQ(lFound, lIngredientes ? 1 : 0) << lBrowser;
  }

  // The recipes: load, save, alter and delete, the catalogue brought up to date after each.
  TReceitaMain lCatalogo;
  // Loads the catalogue while the book has no recipes. From here on it is only brought up to date,
  // so each comparison below also tests that AtualizaReceitas misses no change.
  ASSERT_TRUE(lDB->CarregaReceitas(&lCatalogo));
  TPlainRows lLinhas;
  lLinhas.Add(QStringLiteral("3,00"), QStringLiteral("un"), QStringLiteral("Ovos"), lOvo);
  ASSERT_TRUE(lDB->SaveReceita(lLinhas, QStringLiteral("Omelete"), QStringLiteral("2"), QString::number(lAna),
                               QStringLiteral("Salgados"), QStringLiteral("Bata."), QString()));
  ASSERT_TRUE(lDB->SaveReceita(lLinhas, QStringLiteral("Gemada"), QStringLiteral("1"), QString::number(lAna),
                               QStringLiteral("Doces"), QStringLiteral("Bata com açúcar."), QString()));
  ASSERT_TRUE(lDB->AtualizaReceitas(&lCatalogo));
  // Compares the catalogue as the login holds it with the text built from the book through the
  // fixture's own connection.
  EXPECT_EQ(CatalogueText(lCatalogo), JoinedCatalogueText(Connection));
  const int lOmelete = Scalar(QStringLiteral("select ID from Receita where Descricao = 'Omelete'")).toInt();
  const int lGemada = Scalar(QStringLiteral("select ID from Receita where Descricao = 'Gemada'")).toInt();
  // An alteration and a deletion come before a single update, which therefore has to handle both
  // kinds of change in one go.
  ASSERT_TRUE(lDB->UpdateReceita(lLinhas, QStringLiteral("Omelete de forno"), QStringLiteral("4"),
                                 QString::number(lAna), QStringLiteral("Salgados"), QStringLiteral("Asse."), QString(),
                                 lOmelete));
  ASSERT_TRUE(lDB->DeleteReceita(lGemada));
  ASSERT_TRUE(lDB->AtualizaReceitas(&lCatalogo));
  EXPECT_EQ(CatalogueText(lCatalogo), JoinedCatalogueText(Connection));
  // Two recipes were saved and one deleted, which leaves one.
  ASSERT_EQ(lCatalogo.ListReceitas().Count(), 1);

  // "Buscar Receitas..." searches the catalogue the login loaded.
  EXPECT_EQ(TBuscaReceitas(lCatalogo).Busca(QStringLiteral("forno")).size(), 1u);

  // "Importar Receitas...".
  const QString lArquivo = Root() + QStringLiteral("/receitas.json");
  {
    // The inner block closes the file and so flushes it. Without that, the import could find it
    // empty or cut short.
    QFile lFile(lArquivo);
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    lFile.write(R"({"@type": "Recipe", "name": "Bolo simples", "recipeCategory": "Doces",
                    "recipeIngredient": ["2 xícaras de farinha", "3 ovos"], "recipeInstructions": "Asse."})");
  }
  // Works through the same configuration object, so the import writes with the login's rights too.
  TImportacao lImportacao(*lDB);
  const TResumoImportacao lResumo = lImportacao.ImportaArquivo(lArquivo, lAna);
  EXPECT_EQ(lResumo.Receitas, 1);
  ASSERT_TRUE(lDB->AtualizaReceitas(&lCatalogo));
  EXPECT_EQ(CatalogueText(lCatalogo), JoinedCatalogueText(Connection));
  // The altered omelette and the imported cake.
  EXPECT_EQ(lCatalogo.ListReceitas().Count(), 2);
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.value(0).Text);
}

}  // namespace
