// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ImagensReceita.h"

#include <QJsonArray>
#include <QJsonObject>

// Translates between the JSON "image" value and image bytes, both ways. Reading flattens the value
// by recursion into trimmed strings, from which DataUriBytes decodes the embedded ones; writing
// encodes stored photos through DataUri and shapes them in ImageValue.
QStringList ImageReferences(const QJsonValue& aImage) {
  QStringList lReferencias;
  if (aImage.isString()) {
    if (!aImage.toString().trimmed().isEmpty()) lReferencias << aImage.toString().trimmed();
  } else if (aImage.isArray()) {
    for (const QJsonValue& lItem : aImage.toArray()) lReferencias << ImageReferences(lItem);
  } else if (aImage.isObject()) {
    const QJsonObject lObjeto = aImage.toObject();
    // The first key that yields something wins, and just its first entry is taken, so one object
    // counts as one image.
    for (const char* lChave : {"url", "contentUrl", "@id"}) {
      const QStringList lAchadas = ImageReferences(lObjeto.value(QString::fromLatin1(lChave)));
      if (!lAchadas.isEmpty()) {
        lReferencias << lAchadas.first();
        break;
      }
    }
  }
  return lReferencias;
}

std::optional<QByteArray> DataUriBytes(const QString& aReference) {
  if (!aReference.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) return std::nullopt;
  const qsizetype lVirgula = aReference.indexOf(u',');
  if (lVirgula < 0) return std::nullopt;
  // For "data:image/png;base64,AAAA" the comma is at 21, so the 16 characters from 5 are
  // "image/png;base64".
  const QString lCabeca = aReference.mid(5, lVirgula - 5);
  if (!lCabeca.endsWith(QStringLiteral(";base64"), Qt::CaseInsensitive)) return std::nullopt;
  const auto lBytes =
      QByteArray::fromBase64Encoding(aReference.mid(lVirgula + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!lBytes) return std::nullopt;
  return *lBytes;
}

QString DataUri(const TImagemGuardada& aImagem) {
  return QStringLiteral("data:%1;base64,").arg(aImagem.Tipo) + QString::fromLatin1(aImagem.Bytes.toBase64());
}

QJsonValue ImageValue(const QList<TImagemGuardada>& aFotos) {
  // Undefined, unlike null, lets the caller leave the field out.
  if (aFotos.isEmpty()) return QJsonValue(QJsonValue::Undefined);
  if (aFotos.size() == 1) return DataUri(aFotos.first());
  QJsonArray lLista;
  for (const TImagemGuardada& lFoto : aFotos) lLista.append(DataUri(lFoto));
  return lLista;
}
