// SPDX-License-Identifier: GPL-3.0-or-later
// The load on varied books: the catalogue holds exactly what the joined query of the whole book
// gives, every field and every line in order, whether loaded whole or brought up to date from the
// book's change log; and a book made before the log gains it.
#include "CatalogueText.h"
#include "DatabaseFixture.h"
#include "data/CacheCatalogo.h"
#include "data/CargaReceitas.h"
#include "data/SchemaParts.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"
#include "platform/db/FileStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRandomGenerator>

#include <atomic>
#include <functional>

#include <unistd.h>

namespace {

class TCargaReceitasTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }

  // aValue, or now and then none: a null.
  template <typename T>
  std::optional<T> MaybeNull(QRandomGenerator& aRandom, const T& aValue) {
    return aRandom.bounded(6) == 0 ? std::nullopt : std::optional<T>(aValue);
  }
  QString Maybe(QRandomGenerator& aRandom, const QString& aSQLValue) {
    return MaybeNull(aRandom, aSQLValue).value_or(QStringLiteral("null"));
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
      const int lPessoa = lRandom.bounded(10) == 0 ? 0 : oPessoas[lRandom.bounded(3)];
      const int lID = AddReceita({
          .Titulo = MaybeNull(lRandom, QStringLiteral("Receita %1").arg(lRandom.bounded(20))),
          .Categoria = MaybeNull(lRandom, QStringLiteral("Categoria %1").arg(lRandom.bounded(4))),
          .Responsavel = lPessoa,
          .Rendimento = MaybeNull(lRandom, lRandom.bounded(12)),
          .Preparo = MaybeNull(lRandom, QStringLiteral("Misture %1.\r\nAsse.").arg(r)),
          .Obs = MaybeNull(lRandom, QStringLiteral("Obs %1").arg(r)),
          .DtCadastro = MaybeNull(lRandom, QDate(2011, 3, 7).addDays(lRandom.bounded(900))),
      });
      const int lLinhas = lRandom.bounded(7);
      for (int l = 0; l < lLinhas; ++l) {
        // Now and then a line under an identifier below the ones stored before it.
        const bool lBaixo = lRandom.bounded(4) == 0;
        const int lIngrediente = oIngredientes[lRandom.bounded(oIngredientes.size())];
        AddLinha(lID, {lIngrediente, MaybeNull(lRandom, lRandom.bounded(1, 400) / 4.0), lBaixo ? lLinhaAlta-- : 0});
      }
    }
    lOneCommit.Commit();
  }

  QList<int> oPessoas, oIngredientes;
};

TEST_F(TCargaReceitasTest, TheCatalogueIsWhatTheJoinedQueryGives) {
  // The data module's own choice, then each way forced: the lines read on this attachment, and
  // on a second one while this one reads the recipes.
  enum TModo { kPadrao, kUmaConexao, kDuasConexoes };
  for (const quint32 lSeed : {1u, 2u, 3u, 4u, 5u})
    for (const TModo lModo : {kPadrao, kUmaConexao, kDuasConexoes}) {
      SCOPED_TRACE(testing::Message() << "seed " << lSeed << ", mode " << lModo);
      Exec(QStringLiteral("delete from ReceitaFinal"));
      Exec(QStringLiteral("delete from Receita"));
      FillBook(lSeed);
      TReceitaMain lMain;
      if (lModo == kPadrao) {
        ASSERT_TRUE(TDBConfig::GetInstance()->CarregaReceitas(&lMain));
      } else {
        TCargaReceitas lCarga(Connection);
        lCarga.SetEmParalelo(lModo == kDuasConexoes);
        lCarga.CarregaTudo(lMain);
      }
      const QString lEsperado = JoinedCatalogueText(Connection);
      ASSERT_FALSE(lEsperado.isEmpty());
      EXPECT_EQ(CatalogueText(lMain), lEsperado);
    }
}

