// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/uReceita.h"
#include "exchange/Units.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What every reader of recipe files shares: what it found of a recipe and how that becomes one of
// the book, and what a whole file held.

// The category of a recipe whose file names none.
inline const QString kCategoriaPadrao = QStringLiteral("Receitas especiais");

// One recipe read from a file, with the line where it starts (1 for JSON-LD).
struct TRecipeRead {
  std::unique_ptr<TReceita> Receita;
  int Line = 1;
};

// What a recipe file held.
struct TRecipeFile {
  std::vector<TRecipeRead> Recipes;
  QString Encoding;    // how the text was found: "UTF-8" or "Latin-1/CP1252"
  int MovedLines = 0;  // lines of the ingredient lists that were not ingredients: now in the preparation
};

// What a reader found of one recipe, before it becomes a TReceita.
struct TRecipeFields {
  QString Title;
  QString Yield;           // as written: "4", "12 servings", "1 loaf"
  QStringList Categories;  // in the file's order
  QStringList Moved;       // non-ingredient lines of the ingredient list
  QStringList Directions;  // lines
  QStringList Notes;       // lines
  std::vector<TIngredientText> Lines;
};

// The recipe the book keeps of what a file gave: the first category as it stands (none gives
// "Receitas especiais", the others go to the notes), whole servings (none or unreadable: 1), the
// moved lines before the directions, line breaks as CR LF.
std::unique_ptr<TReceita> MakeRecipe(TRecipeFields&& aFields);

// Whole servings from a yield text: the first whole number in it, at least 1.
int YieldServings(const QString& aYield);
