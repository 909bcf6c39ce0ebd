// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Imagem.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

QString TipoDoFormato(const QByteArray& aFormato) {
  if (aFormato == "jpeg" || aFormato == "jpg") return QStringLiteral("image/jpeg");
  if (aFormato == "png") return QStringLiteral("image/png");
  if (aFormato == "webp") return QStringLiteral("image/webp");
  return aFormato.isEmpty() ? QString() : QStringLiteral("image/") + QString::fromLatin1(aFormato);
}

// The size that fits aMaiorLado on the longer side, the proportions kept; the size itself when it fits.
QSize Cabe(const QSize& aTamanho, int aMaiorLado) {
  if (aMaiorLado <= 0 || std::max(aTamanho.width(), aTamanho.height()) <= aMaiorLado) return aTamanho;
  return aTamanho.scaled(aMaiorLado, aMaiorLado, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

QString TipoImagem(const QByteArray& aBytes) {
  QBuffer lBuffer;
  lBuffer.setData(aBytes);
  lBuffer.open(QIODevice::ReadOnly);
  QImageReader lLeitor(&lBuffer);
  if (!lLeitor.canRead()) return QString();
  return TipoDoFormato(lLeitor.format());
}

QImage LeImagem(const QByteArray& aBytes, int aMaiorLado) {
  QBuffer lBuffer;
  lBuffer.setData(aBytes);
  lBuffer.open(QIODevice::ReadOnly);
  QImageReader lLeitor(&lBuffer);
  lLeitor.setAutoTransform(true);
  const QSize lTamanho = lLeitor.size();
  if (lTamanho.isValid() && aMaiorLado > 0) {
    // The size is the stored one: a photo turned a quarter keeps its longer side either way.
    const QSize lAlvo = Cabe(lTamanho, aMaiorLado);
    if (lAlvo != lTamanho) lLeitor.setScaledSize(lAlvo);
  }
  QImage lImagem = lLeitor.read();
  if (!lImagem.isNull() && aMaiorLado > 0) {
    const QSize lAlvo = Cabe(lImagem.size(), aMaiorLado);
    if (lAlvo != lImagem.size()) lImagem = lImagem.scaled(lAlvo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return lImagem;
}

std::optional<TImagemGuardada> PreparaImagem(const QByteArray& aBytes, QString& aErro) {
  if (aBytes.size() > kMaiorImagem) {
    aErro = ImagemGrandeDemais(aBytes.size());
    return std::nullopt;
  }
  QBuffer lBuffer;
  lBuffer.setData(aBytes);
  lBuffer.open(QIODevice::ReadOnly);
  QImageReader lLeitor(&lBuffer);
  const QByteArray lFormato = lLeitor.format();
  const QSize lTamanho = lLeitor.size();
  const bool lGuardavel = lFormato == "jpeg" || lFormato == "png" || lFormato == "webp";
  const QImage lImagem = LeImagem(aBytes, kMaiorLadoImagem);
  if (lImagem.isNull()) {
    aErro = QStringLiteral("A imagem não pôde ser lida: não é uma imagem JPEG, PNG ou WebP que o programa reconheça.");
    return std::nullopt;
  }
  // An image that needs no scaling keeps its own bytes: a second encoding would only lose quality.
  if (lGuardavel && lTamanho.isValid() && std::max(lTamanho.width(), lTamanho.height()) <= kMaiorLadoImagem)
    return TImagemGuardada{aBytes, TipoDoFormato(lFormato)};
  // A JPEG has no transparency: what was transparent becomes the white of the page.
  QImage lOpaca(lImagem.size(), QImage::Format_RGB32);
  lOpaca.fill(Qt::white);
  {
    QPainter lPintor(&lOpaca);
    lPintor.drawImage(0, 0, lImagem);
  }
  QBuffer lSaida;
  lSaida.open(QIODevice::WriteOnly);
  QImageWriter lEscritor(&lSaida, "jpeg");
  lEscritor.setQuality(kQualidadeJpeg);
  if (!lEscritor.write(lOpaca)) {
    aErro = QStringLiteral("A imagem não pôde ser convertida: %1.").arg(lEscritor.errorString());
    return std::nullopt;
  }
  return TImagemGuardada{lSaida.data(), QStringLiteral("image/jpeg")};
}
