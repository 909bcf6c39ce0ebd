// The load on varied books: the catalogue holds exactly what the joined query of the whole book
// gives, every field and every line in order.
#include "CatalogueText.h"
#include "DatabaseFixture.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QRandomGenerator>

namespace {

class TCargaReceitasTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }

  QString Maybe(QRandomGenerator& aRandom, const QString& aSQLValue) {
    return aRandom.bounded(6) == 0 ? QStringLiteral("null") : aSQLValue;
  }

  // A small book with what the cook can enter and what another program may have left: equal and
  // case-different ingredient names, recipes without lines or without a person, lines stored out
  // of the order of their identifiers, NULLs in every column that takes one.
  void FillBook(quint32 aSeed) {
    QRandomGenerator lRandom(aSeed);
    TTransactionScope lOneCommit(Connection);
    const QStringList kNomes = {QStringLiteral("Ovo"), QStringLiteral("ovo"), QStringLiteral("Leite"),
                                QStringLiteral("Fubá"), QStringLiteral("Açúcar")};
    for (int i = 0; i < 3; ++i) oPessoas << AddResponsavel(QStringLiteral("Pessoa %1").arg(i));
    for (int i = 0; i < 8; ++i)
      oIngredientes << Scalar(QStringLiteral("insert into Ingrediente (Nome, Unidade) values (%1, %2) returning ID")
                                  .arg(Maybe(lRandom, TDBConfig::QuotedStr(kNomes[lRandom.bounded(kNomes.size())])),
                                       Maybe(lRandom, QStringLiteral("'un %1'").arg(i))))
                           .toInt();
    int lLinhaAlta = 5000;
    for (int r = 0; r < 25; ++r) {
      const QString lPessoa =
          lRandom.bounded(10) == 0 ? QStringLiteral("null") : QString::number(oPessoas[lRandom.bounded(3)]);
      const int lID =
          Scalar(QStringLiteral("insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, "
                                "Responsavel) values (%1, %2, %3, %4, %5, %6, %7) returning ID")
                     .arg(Maybe(lRandom, QStringLiteral("'Receita %1'").arg(lRandom.bounded(20))),
                          Maybe(lRandom, QStringLiteral("dateadd(%1 day to date '2011-03-07')").arg(lRandom.bounded(900))),
                          Maybe(lRandom, QString::number(lRandom.bounded(12))),
                          Maybe(lRandom, QStringLiteral("'Categoria %1'").arg(lRandom.bounded(4))),
                          Maybe(lRandom, QStringLiteral("'Misture %1.' || ascii_char(13) || ascii_char(10) || 'Asse.'")
                                             .arg(r)),
                          Maybe(lRandom, QStringLiteral("'Obs %1'").arg(r)), lPessoa))
              .toInt();
      const int lLinhas = lRandom.bounded(7);
      for (int l = 0; l < lLinhas; ++l) {
        // Now and then a line under an identifier below the ones stored before it.
        const bool lBaixo = lRandom.bounded(4) == 0;
        Exec(QStringLiteral("insert into ReceitaFinal (%1INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (%2%3, %4, %5)")
                 .arg(lBaixo ? QStringLiteral("ID, ") : QString(),
                      lBaixo ? QString::number(lLinhaAlta--) + QStringLiteral(", ") : QString())
                 .arg(oIngredientes[lRandom.bounded(oIngredientes.size())])
                 .arg(lID)
                 .arg(Maybe(lRandom, QString::number(lRandom.bounded(1, 400) / 4.0, 'f', 2))));
      }
    }
    lOneCommit.Commit();
  }

  QList<int> oPessoas, oIngredientes;
};

TEST_F(TCargaReceitasTest, TheCatalogueIsWhatTheJoinedQueryGives) {
  for (const quint32 lSeed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(lSeed);
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    FillBook(lSeed);
    TReceitaMain lMain;
    ASSERT_TRUE(TDBConfig::GetInstance()->CarregaReceitas(&lMain));
    const QString lEsperado = JoinedCatalogueText(Connection);
    ASSERT_FALSE(lEsperado.isEmpty());
    EXPECT_EQ(CatalogueText(lMain), lEsperado);
  }
}

}  // namespace
