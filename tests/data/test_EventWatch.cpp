// SPDX-License-Identifier: GPL-3.0-or-later
// The book's word that it changed: a commit that writes the change log posts its event to every
// attachment that watches it, a commit that writes no log row posts nothing, and a book made before
// the event gains it when its owner opens it.
#include "DatabaseFixture.h"

#include "data/SchemaParts.h"
#include "data/uDBConfiguration.h"
#include "platform/db/EventWatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

class TEventWatchTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
  // Runs the event loop for up to aMs milliseconds or until aDone holds.
  static void Espera(const std::function<bool()>& aDone, int aMs) {
    QDeadlineTimer lDeadline(aMs);
    while (!aDone() && !lDeadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
};

TEST_F(TEventWatchTest, ACommitThatWritesTheLogTellsEveryWatcherAndOneThatDoesNotTellsNobody) {
  const int lResp = AddResponsavel(QStringLiteral("Ana"));
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  // The other program: a second attachment to the same file.
  TSQLConnection lOutro;
  lOutro.Params() = Connection.Params();
  lOutro.Open();
  TEventWatch lWatch;
  int lAvisos = 0;
  lWatch.Start(Connection, {TDBConfig::EventoMudancaSQL()}, [&] { ++lAvisos; });
  ASSERT_TRUE(lWatch.Watching());
  Espera([] { return false; }, 200);
  const int lAntes = lAvisos;  // the engine may answer the registration once, at once

  const struct {
    const char* Name;
    QStringList Statements;
    bool Tells;
  } lCases[] = {
      {"a new person", {QStringLiteral("insert into Responsavel (Nome) values ('Bia')")}, false},
      {"a new recipe",
       {QStringLiteral("insert into Receita (Descricao, Responsavel) values ('Bolo', %1)").arg(lResp)},
       true},
      {"an ingredient's price", {QStringLiteral("update Ingrediente set Preco = 3 where ID = %1").arg(lOvo)}, false},
      {"a rolled-back recipe", {}, false},
      {"a person's new name",
       {QStringLiteral("update Responsavel set Nome = 'Ana Maria' where ID = %1").arg(lResp)},
       true},
  };
  int lEsperados = lAntes;
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    lOutro.StartTransaction();
    if (c.Statements.isEmpty()) {
      lOutro.ExecuteDirect(QStringLiteral("insert into Receita (Descricao, Responsavel) values ('X', %1)").arg(lResp));
      lOutro.Rollback();
    } else {
      for (const QString& lSQL : c.Statements) lOutro.ExecuteDirect(lSQL);
      lOutro.Commit();
    }
    if (c.Tells) ++lEsperados;
    Espera([&] { return lAvisos >= lEsperados; }, c.Tells ? 5000 : 300);
    EXPECT_EQ(lAvisos, lEsperados);
    EXPECT_TRUE(lWatch.Watching());
  }
  lWatch.Stop();
  EXPECT_FALSE(lWatch.Watching());
  lOutro.ExecuteDirect(QStringLiteral("insert into Receita (Descricao, Responsavel) values ('Y', %1)").arg(lResp));
  Espera([] { return false; }, 300);
  EXPECT_EQ(lAvisos, lEsperados) << "a stopped watch tells nothing";
  lOutro.Close();
}

TEST_F(TEventWatchTest, ABookMadeBeforeTheEventGainsItWhenItsOwnerOpensIt) {
  Exec(QStringLiteral("drop trigger ReceitaMudanca_Aviso"));
  EXPECT_FALSE(TDBConfig::GetInstance()->AvisaMudancas());
  Connection.Close();
  Connect();
  EXPECT_TRUE(TDBConfig::GetInstance()->AvisaMudancas());
  const QStringList lPart = TSchemaParts::Statements(QStringLiteral("Change log events"));
  ASSERT_EQ(lPart.size(), 1) << lPart.join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_TRUE(lPart[0].startsWith(QStringLiteral("CREATE TRIGGER ReceitaMudanca_Aviso")));
}

TEST_F(TEventWatchTest, AFileOpenedByThisProgramAloneIsNotShared) {
  EXPECT_FALSE(EmbeddedEngineShared()) << "the default engine keeps a file to one process";
  EXPECT_FALSE(TDBConfig::GetInstance()->LivroNoServidor());
  EXPECT_EQ(TDBConfig::GetInstance()->DescricaoLivro(), QStringLiteral("Livro: ") + DatabaseFile());
}

}  // namespace