// A whole load takes the lines several to a row, the last row holding what is left. Books whose
// line count falls on either side of a full row, and lines stored out of order across rows.
TEST_F(TCargaReceitasTest, EveryLineArrivesWhateverTheBookHoldsOfThem) {
  const int lPessoa = AddResponsavel(QStringLiteral("Pessoa"));
  // A name of its own for each line, so that no two lines merge and each one shows.
  QList<int> lIngredientes;
  for (int i = 0; i < 50; ++i)
    lIngredientes << AddIngrediente(QStringLiteral("Ingrediente %1").arg(i), QStringLiteral("g"));
  for (const int lTotal : {0, 1, 15, 16, 17, 32, 33, 50}) {
    SCOPED_TRACE(testing::Message() << lTotal << " lines");
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    {
      TTransactionScope lOneCommit(Connection);
      const int lPrimeira = AddReceita({.Titulo = QStringLiteral("Primeira"), .Responsavel = lPessoa});
      const int lSegunda = AddReceita({.Titulo = QStringLiteral("Segunda"), .Responsavel = lPessoa});
      int lBaixo = 900000;
      for (int l = 0; l < lTotal; ++l) {
        // Every third line goes to the first recipe under a lower identifier than those before it.
        const bool lPrimeiraReceita = l % 3 == 0;
        AddLinha(
            lPrimeiraReceita ? lPrimeira : lSegunda,
            {lIngredientes[l], l % 5 ? std::optional<double>(l / 4.0) : std::nullopt, lPrimeiraReceita ? lBaixo-- : 0});
      }
      lOneCommit.Commit();
    }
    for (const bool lDuas : {false, true}) {
      TReceitaMain lMain;
      TCargaReceitas lCarga(Connection);
      lCarga.SetEmParalelo(lDuas);
      lCarga.CarregaTudo(lMain);
      EXPECT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection)) << (lDuas ? "two attachments" : "one");
    }
  }
}

// The second attachment cannot share the first one's view of the book. When another user
// commits between the two views, or the second attachment fails, the lines come from the first
// view all the same: the catalogue is the book as it stood when the load began, and the next
// update brings the change.
TEST_F(TCargaReceitasTest, ALoadOnTwoAttachmentsShowsOneStateOfTheBook) {
  TSQLConnection lOutro;
  lOutro.Params() = Connection.Params();
  lOutro.Open();
  FillBook(21);
  const int lReceita = Scalar(QStringLiteral("select min(ID) from Receita where Responsavel is not null")).toInt();
  struct TCaso {
    const char* Nome;
    std::function<void()> Antes;
  };
  const TCaso kCasos[] = {
      {"a line added and a recipe's lines deleted by another user",
       [&] {
         TTransactionScope lUmaMudanca(lOutro);
         WriteLinha(lOutro, lReceita, {oIngredientes[0], 7.5});
         lOutro.ExecuteDirect(QStringLiteral("delete from ReceitaFinal where RECEITA_ID <> %1").arg(lReceita));
         lUmaMudanca.Commit();
       }},
      {"the second attachment fails", [] { throw EDatabaseError(QStringLiteral("refused")); }},
  };
  for (const TCaso& lCaso : kCasos) {
    SCOPED_TRACE(lCaso.Nome);
    const QString lAntes = JoinedCatalogueText(Connection);
    std::atomic<int> lLeituras{0};
    TCargaReceitas lCarga(Connection);
    lCarga.SetEmParalelo(true);
    lCarga.SetAntesDaOutraLeitura([&] {
      ++lLeituras;
      lCaso.Antes();
    });
    TReceitaMain lMain;
    lCarga.CarregaTudo(lMain);
    ASSERT_EQ(lLeituras, 1);
    EXPECT_EQ(CatalogueText(lMain), lAntes);
    lCarga.SetAntesDaOutraLeitura({});
    lCarga.Atualiza(lMain);
    EXPECT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection));
  }
}

