// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Notation.h"

#include <QByteArray>
#include <QString>

// An image as the book keeps it: its bytes and their media type ("image/jpeg"). QtCore only, so
// that the data layer carries images without the toolkit's image code.
struct TImagemGuardada {
  QByteArray Bytes;
  QString Tipo;
};

// The largest image file the book takes, and the longer side an image is kept at most.
inline constexpr qint64 kMaiorImagem = 20LL * 1024 * 1024;
inline constexpr int kMaiorLadoImagem = 2048;
// The quality of the JPEG an image that had to be scaled or converted is kept as.
inline constexpr int kQualidadeJpeg = 85;

// Why an image of aBytes bytes is refused: "A imagem tem 21,3 MB; ...".
inline QString ImagemGrandeDemais(qint64 aBytes) {
  return QStringLiteral("A imagem tem %1 MB; o livro guarda imagens de até 20 MB.")
      .arg(Notation::RegionalText(double(aBytes) / (1024 * 1024), 1));
}
