// SPDX-License-Identifier: GPL-3.0-or-later
// A recipe's photos in the book: stored, ordered, removed, deleted with their recipe, and what the
// book keeps of an image file.
#include "DatabaseFixture.h"

#include "data/SchemaParts.h"
#include "data/uDBConfiguration.h"
#include "platform/Imagem.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// An image of that size in that format, with a gradient so that it is no trivial file.
QByteArray Imagem(int aLargura, int aAltura, const char* aFormato, int aQualidade = -1) {
  QImage lImagem(aLargura, aAltura, QImage::Format_ARGB32);
  for (int y = 0; y < aAltura; ++y)
    for (int x = 0; x < aLargura; ++x)
      lImagem.setPixel(x, y, qRgba((x * 255) / aLargura, (y * 255) / aAltura, 128, 255));
  QBuffer lBuffer;
  lBuffer.open(QIODevice::WriteOnly);
  lImagem.save(&lBuffer, aFormato, aQualidade);
  return lBuffer.data();
}

QSize TamanhoDe(const QByteArray& aBytes) { return QImage::fromData(aBytes).size(); }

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

// What the book keeps of an image file.
TEST(PreparaImagem, KeepsSmallImagesAsTheyAreAndScalesLargeOnesToJpeg) {
  const struct {
    const char* Caso;
    QByteArray Bytes;
    QString Tipo;  // kept
    QSize Tamanho;
    bool Iguais;  // the bytes kept are the file's own
  } lCasos[] = {
      {"a small PNG", Imagem(300, 200, "png"), QStringLiteral("image/png"), QSize(300, 200), true},
      {"a small JPEG", Imagem(2048, 100, "jpeg"), QStringLiteral("image/jpeg"), QSize(2048, 100), true},
      {"a wide PNG", Imagem(3000, 1500, "png"), QStringLiteral("image/jpeg"), QSize(2048, 1024), false},
      {"a tall JPEG", Imagem(1000, 4096, "jpeg", 95), QStringLiteral("image/jpeg"), QSize(500, 2048), false},
      {"a BMP", Imagem(64, 32, "bmp"), QStringLiteral("image/jpeg"), QSize(64, 32), false},
  };
  for (const auto& c : lCasos) {
    SCOPED_TRACE(c.Caso);
    ASSERT_FALSE(c.Bytes.isEmpty());
    QString lErro;
    const auto lGuardada = PreparaImagem(c.Bytes, lErro);
    ASSERT_TRUE(lGuardada) << lErro.toStdString();
    EXPECT_EQ(lGuardada->Tipo, c.Tipo);
    EXPECT_EQ(TamanhoDe(lGuardada->Bytes), c.Tamanho);
    EXPECT_EQ(lGuardada->Bytes == c.Bytes, c.Iguais);
    EXPECT_EQ(TipoImagem(lGuardada->Bytes), c.Tipo);
  }
}

TEST(PreparaImagem, KeepsAWebPWhereQtReadsIt) {
  if (!QImageReader::supportedImageFormats().contains("webp")) GTEST_SKIP() << "no WebP plugin";
  const QByteArray lWebp = Imagem(120, 80, "webp");
  QString lErro;
  const auto lGuardada = PreparaImagem(lWebp, lErro);
  ASSERT_TRUE(lGuardada) << lErro.toStdString();
  EXPECT_EQ(lGuardada->Tipo, QStringLiteral("image/webp"));
  EXPECT_EQ(lGuardada->Bytes, lWebp);
}

TEST(PreparaImagem, RefusesWhatIsNoImageAndWhatIsOverTwentyMegabytes) {
  const QByteArray lPng = Imagem(10, 10, "png");
  const struct {
    const char* Caso;
    QByteArray Bytes;
    const char* Mensagem;
  } lCasos[] = {
      {"text", QByteArray("<html>não é imagem</html>"), "A imagem não pôde ser lida"},
      {"a PNG cut short", lPng.left(lPng.size() / 2), "A imagem não pôde ser lida"},
      {"nothing", QByteArray(), "A imagem não pôde ser lida"},
      {"a PNG followed by 20 MB", lPng + QByteArray(cMaiorImagem, '\0'), "A imagem tem 20"},
  };
  for (const auto& c : lCasos) {
    SCOPED_TRACE(c.Caso);
    QString lErro;
    EXPECT_FALSE(PreparaImagem(c.Bytes, lErro));
    EXPECT_TRUE(lErro.startsWith(QString::fromUtf8(c.Mensagem))) << lErro.toStdString();
  }
  // Exactly the limit is taken.
  QString lErro;
  EXPECT_TRUE(PreparaImagem(lPng + QByteArray(cMaiorImagem - lPng.size(), '\0'), lErro)) << lErro.toStdString();
}

}  // namespace