// A writer takes its place in the change log when it writes, and may commit after a later writer
// has committed and been read: its change still shows in the next update, below the mark already
// read. One late writer, and two that commit in the opposite order of their writing.
TEST_F(TCargaReceitasTest, AWriterThatCommitsAfterALaterOneStillShowsInTheNextUpdate) {
  FillBook(41);
  TSQLConnection lPrimeiro, lSegundo;
  for (TSQLConnection* c : {&lPrimeiro, &lSegundo}) {
    c->Params() = Connection.Params();
    c->Open();
  }
  const QList<QVector<QVariant>> lReceitas =
      Rows(QStringLiteral("select ID from Receita where Responsavel is not null order by ID"));
  ASSERT_GE(lReceitas.size(), 3);
  const int lSal = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("pitada"), 0.1);
  TCargaReceitas lCarga(Connection);
  TReceitaMain lMain;
  lCarga.CarregaTudo(lMain);
  for (const bool lDois : {false, true}) {
    SCOPED_TRACE(lDois ? "two late writers" : "one late writer");
    auto lTarde = std::make_unique<TTransactionScope>(lPrimeiro);
    WriteLinha(lPrimeiro, lReceitas[0][0].toInt(), {lSal, 2});
    std::unique_ptr<TTransactionScope> lMaisTarde;
    if (lDois) {
      lMaisTarde = std::make_unique<TTransactionScope>(lSegundo);
      WriteLinha(lSegundo, lReceitas[1][0].toInt(), {lSal, 3});
    }
    AddLinha(lReceitas[2][0].toInt(), {lSal, 4});  // committed at once
    lCarga.Atualiza(lMain);
    EXPECT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection));
    if (lMaisTarde) {
      lMaisTarde->Commit();
      lCarga.Atualiza(lMain);
      EXPECT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection));
    }
    lTarde->Commit();
    lCarga.Atualiza(lMain);
    EXPECT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection));
  }
}

