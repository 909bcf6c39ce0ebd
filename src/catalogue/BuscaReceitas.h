// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/uReceita.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Where in a recipe the typed words were found.
enum TOndeAchou : unsigned {
  oaNenhum = 0,
  oaTitulo = 1u << 0,
  oaCategoria = 1u << 1,
  oaIngrediente = 1u << 2,
  oaPreparo = 1u << 3,
  oaObs = 1u << 4,
};

// The text with letter case and accents taken away, so that "acu" finds "Açúcar" as the
// registers' searches do.
QString DobraTexto(const QString& aTexto);

// The places of a match in reading order, as the result list shows them ("título, ingrediente").
QString OndeAchouTexto(unsigned aOnde);

// One recipe found: its position in the catalogue and where the words occurred.
struct TAchado {
  int Indice;
  unsigned Onde;
};

// The search over a catalogue in memory. The texts are folded once when it is built, so a
// keystroke costs only the substring scans. Positions stay valid as long as the catalogue is not
// reloaded, which cannot happen while the modal search dialog is open.
class TBuscaReceitas {
public:
  explicit TBuscaReceitas(const TReceitaMain& aCatalogo);

  // Every recipe in which each word of aTexto occurs in the title, the category, an ingredient's
  // name, the preparation or the notes, in catalogue order. No word at all finds every recipe.
  std::vector<TAchado> Busca(const QString& aTexto) const;

private:
  // Every recipe's folded fields in one text, each field after a line break: a typed word holds
  // no blank, so it never runs from one field into the next, and one scan of the text serves the
  // whole book. oFins holds, for each recipe, where each of its five fields ends. In UTF-8, where
  // folded Latin text takes a byte a character: a big book's texts are hundreds of megabytes in
  // two bytes a character. A UTF-8 word matches only where a whole character starts, so a scan of
  // the bytes finds what a scan of the characters finds.
  QByteArray oTexto;
  std::vector<std::array<quint32, 5>> oFins;

  // The fields of recipe aReceita in which the word occurs, scanning from aDe.
  unsigned Campos(QByteArrayView aPalavra, size_t aReceita, qsizetype aDe) const;
  qsizetype Inicio(size_t aReceita) const { return aReceita == 0 ? 0 : oFins[aReceita - 1][4]; }
};
