// SPDX-License-Identifier: GPL-3.0-or-later
// What the book keeps of an image file: small images as they are, large ones scaled to JPEG, and
// what is no image or is too large refused.
#include "platform/Imagem.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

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
      {"a PNG followed by 20 MB", lPng + QByteArray(kMaiorImagem, '\0'), "A imagem tem 20"},
  };
  for (const auto& c : lCasos) {
    SCOPED_TRACE(c.Caso);
    QString lErro;
    EXPECT_FALSE(PreparaImagem(c.Bytes, lErro));
    EXPECT_TRUE(lErro.startsWith(QString::fromUtf8(c.Mensagem))) << lErro.toStdString();
  }
  // Exactly the limit is taken.
  QString lErro;
  EXPECT_TRUE(PreparaImagem(lPng + QByteArray(kMaiorImagem - lPng.size(), '\0'), lErro)) << lErro.toStdString();
}

}  // namespace