// Random saves, rewrites, deletions and renames, by the program's connection and by another
// one (another user of the book): after each, the catalogue brought up to date from the change
// log equals a whole load of the book, every field and every line in order.
TEST_F(TCargaReceitasTest, AnUpdatedCatalogueEqualsAWholeLoadAfterEveryChange) {
  TSQLConnection lOutro;
  lOutro.Params() = Connection.Params();
  lOutro.Open();
  for (const quint32 lSeed : {11u, 12u, 13u}) {
    SCOPED_TRACE(lSeed);
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    FillBook(lSeed);
    QRandomGenerator lRandom(lSeed);
    TDBConfig* lDb = TDBConfig::GetInstance();
    TReceitaMain lMain;
    ASSERT_TRUE(lDb->CarregaReceitas(&lMain));
    for (int lPasso = 0; lPasso < 30; ++lPasso) {
      TSQLConnection& lQuem = lRandom.bounded(2) ? Connection : lOutro;
      const QList<QVector<QVariant>> lReceitas = Rows(QStringLiteral("select ID from Receita"));
      const int lReceita = lReceitas.isEmpty() ? 0 : lReceitas[lRandom.bounded(lReceitas.size())][0].toInt();
      const int lIngrediente = oIngredientes[lRandom.bounded(oIngredientes.size())];
      QString lPassoTexto;
      switch (lRandom.bounded(lReceita ? 6 : 1)) {
        case 0:
          lPassoTexto = QStringLiteral("save");
          {
            TTransactionScope lUmaMudanca(lQuem);
            WriteReceita(lQuem, {.Titulo = QStringLiteral("Nova %1").arg(lPasso),
                                 .Categoria = QStringLiteral("Categoria %1").arg(lRandom.bounded(4)),
                                 .Responsavel = oPessoas[lRandom.bounded(3)],
                                 .Rendimento = 2,
                                 .Preparo = std::nullopt,
                                 .Obs = std::nullopt,
                                 .Lines = {{lIngrediente, 1.5}},
                                 .DtCadastro = QDate::currentDate()});
            lUmaMudanca.Commit();
          }
          break;
        case 1:
          lPassoTexto = QStringLiteral("rewrite");
          {
            TTransactionScope lUmaMudanca(lQuem);
            lQuem.ExecuteDirect(
                QStringLiteral("execute block as begin "
                               "delete from ReceitaFinal where RECEITA_ID = %1; "
                               "update Receita set Descricao = 'Reescrita %2', Obs = 'nova' where ID = %1; "
                               "end")
                    .arg(lReceita)
                    .arg(lPasso));
            WriteLinha(lQuem, lReceita, {lIngrediente, 2});
            WriteLinha(lQuem, lReceita, {lIngrediente, 0.25});
            lUmaMudanca.Commit();
          }
          break;
        case 2:
          lPassoTexto = QStringLiteral("delete");
          lQuem.ExecuteDirect(QStringLiteral("execute block as begin delete from ReceitaFinal where RECEITA_ID = %1; "
                                             "delete from Receita where ID = %1; end")
                                  .arg(lReceita));
          break;
        case 3:
          lPassoTexto = QStringLiteral("ingredient rename");
          lQuem.ExecuteDirect(
              QStringLiteral("update Ingrediente set Nome = '%1', Unidade = 'u%2' where ID = %3")
                  .arg(lRandom.bounded(2) ? QStringLiteral("Ovo") : QStringLiteral("Outro %1").arg(lPasso))
                  .arg(lPasso)
                  .arg(lIngrediente));
          break;
        case 4:
          lPassoTexto = QStringLiteral("person rename");
          lQuem.ExecuteDirect(QStringLiteral("update Responsavel set Nome = 'Pessoa renomeada %1' where ID = %2")
                                  .arg(lPasso)
                                  .arg(oPessoas[lRandom.bounded(3)]));
          break;
        default:
          lPassoTexto = QStringLiteral("a line added");
          WriteLinha(lQuem, lReceita, {lIngrediente, 3});
          break;
      }
      SCOPED_TRACE(QStringLiteral("step %1: %2").arg(lPasso).arg(lPassoTexto).toStdString());
      ASSERT_TRUE(lDb->AtualizaReceitas(&lMain));
      ASSERT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection));
    }
  }
}

