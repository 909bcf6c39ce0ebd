// SPDX-License-Identifier: GPL-3.0-or-later
// Photos in and out of JSON-LD files: data: URIs and paths beside the file read, anything outside
// the file's folder or on the web left out and told; export writes data: URIs that import back.
#include "DatabaseFixture.h"
#include "data/uDBConfiguration.h"
#include "data/Importacao.h"
#include "exchange/ImagensArquivo.h"
#include "exchange/RecipeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Imports and exports recipe files with photos against a test database and compares the stored
// photos by size or by exact bytes. Png makes the pictures, Grava puts them on disk beside the
// JSON file, and Fotos reads back what a recipe holds through the same TDBConfig instance that the
// import writes to. The first test covers the forms an image entry can take and the reasons for
// leaving one out. The second exports two recipes, deletes the stored photos and imports the file
// again, so the photos have to survive the round trip.
QByteArray Png(int aLargura, int aAltura, QColor aCor = Qt::darkGreen) {
  QImage lImagem(aLargura, aAltura, QImage::Format_RGB32);
  lImagem.fill(aCor);
  QByteArray lBytes;
  QBuffer lBuffer(&lBytes);
  lBuffer.open(QIODevice::WriteOnly);
  lImagem.save(&lBuffer, "png");
  return lBytes;
}

class TFotosArquivoTest : public TDatabaseFixture {
protected:
  // The base class comes first, then the connection, which AddResponsavel needs to store oAna, the
  // person the recipes are imported for.
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    oAna = AddResponsavel(QStringLiteral("Ana"));
    // Creates both folder levels, because opening a file for writing does not create the folders
    // above it.
    ASSERT_TRUE(QDir(Root()).mkpath(QStringLiteral("receitas/fotos")));
  }
  // aCaminho is relative to Root(). A failed ASSERT leaves only this helper, not the test that
  // called it; the file is flushed and closed on return.
  void Grava(const QString& aCaminho, const QByteArray& aBytes) {
    QFile lFile(Root() + u'/' + aCaminho);
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    lFile.write(aBytes);
  }
  // The photos of the recipe of that title, as sizes, cover first.
  QList<QSize> Fotos(const QString& aTitulo) {
    // The title is placed in the SQL as it is, so it must hold no apostrophe, and it should belong
    // to a single recipe.
    const int lID = Scalar(QStringLiteral("select ID from Receita where Descricao = '%1'").arg(aTitulo)).toInt();
    QList<QSize> lTamanhos;
    for (const TFotoReceita& f : TDBConfig::GetInstance()->FotosReceita(lID))
      lTamanhos << QImage::fromData(f.Imagem.Bytes).size();
    return lTamanhos;
  }
  int oAna = 0;
};

// Each picture has its own size, so a size alone tells which photo reached which recipe. A, B and
// D carry images that are accepted, C six that are refused, and E none.
TEST_F(TFotosArquivoTest, ImagesAsDataUrisAndPathsBesideTheFileGoWithTheirRecipes) {
  Grava(QStringLiteral("receitas/fotos/b.png"), Png(30, 20));
  // Larger than what is kept: the width goes from 3000 to 2048 and the height from 1000 to 682
  // (682.67 cut down).
  Grava(QStringLiteral("receitas/grande.png"), Png(3000, 1000));
  Grava(QStringLiteral("fora.png"), Png(10, 10));  // beside the folder, not in it
  // Only the extension says it is a picture, so it gets past the path checks and fails on
  // decoding.
  Grava(QStringLiteral("receitas/nota.png"), "não sou imagem");
  const QString lDados = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(Png(40, 40).toBase64());
  // The image property appears as a plain string, as an array and as an ImageObject with a url;
  // all three are valid in schema.org data.
  const QJsonArray lGraph{
      QJsonObject{{"@type", "Recipe"}, {"name", "A"}, {"image", lDados}},
      QJsonObject{{"@type", "Recipe"}, {"name", "B"}, {"image", QJsonArray{"fotos/b.png", "grande.png"}}},
      QJsonObject{{"@type", "Recipe"},
                  {"name", "C"},
                  {"image", QJsonArray{"../fora.png", "https://site.exemplo/c.jpg", "falta.png", "nota.png",
                                       "data:image/png;base64,!!", Root() + "/fora.png"}}},
      QJsonObject{
          {"@type", "Recipe"}, {"name", "D"}, {"image", QJsonObject{{"@type", "ImageObject"}, {"url", "fotos/b.png"}}}},
      QJsonObject{{"@type", "Recipe"}, {"name", "E"}},
  };
  // Written inside receitas, which makes that the folder for relative paths: "fotos/b.png" is
  // found, while "../fora.png" climbs out of it.
  Grava(QStringLiteral("receitas/livro.json"),
        QJsonDocument(QJsonObject{{"@context", "https://schema.org"}, {"@graph", lGraph}}).toJson());
  // The function passed last is what turns image entries into photos.
  const TResumoImportacao lResumo =
      TImportacao(*TDBConfig::GetInstance())
          .ImportaArquivo(Root() + QStringLiteral("/receitas/livro.json"), oAna, {}, ResolveImagensDaReceita);
  EXPECT_EQ(lResumo.Receitas, 5);
  // One from A, two from B and one from D.
  EXPECT_EQ(lResumo.Fotos, 4);
  EXPECT_EQ(Fotos(QStringLiteral("A")), QList<QSize>{QSize(40, 40)});
  EXPECT_EQ(Fotos(QStringLiteral("B")), (QList<QSize>{QSize(30, 20), QSize(2048, 682)}));
  // The recipe itself is still imported, as the count of five shows; only its images are left out.
  EXPECT_TRUE(Fotos(QStringLiteral("C")).isEmpty());
  EXPECT_EQ(Fotos(QStringLiteral("D")), QList<QSize>{QSize(30, 20)});
  EXPECT_TRUE(Fotos(QStringLiteral("E")).isEmpty());
  // An ASSERT, because the loop below indexes six entries.
  ASSERT_EQ(lResumo.FotosDeixadas.size(), 6) << lResumo.FotosDeixadas.join(u'\n').toStdString();
  // In the order of C's images: the climbing path, the web address, the missing file, the text
  // named as a picture, the broken base64 and the absolute path outside the folder.
  const QStringList lMotivos{"fica fora da pasta",   "só são buscadas em \"Importar da Internet...\"",
                             "o arquivo não existe", "A imagem não pôde ser lida",
                             "não está em base64",   "fica fora da pasta"};
  for (int i = 0; i < lMotivos.size(); ++i)
    EXPECT_TRUE(lResumo.FotosDeixadas[i].startsWith(QStringLiteral("\"C\", imagem ")) &&
                lResumo.FotosDeixadas[i].contains(lMotivos[i]))
        << lResumo.FotosDeixadas[i].toStdString();
}

