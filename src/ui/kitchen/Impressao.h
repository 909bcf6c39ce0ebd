// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;
class QWidget;
class TReceita;

// What the printed page of a recipe holds, as a cookbook sets it: the title, one line of what it is,
// the cover, the ingredients as a list, the preparation and the notes in their paragraphs.
struct TFolhaReceita {
  QString Titulo;
  QString Descricao;         // "Bolos · Rende 12 porções · Diz Vevar · 07/03/2011"
  QStringList Ingredientes;  // "1 1/2 xícara de Fubá"
  QStringList Preparo;       // one paragraph or step a line; an empty one is a pause between groups
  QStringList Observacoes;
};
TFolhaReceita FolhaReceita(const TReceita& aReceita);

// The shopping list's page: its title, the lines under it (which recipes, for how many), a row an
// ingredient (quantity with its unit, name, price, cost), the total and what it leaves out.
struct TFolhaLista {
  QString Titulo;
  QStringList Cabecalho;
  QList<QStringList> Linhas;
  QString Total;
  QString ForaDoTotal;
};

// One piece of a printed document where it landed: its page (from 0), its place in the page's
// printable area (in the device's units) and its text.
struct TPecaImpressa {
  enum TTipo { Titulo, Descricao, Imagem, Cabecalho, Item, Paragrafo, Celula, Rodape };
  TTipo Tipo = Paragrafo;
  int Pagina = 0;
  QRectF Area;
  QString Texto;
};

// The pieces of a document composed for aDevice (its page size and margins as set), page by page:
// a line is never split across pages and a heading never ends a page. Paints them when aPinta.
std::vector<TPecaImpressa> CompoeReceita(QPagedPaintDevice& aDevice, const TFolhaReceita& aFolha, const QImage& aCapa,
                                         bool aPinta = true);
std::vector<TPecaImpressa> CompoeLista(QPagedPaintDevice& aDevice, const TFolhaLista& aFolha, bool aPinta = true);

// The recipe's page (with its cover when aCapa is not null) through the print preview, on A4 in
// Brazilian Portuguese; returns when it closes.
void ImprimeReceita(const TReceita& aReceita, const QImage& aCapa);
// The recipe's page as a PDF file. False with the reason in aErro when the file cannot be written.
bool GravaPDFReceita(const QString& aArquivo, const TReceita& aReceita, const QImage& aCapa, QString& aErro);
// Asks for the file (proposing the title as its name) and writes the PDF there; a file that cannot
// be written is told in an error box. False when the user gives up or the file was not written.
bool ExportaPDFReceita(const TReceita& aReceita, const QImage& aCapa);

// The shopping list's page, likewise.
void ImprimeLista(const TFolhaLista& aFolha);
bool ExportaPDFLista(const TFolhaLista& aFolha);

// A plain text for paper: the title as a heading, then every line of the text as it stands, so that
// a printed sheet holds the same lines and separators as the one on the screen.
std::unique_ptr<QTextDocument> DocumentoImpressao(const QString& aTitulo, const QString& aTexto);

// Writes the text as a PDF file. False with the reason in aErro when the file cannot be written.
bool GravaPDF(const QString& aArquivo, const QString& aTitulo, const QString& aTexto, QString& aErro);

// The font of print: ligatures off, so that a text copied from the PDF reads "fi" and not one glyph.
QFont FonteImpressao(qreal aPontos, bool aNegrito = false);