// The copy of the catalogue kept at the program's end: the next start of the book as the program
// left it reads the copy, and gives what a whole load gives; a book changed since in any way, even
// one the change log does not see, or a copy that is not whole, gives a whole load.
TEST_F(TCargaReceitasTest, TheCatalogueKeptAtTheEndIsReadOnlyForTheBookAsItWasLeft) {
  struct TCaso {
    const char* Nome;
    std::function<void(const QString& aCopia)> Depois;  // between the end and the next start
    bool DoCache;
    bool OutroUsuario = false;  // Depois writes through an attachment of its own
  };
  const QString lBanco = Connection.Param(QStringLiteral("Database"));
  const TCaso kCasos[] = {
      {"nothing", [](const QString&) {}, true},
      {"a line added by another user",
       [&](const QString&) {
         AddLinha(Scalar(QStringLiteral("select min(ID) from Receita")).toInt(), {oIngredientes[0], 4});
       },
       false, true},
      {"a title changed without the change log",
       [&](const QString&) {
         Exec(QStringLiteral("alter trigger Receita_Mudanca inactive"));
         Exec(QStringLiteral(
             "update Receita set Descricao = 'Mudada por fora' where ID = (select min(ID) from Receita)"));
         Exec(QStringLiteral("alter trigger Receita_Mudanca active"));
       },
       false, true},
      {"the file touched",
       [&](const QString&) {
         QFile lArquivo(lBanco);
         ASSERT_TRUE(lArquivo.open(QIODevice::ReadWrite));
         ASSERT_TRUE(
             lArquivo.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
       },
       false},
      {"the copy cut short",
       [](const QString& aCopia) {
         QFile lArquivo(aCopia);
         ASSERT_TRUE(lArquivo.open(QIODevice::ReadWrite));
         ASSERT_TRUE(lArquivo.resize(lArquivo.size() - 9));
       },
       false},
      {"one letter of a title changed, the length kept",
       [](const QString& aCopia) {
         const QString lTitulo = QStringLiteral("Receita ");
         const QByteArray lAntes(reinterpret_cast<const char*>(lTitulo.constData()), lTitulo.size() * 2);
         QString lMudado = lTitulo;
         lMudado[0] = lMudado[0] == QLatin1Char('Z') ? QLatin1Char('M') : QLatin1Char('Z');
         const QByteArray lDepois(reinterpret_cast<const char*>(lMudado.constData()), lMudado.size() * 2);
         QFile lArquivo(aCopia);
         ASSERT_TRUE(lArquivo.open(QIODevice::ReadWrite));
         QByteArray lBytes = lArquivo.readAll();
         const qsizetype lOnde = lBytes.indexOf(lAntes);
         ASSERT_GE(lOnde, 0);
         lBytes.replace(lOnde, lAntes.size(), lDepois);
         ASSERT_TRUE(lArquivo.seek(0));
         ASSERT_EQ(lArquivo.write(lBytes), lBytes.size());
       },
       false},
  };
  FillBook(31);
  for (const TCaso& lCaso : kCasos) {
    SCOPED_TRACE(lCaso.Nome);
    // The program is the book's only user from its end to its next start, as at a desktop: while
    // another attachment keeps the book open, the engine's own threads may still write to the file
    // after the program has let go of it.
    Connection.Close();
    TSQLConnection lPrograma;
    lPrograma.Params() = Connection.Params();
    lPrograma.Open();
    {
      TCargaReceitas lCarga(lPrograma);
      TReceitaMain lMain;
      lCarga.CarregaTudo(lMain);
      lCarga.GuardaAoFechar(lMain);
      ASSERT_FALSE(lPrograma.Connected());
    }
    const QByteArray lAoFechar = FileStamp(lBanco);
    const QString lCopia = TCacheCatalogo::ArquivoPara(lBanco);
    ASSERT_TRUE(QFile::exists(lCopia));
    EXPECT_EQ(QFile::permissions(lCopia) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    if (lCaso.OutroUsuario) Connection.Open();
    lCaso.Depois(lCopia);
    Connection.Close();
    if (lCaso.DoCache) {
      ASSERT_EQ(FileStamp(lBanco), lAoFechar) << "something wrote to the book after the program's end";
    }
    lPrograma.Open();
    TCargaReceitas lCarga(lPrograma);
    TReceitaMain lMain;
    lCarga.CarregaTudo(lMain);
    EXPECT_EQ(lCarga.CarregouDoCache(), lCaso.DoCache);
    // The expected book is read only now: reading the file writes to it.
    Connection.Open();
    EXPECT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection));
    lPrograma.Close();
  }
}

