// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ImagemGuardada.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// What the book keeps of an image file's bytes: a JPEG, PNG or WebP whose longer side is at most
// kMaiorLadoImagem as it stands; anything larger scaled to that side, and any other format Qt reads,
// as a JPEG of kQualidadeJpeg. Nothing when refused (larger than kMaiorImagem, or not an image Qt
// reads), with the reason in Portuguese in aErro. The bytes given are never changed.
std::optional<TImagemGuardada> PreparaImagem(const QByteArray& aBytes, QString& aErro);

// The image decoded and turned upright as its camera meant; when aMaiorLado is above 0, made no
// longer than that on its longer side (a JPEG is decoded at that size, which is far quicker than
// decoding it whole). A null image when the bytes are not one.
QImage LeImagem(const QByteArray& aBytes, int aMaiorLado = 0);

// The media type of an image's bytes ("image/png"), by their content; empty when Qt reads none.
QString TipoImagem(const QByteArray& aBytes);
