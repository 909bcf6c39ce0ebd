// SPDX-License-Identifier: GPL-3.0-or-later
// A recipe's photos in the book: stored, ordered, removed, deleted with their recipe, gained by a
// book made before them.
#include "DatabaseFixture.h"

#include "data/SchemaParts.h"
#include "data/uDBConfiguration.h"

#include <gtest/gtest.h>

namespace {

// Bytes standing for an image of that size: the book keeps them as they are, whatever they hold;
// each differs from the others, and holds every byte value, zeros included.
QByteArray Imagem(int aLargura, int aAltura, const char* aFormato) {
  QByteArray lBytes = QByteArray(aFormato) + QByteArray::number(aLargura) + 'x' + QByteArray::number(aAltura);
  for (int i = 0; i < aLargura * aAltura; ++i) lBytes += char(i % 256);
  return lBytes;
}

class TFotosTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    oReceita = AddReceita({QStringLiteral("Bolo de fubá"), QStringLiteral("Bolos")});
    oOutra = AddReceita({QStringLiteral("Pão de queijo"), QStringLiteral("Pães")});
  }
  TDBConfig& Db() { return *TDBConfig::GetInstance(); }
  QList<int> Ids(int aReceita) {
    QList<int> lIds;
    for (const TFotoReceita& lFoto : Db().FotosReceita(aReceita)) lIds << lFoto.ID;
    return lIds;
  }
  int oReceita = 0;
  int oOutra = 0;
};

TEST_F(TFotosTest, PhotosKeepTheirBytesAndOrderAndTheFirstIsTheCover) {
  const QByteArray lA = Imagem(40, 30, "png"), lB = Imagem(50, 20, "jpeg"), lC = Imagem(10, 10, "png");
  const int lIdA = Db().AddFotoReceita(oReceita, {lA, QStringLiteral("image/png")});
  const int lIdB = Db().AddFotoReceita(oReceita, {lB, QStringLiteral("image/jpeg")});
  const int lIdOutra = Db().AddFotoReceita(oOutra, {lC, QStringLiteral("image/png")});
  const int lIdC = Db().AddFotoReceita(oReceita, {lC, QStringLiteral("image/png")});
  ASSERT_EQ(Ids(oReceita), (QList<int>{lIdA, lIdB, lIdC}));
  const QList<TFotoReceita> lFotos = Db().FotosReceita(oReceita);
  EXPECT_EQ(lFotos[0].Imagem.Bytes, lA);
  EXPECT_EQ(lFotos[1].Imagem.Bytes, lB);
  EXPECT_EQ(lFotos[1].Imagem.Tipo, QStringLiteral("image/jpeg"));
  EXPECT_EQ(Db().CapaReceita(oReceita).Bytes, lA);

  // The cover chosen: the photo goes first, the others keep their order after it.
  Db().OrdenaFotosReceita(oReceita, {lIdC, lIdA, lIdB});
  EXPECT_EQ(Ids(oReceita), (QList<int>{lIdC, lIdA, lIdB}));
  EXPECT_EQ(Db().CapaReceita(oReceita).Bytes, lC);
  // A photo added later goes after them all.
  const int lIdD = Db().AddFotoReceita(oReceita, {lB, QStringLiteral("image/jpeg")});
  EXPECT_EQ(Ids(oReceita), (QList<int>{lIdC, lIdA, lIdB, lIdD}));

  EXPECT_TRUE(Db().RemoveFotoReceita(lIdC));
  EXPECT_EQ(Ids(oReceita), (QList<int>{lIdA, lIdB, lIdD}));
  EXPECT_EQ(Db().CapaReceita(oReceita).Bytes, lA);
  EXPECT_EQ(Ids(oOutra), QList<int>{lIdOutra});
  EXPECT_TRUE(Db().CapaReceita(AddReceita({QStringLiteral("Sem foto")})).Bytes.isEmpty());
}

TEST_F(TFotosTest, DeletingARecipeDeletesItsPhotosAndNoOtherOnes) {
  Db().AddFotoReceita(oReceita, {Imagem(8, 8, "png"), QStringLiteral("image/png")});
  Db().AddFotoReceita(oReceita, {Imagem(8, 8, "png"), QStringLiteral("image/png")});
  Db().AddFotoReceita(oOutra, {Imagem(8, 8, "png"), QStringLiteral("image/png")});
  ASSERT_TRUE(Db().DeleteReceita(oReceita));
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita where ID = %1").arg(oReceita)).toInt(), 0);
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ReceitaFoto where RECEITA_ID = %1").arg(oReceita)).toInt(), 0);
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ReceitaFoto where RECEITA_ID = %1").arg(oOutra)).toInt(), 1);
}

// A recipe the book cannot delete keeps its photos: the same transaction takes both or neither.
TEST_F(TFotosTest, ARecipeThatIsNotDeletedKeepsItsPhotos) {
  Db().AddFotoReceita(oReceita, {Imagem(8, 8, "png"), QStringLiteral("image/png")});
  // A row that another table holds to the recipe makes its delete fail after its photos went.
  Exec(QStringLiteral("create table Prende (R integer references Receita (ID))"));
  Exec(QStringLiteral("insert into Prende values (%1)").arg(oReceita));
  EXPECT_THROW(Db().DeleteReceita(oReceita), EDatabaseError);
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ReceitaFoto where RECEITA_ID = %1").arg(oReceita)).toInt(), 1);
}

// A book made before the photos gains their table when opened; every row it held stays.
TEST_F(TFotosTest, ABookMadeBeforeThePhotosGainsTheirTableAndKeepsEveryRow) {
  Exec(QStringLiteral("drop table ReceitaFoto"));
  EXPECT_FALSE(Db().TemFotos());
  const QMap<QString, QStringList> lAntes = Snapshot();
  Connection.Close();
  TDBConfig::DestroyInstance();
  Connect();
  ASSERT_TRUE(Db().TemFotos());
  EXPECT_EQ(Snapshot(), lAntes);
  const QByteArray lFoto = Imagem(16, 16, "png");
  Db().AddFotoReceita(oReceita, {lFoto, QStringLiteral("image/png")});
  EXPECT_EQ(Db().CapaReceita(oReceita).Bytes, lFoto);
}

TEST_F(TFotosTest, ThePhotosPartOfTheScriptIsTheTableAndItsGrant) {
  const QStringList lDDL = TSchemaParts::Statements(QStringLiteral("Photos"));
  ASSERT_EQ(lDDL.size(), 2) << lDDL.join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_TRUE(lDDL[0].startsWith(QStringLiteral("CREATE TABLE ReceitaFoto")));
  EXPECT_TRUE(lDDL[1].startsWith(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ReceitaFoto")));
}

}  // namespace
