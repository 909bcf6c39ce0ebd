// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A book of recipes that are hard to carry in a file: quotes, accents, CR LF, long texts, many
// lines, a recipe without lines.

#include "catalogue/uReceita.h"

#include <QString>

// Fills a catalogue in memory with recipes whose texts and numbers strain whatever stores or reads
// them. FillAwkwardBook is the way in: it makes each recipe through AddAwkwardRecipe, which hands
// it to the book and gives back a plain pointer, and passes that pointer on for each line to add.
// Identifiers, dates and the responsible person are not set here, so they stay as a new recipe has
// them.
struct TAwkwardLine {
  double Quantidade;
  const char* Unidade;
  const char* Nome;
};

// The book's list owns the recipe; the pointer returned is only for adding lines while the book
// still holds it.
inline TReceita* AddAwkwardRecipe(TReceitaMain& aBook, const QString& aTitulo, const QString& aCategoria,
                                  int aRendimento, const QString& aPreparo, const QString& aObs) {
  auto lReceita = std::make_unique<TReceita>();
  lReceita->SetTitulo(aTitulo);
  lReceita->SetCategoria(aCategoria);
  lReceita->SetRendimeneto(aRendimento);
  lReceita->SetPreparo(aPreparo);
  lReceita->SetObs(aObs);
  return aBook.ListReceitas().Add(std::move(lReceita));
}

inline void AddAwkwardLine(TReceita& aReceita, double aQuantidade, const QString& aUnidade, const QString& aNome) {
  auto lLine = std::make_unique<TIngrediente>();
  lLine->SetQuantidade(aQuantidade);
  lLine->SetUnidade(aUnidade);
  lLine->SetDescricao(aNome);
  aReceita.LstIngrediente().Add(std::move(lLine));
}

inline void FillAwkwardBook(TReceitaMain& aBook) {
  // The literals hold UTF-8 bytes; read as Latin-1, each "ç" would become two characters.
  const auto U = [](const char* aText) { return QString::fromUtf8(aText); };
  TReceita* lQuotes =
      AddAwkwardRecipe(aBook, U("Bolo \"da vó\" d'Ávila; 100% caseiro"), U("Dôces"), 12,
                       U("Pré-aqueça o forno a 180 °C.\r\n\r\nBata \"bem\" os ovos;\r\n  depois junte o resto."),
                       U("Receita da D. Conceição\r\n'aspas simples' e \"duplas\""));
  // Besides quotes and a semicolon, these lines cover a quantity of zero, an empty unit and 0.33,
  // which has no exact binary form.
  const TAwkwardLine lQuoteLines[] = {
      {1.5, "xícara", "Farinha de trigo \"especial\""},
      {0.33, "xícara", "Açúcar mascavo"},
      {3, "", "Ovos caipiras"},
      {0, "pitada", "Sal"},
      {2, "colher de sopa", "Manteiga d'Ouro"},
      {0.75, "colher de chá", "Fermento químico em pó"},
      {200, "ml", "Leite"},
      {2, "copo", "Água"},
      {4, "dente", "Alho roxo"},
      {1, "lata", "Creme de leite; sem soro"},
  };
  for (const auto& lLine : lQuoteLines) AddAwkwardLine(*lQuotes, lLine.Quantidade, U(lLine.Unidade), U(lLine.Nome));

  QString lLongPreparo;
  // A step is about 60 characters, so 600 of them give some 36,000.
  for (int i = 1; i <= 600; ++i) {  // more than one statement holds
    lLongPreparo += QStringLiteral("Passo %1: mexa a açúcar-cândi com colher de pau até dourar.").arg(i);
    // The test for 50 comes first because 50 is also a multiple of 10: step 50 ends in a blank
    // line, step 10 in one line break, step 11 in a space.
    lLongPreparo += i % 50 == 0   ? QStringLiteral("\r\n\r\n")
                    : i % 10 == 0 ? QStringLiteral("\r\n")
                                  : QStringLiteral(" ");
  }
  // Step 600 is a multiple of 50, so the text would otherwise end in two line breaks.
  lLongPreparo = lLongPreparo.trimmed();
  // The title comes to 149 characters (15 times 10, less the last space) and the category to 50
  // characters, which are 100 bytes in UTF-8.
  TReceita* lLong = AddAwkwardRecipe(aBook, U("Pão de ló ").repeated(15).trimmed(), U("Ç").repeated(50), 9999,
                                     lLongPreparo, U("Observação longa. ").repeated(200).trimmed());
  // The number in the name keeps all 80 names different, so no two lines can be merged by name.
  // Units and quantities repeat every eight lines: i = 3 and i = 11 both give 2.67 ml.
  for (int i = 0; i < 80; ++i) {
    static const char* const kUnits[] = {"xícara", "g", "kg", "ml", "l", "unidade", "", "colher de sopa"};
    static const double kQuantities[] = {0.5, 0.25, 1, 2.67, 12.5, 1000, 0.1, 7};
    AddAwkwardLine(*lLong, kQuantities[i % 8], U(kUnits[i % 8]),
                   QStringLiteral("Ingrediente nº %1 com um nome bem comprido para não caber na coluna").arg(i + 1));
  }
  AddAwkwardLine(*lLong, 1, U("g"), U("Çãéíõü").repeated(16).left(100));

  AddAwkwardRecipe(aBook, U("Só o modo de fazer"), U("Receitas especiais"), 1, U("Misture.\r\nSirva gelado."),
                   QString());
  // Null texts and no lines: only the heading fields are left to show that the recipe exists.
  AddAwkwardRecipe(aBook, U("Sem nada"), U("Bebidas"), 2, QString(), QString());
}