// The copy goes to its file a block at a time: a text longer than several blocks, the lines and
// texts shared between recipes, all come back as they were. What an end cut short left beside the
// copy goes when the next one writes, unless it is young enough to be another copy's being written.
TEST_F(TCargaReceitasTest, TheCopyComesBackWholeAcrossItsBlocksAndLeftoversOfAnEndCutShortGo) {
  TReceitaMain lMain;
  for (int r = 0; r < 3; ++r) {
    auto lReceita = std::make_unique<TReceita>();
    lReceita->SetID(r + 1);
    lReceita->SetTitulo(QStringLiteral("Receita %1").arg(r));
    lReceita->SetCategoria(QStringLiteral("Bolos"));
    lReceita->SetResponsavel(QStringLiteral("Ana"));
    lReceita->SetDtCadastro(QDateTime(QDate(2020, 1, 1 + r), QTime(0, 0)));
    lReceita->SetPreparo(r == 1 ? QStringLiteral("Misture e asse ção. ").repeated(450000) : QStringLiteral("Asse."));
    lReceita->SetObs(r == 2 ? QString() : QStringLiteral("Obs %1").arg(r));
    for (int l = 0; l < 2 + r; ++l) {
      auto lLinha = std::make_unique<TIngrediente>();
      lLinha->SetID(l + 10);
      lLinha->SetDescricao(QStringLiteral("Ingrediente %1").arg(l));
      lLinha->SetUnidade(QStringLiteral("xícara"));
      lLinha->SetQuantidade(l + 0.25);
      lReceita->LstIngrediente().Add(std::move(lLinha));
    }
    lMain.ListReceitas().Add(std::move(lReceita));
  }
  QTemporaryDir lPasta;
  const QString lCopia = lPasta.path() + QStringLiteral("/livro.catalogo");
  const QString lVelha = lCopia + QStringLiteral(".Ab12Cd"), lNova = lCopia + QStringLiteral(".Ef34Gh");
  for (const QString& lSobra : {lVelha, lNova}) {
    QFile lArquivo(lSobra);
    ASSERT_TRUE(lArquivo.open(QIODevice::WriteOnly));
    lArquivo.write("cortada");
    lArquivo.flush();
    if (lSobra == lVelha) {
      ASSERT_TRUE(lArquivo.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
  }
  const TCacheCatalogo::TEstado lEstado{QStringLiteral("/livro.gdb"), QByteArray("carimbo"), 7, {5, 6}};
  ASSERT_TRUE(TCacheCatalogo::Grava(lCopia, lEstado, lMain));
  EXPECT_GT(QFileInfo(lCopia).size(), 9 << 20);
  EXPECT_FALSE(QFile::exists(lVelha));
  EXPECT_TRUE(QFile::exists(lNova));

  TCacheCatalogo::TEstado lLido;
  std::vector<std::unique_ptr<TReceita>> lReceitas;
  ASSERT_TRUE(TCacheCatalogo::Le(lCopia, lEstado.Banco, lEstado.Carimbo, lLido, lReceitas));
  EXPECT_EQ(lLido.Marca, 7);
  EXPECT_EQ(lLido.Vistos, lEstado.Vistos);
  ASSERT_EQ(static_cast<int>(lReceitas.size()), lMain.ListReceitas().Count());
  for (size_t r = 0; r < lReceitas.size(); ++r) {
    const TReceita& lEra = *lMain.ListReceitas()[static_cast<int>(r)];
    EXPECT_EQ(lReceitas[r]->ID(), lEra.ID());
    EXPECT_EQ(lReceitas[r]->Preparo(), lEra.Preparo());
    EXPECT_EQ(lReceitas[r]->Obs().isNull(), lEra.Obs().isNull());
    EXPECT_EQ(FichaReceita(*lReceitas[r]), FichaReceita(lEra));
  }
}

// The copy's folder is used only when it is the user's own real folder that nobody else may enter.
// Another user who may write where the cache lives can plant a folder or a link there before the
// program makes it, and put a copy of his making in it (it needs only the book's stamp): the
// program then writes no copy there, changes no mode, and reads the book instead of his copy.
TEST_F(TCargaReceitasTest, TheCopyIsKeptAndReadOnlyInAFolderOfTheUsersOwnThatNobodyElseMayEnter) {
  struct TCaso {
    const char* Nome;
    std::function<void(const QString& aPasta, const QString& aOutra)> Planta;  // aPasta: where the copies go
    bool Usada;
    bool SoRoot = false;
  };
  const TCaso kCasos[] = {
      {"the folder the program makes", [](const QString&, const QString&) {}, true},
      {"a folder open to others",
       [](const QString& aPasta, const QString&) {
         ASSERT_TRUE(QDir().mkpath(aPasta));
         ASSERT_TRUE(QFile::setPermissions(aPasta, QFileDevice::Permissions(0x7777)));
       },
       false},
      {"a folder open to the group to read",
       [](const QString& aPasta, const QString&) {
         ASSERT_TRUE(QDir().mkpath(aPasta));
         ASSERT_TRUE(QFile::setPermissions(aPasta, QFileDevice::Permissions(0x7740)));
       },
       false},
      {"a link to another folder of the user's",
       [](const QString& aPasta, const QString& aOutra) { ASSERT_TRUE(QFile::link(aOutra, aPasta)); }, false},
      {"a folder of another user",
       [](const QString& aPasta, const QString&) {
         ASSERT_TRUE(QDir().mkpath(aPasta));
         ASSERT_EQ(chown(QFile::encodeName(aPasta).constData(), 65534, 65534), 0);
         ASSERT_TRUE(QFile::setPermissions(aPasta, QFileDevice::Permissions(0x7700)));
       },
       false, true},
  };
  FillBook(13);
  const QString lBanco = Connection.Param(QStringLiteral("Database"));
  const QByteArray lCacheAntes = qgetenv("XDG_CACHE_HOME");
  const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> lRepoe(
      &lCacheAntes, [](const QByteArray* aCache) { qputenv("XDG_CACHE_HOME", *aCache); });
  int lN = 0;
  for (const TCaso& lCaso : kCasos) {
    SCOPED_TRACE(lCaso.Nome);
    if (lCaso.SoRoot && geteuid() != 0) continue;
    // A cache folder anybody may write, as a shared /tmp is.
    const QString lComum = Root() + QStringLiteral("/comum%1").arg(++lN);
    const QString lOutra = Root() + QStringLiteral("/outra%1").arg(lN);
    ASSERT_TRUE(QDir().mkpath(lComum));
    ASSERT_TRUE(QDir().mkpath(lOutra));
    ASSERT_TRUE(QFile::setPermissions(lComum, QFileDevice::Permissions(0x7777)));
    ASSERT_TRUE(QFile::setPermissions(lOutra, QFileDevice::Permissions(0x7755)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(lComum));
    const QString lCopia = TCacheCatalogo::ArquivoPara(lBanco);
    ASSERT_TRUE(lCopia.startsWith(lComum + QStringLiteral("/mexolar/")));
    const QString lPasta = QFileInfo(lCopia).absolutePath();
    lCaso.Planta(lPasta, lOutra);
    const QFileDevice::Permissions lModoOutra = QFile::permissions(lOutra);
    const bool lPlantada = QFileInfo::exists(lPasta);
    const QFileDevice::Permissions lModoPlantada = QFileInfo(lPasta).permissions();

    Connection.Close();
    TSQLConnection lPrograma;
    lPrograma.Params() = Connection.Params();
    lPrograma.Open();
    TCacheCatalogo::TEstado lEstado;
    {
      TCargaReceitas lCarga(lPrograma);
      TReceitaMain lMain;
      lCarga.CarregaTudo(lMain);
      lCarga.GuardaAoFechar(lMain);
    }
    EXPECT_EQ(QFile::exists(lCopia), lCaso.Usada) << "a copy written only into a folder of the user's own";
    EXPECT_EQ(QFile::permissions(lOutra), lModoOutra) << "no mode changed on a folder the program did not make";
    if (lPlantada) {
      EXPECT_EQ(QFileInfo(lPasta).permissions(), lModoPlantada);
    }

    // Whoever planted it now puts there a copy of his making, whole and with the book's stamp.
    {
      const QString lOficina = Root() + QStringLiteral("/oficina%1/mexolar").arg(lN);
      TReceitaMain lForjado;
      auto lReceita = std::make_unique<TReceita>();
      lReceita->SetID(1);
      lReceita->SetTitulo(QStringLiteral("Receita do intruso"));
      lForjado.ListReceitas().Add(std::move(lReceita));
      lEstado.Banco = lBanco;
      lEstado.Carimbo = FileStamp(lBanco);
      lEstado.Marca = 1LL << 60;
      const QString lFeita = lOficina + QStringLiteral("/") + QFileInfo(lCopia).fileName();
      ASSERT_TRUE(TCacheCatalogo::Grava(lFeita, lEstado, lForjado));
      QFile::remove(lCopia);
      ASSERT_TRUE(QFile::copy(lFeita, lCopia)) << qPrintable(lCopia);
    }

    lPrograma.Open();
    TCargaReceitas lCarga(lPrograma);
    TReceitaMain lMain;
    lCarga.CarregaTudo(lMain);
    EXPECT_EQ(lCarga.CarregouDoCache(), lCaso.Usada);
    if (!lCaso.Usada) {
      Connection.Open();
      EXPECT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection));
    }
    EXPECT_EQ(CatalogueText(lMain).contains(QStringLiteral("Receita do intruso")), lCaso.Usada)
        << "the user's own folder holds what the user's program wrote there, and only that is read";
    lPrograma.Close();
    if (!Connection.Connected()) Connection.Open();
  }
}

// A book made before the change log: opening it adds the log, every row stays, and the changes
// made after show in an updated catalogue.
TEST_F(TCargaReceitasTest, OpeningABookWithoutTheChangeLogAddsItAndKeepsEveryRow) {
  for (const char* lDrop :
       {"drop trigger Receita_Mudanca", "drop trigger ReceitaFinal_Mudanca", "drop trigger Ingrediente_Mudanca",
        "drop trigger Responsavel_Mudanca", "drop table ReceitaMudanca", "drop sequence GEN_RECEITAMUDANCA"})
    Exec(QString::fromLatin1(lDrop));
  FillBook(7);
  const QString lAntes = JoinedCatalogueText(Connection);
  auto lContagens = [&] {
    QStringList lContas;
    for (const char* lTabela : {"Receita", "ReceitaFinal", "Ingrediente", "Responsavel"})
      lContas << Scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(lTabela))).toString();
    return lContas;
  };
  const QStringList lContasAntes = lContagens();
  Connection.Close();
  TDBConfig::DestroyInstance();
  Connect();
  EXPECT_EQ(
      Scalar(QStringLiteral("select count(*) from RDB$TRIGGERS where trim(RDB$TRIGGER_NAME) like '%MUDANCA'")).toInt(),
      4);
  EXPECT_EQ(lContagens(), lContasAntes);
  EXPECT_EQ(JoinedCatalogueText(Connection), lAntes);

  TReceitaMain lMain;
  TDBConfig::GetInstance()->CarregaReceitas(&lMain);
  EXPECT_EQ(CatalogueText(lMain), lAntes);
  Exec(QStringLiteral("update Responsavel set Nome = 'Outra pessoa' where ID = %1").arg(oPessoas[0]));
  TDBConfig::GetInstance()->AtualizaReceitas(&lMain);
  EXPECT_EQ(CatalogueText(lMain), JoinedCatalogueText(Connection));
  EXPECT_NE(CatalogueText(lMain), lAntes);
}

// The change-log part of the schema script, as the upgrade runs it: each statement whole.
TEST_F(TCargaReceitasTest, TheUpgradeRunsTheChangeLogPartOfTheSchemaScript) {
  const QStringList lDDL = TSchemaParts::Statements(QStringLiteral("Change log"));
  ASSERT_EQ(lDDL.size(), 8) << lDDL.join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_TRUE(lDDL[0].startsWith(QStringLiteral("CREATE SEQUENCE GEN_RECEITAMUDANCA")));
  EXPECT_TRUE(lDDL[2].startsWith(QStringLiteral("CREATE TRIGGER Receita_Mudanca")));
  EXPECT_TRUE(lDDL[2].endsWith(QStringLiteral("END"))) << lDDL[2].toStdString();
  EXPECT_TRUE(lDDL[7].startsWith(QStringLiteral("GRANT USAGE ON SEQUENCE")));
}

}  // namespace
