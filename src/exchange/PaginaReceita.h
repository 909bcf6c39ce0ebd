// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// The schema.org Recipe a web page publishes: in its JSON-LD blocks (<script
// type="application/ld+json">: one Recipe, a list, an @graph, under mainEntity or any other
// property), or, when none of them holds one, in its microdata (itemscope
// itemtype=".../Recipe" with its itemprop values).
struct TReceitaDaPagina {
  bool Achada = false;
  QString Origem;       // "JSON-LD" or "microdados"
  QJsonObject Receita;  // as a JSON-LD Recipe, microdata included, for the mapping of a JSON-LD file
  QStringList Imagens;  // its images' addresses, made whole against the page's address
};

TReceitaDaPagina LeReceitaDaPagina(const QByteArray& aHtml, const QUrl& aEndereco);

// The Recipe as a JSON-LD document, as a .json file would hold it.
QByteArray DocumentoJsonLd(const QJsonObject& aReceita);

// The text of HTML with its tags dropped and its character references read ("&amp;" "&#233;").
QString TextoHtml(const QString& aHtml);