TEST_F(TFotosArquivoTest, AnExportCarriesThePhotosAsDataUrisThatImportBack) {
  const int lBolo = AddReceita({QStringLiteral("Bolo"), QStringLiteral("Doces"), oAna});
  AddReceita({QStringLiteral("Pão"), QStringLiteral("Pães"), oAna});
  // Different in colour and size, so swapped photos could not pass for each other.
  const QByteArray lCapa = Png(50, 30, Qt::red), lOutra = Png(20, 20, Qt::blue);
  // Added first, so it is the cover; the order of these two calls is checked again after the
  // import.
  TDBConfig::GetInstance()->AddFotoReceita(lBolo, {lCapa, QStringLiteral("image/png")});
  TDBConfig::GetInstance()->AddFotoReceita(lBolo, {lOutra, QStringLiteral("image/png")});
  TReceitaMain lLivro;
  TDBConfig::GetInstance()->CarregaReceitas(&lLivro);
  QList<const TReceita*> lTodas;
  // These pointers are borrowed from lLivro, which has to outlive both exports.
  for (const auto& r : lLivro.ListReceitas()) lTodas << r.get();
  // Only Bolo was given photos, so Pão must not appear in the set.
  const QSet<int> lComFotos = TDBConfig::GetInstance()->ReceitasComFotos();
  EXPECT_EQ(lComFotos, QSet<int>{lBolo});
  // The exporter is handed this function to get a recipe's photos, in their stored order.
  const auto lFotosDe = [](const TReceita& aReceita) {
    QList<TImagemGuardada> lFotos;
    for (const TFotoReceita& f : TDBConfig::GetInstance()->FotosReceita(aReceita.ID())) lFotos << f.Imagem;
    return lFotos;
  };
  const QString lJson = Root() + QStringLiteral("/livro.json");
  WriteRecipeFile(lTodas, lJson, lFotosDe);
  QFile lFile(lJson);
  ASSERT_TRUE(lFile.open(QIODevice::ReadOnly));
  const QJsonArray lGraph = QJsonDocument::fromJson(lFile.readAll()).object().value("@graph").toArray();
  ASSERT_EQ(lGraph.size(), 2);
  // The base64 is compared whole, so a picture encoded anew on export would fail here.
  EXPECT_EQ(lGraph[0].toObject().value("image").toArray(),
            (QJsonArray{"data:image/png;base64," + QString::fromLatin1(lCapa.toBase64()),
                        "data:image/png;base64," + QString::fromLatin1(lOutra.toBase64())}));
  // A recipe without photos has no image key at all, not an empty array.
  EXPECT_FALSE(lGraph[1].toObject().contains("image"));
  // MealMaster has no place for photos: the file is the same without them.
  const QString lMmf = Root() + QStringLiteral("/livro.mmf");
  WriteRecipeFile(lTodas, lMmf, lFotosDe);
  QFile lTexto(lMmf);
  ASSERT_TRUE(lTexto.open(QIODevice::ReadOnly));
  EXPECT_FALSE(lTexto.readAll().contains("base64"));

  // With the old photos gone, those found below can only come from the file.
  Exec(QStringLiteral("delete from ReceitaFoto"));
  const TResumoImportacao lResumo =
      TImportacao(*TDBConfig::GetInstance()).ImportaArquivo(lJson, oAna, {}, ResolveImagensDaReceita);
  EXPECT_EQ(lResumo.Fotos, 2);
  // The first Bolo is still stored, so the title alone is ambiguous; the highest ID is the one
  // just imported.
  const int lNovo = Scalar(QStringLiteral("select max(ID) from Receita where Descricao = 'Bolo'")).toInt();
  const QList<TFotoReceita> lDeVolta = TDBConfig::GetInstance()->FotosReceita(lNovo);
  ASSERT_EQ(lDeVolta.size(), 2);
  EXPECT_EQ(lDeVolta[0].Imagem.Bytes, lCapa);  // kept as they were, the cover first
  EXPECT_EQ(lDeVolta[1].Imagem.Bytes, lOutra);
}

}  // namespace
