// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ImagemGuardada.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The images a schema.org Recipe names in its "image": a text, a list of texts, an ImageObject
// (its "url" or "contentUrl") or a list of them, in their order, each as written (an address, a
// data: URI or a path).
QStringList ImageReferences(const QJsonValue& aImage);

// The bytes of a "data:" URI in base64 ("data:image/png;base64,..."); none for anything else.
std::optional<QByteArray> DataUriBytes(const QString& aReference);

// The image as a data: URI, as a JSON-LD file carries it.
QString DataUri(const TImagemGuardada& aImagem);

// The "image" value of a Recipe for the photos, cover first: none, one text or a list of texts.
QJsonValue ImageValue(const QList<TImagemGuardada>& aFotos);
