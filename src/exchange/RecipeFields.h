// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/uReceita.h"
#include "exchange/Units.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// What every reader of recipe files shares: what it found of a recipe and how that becomes one of
// the book, and what a whole file held.

// The times a JSON-LD recipe gives, as the notes keep them ("Tempo de preparo: 15 min").
inline const QString kTimePrep = QStringLiteral("Tempo de preparo");
inline const QString kTimeCook = QStringLiteral("Tempo de cozimento");
inline const QString kTimeTotal = QStringLiteral("Tempo total");
inline const QString kOtherCategories = QStringLiteral("Outras categorias: ");

// The category of a recipe whose file names none.
inline const QString kCategoriaPadrao = QStringLiteral("Receitas especiais");

// One recipe read from a file, with the line where it starts (1 for JSON-LD).
struct TRecipeRead {
  std::unique_ptr<TReceita> Receita;
  int Line = 1;
};

// A recipe of a file that the book does not get, and why.
struct TLeftOut {
  QString Title;
  int Line = 1;
  QString Why;
};

// Why a line of an ingredient list went to the preparation.
inline const QString kMovedHeading = QStringLiteral("títulos de seção");
inline const QString kMovedUnread = QStringLiteral("linhas de ingrediente que não se leem");
inline const QString kMovedOrphan = QStringLiteral("continuações sem linha acima");

// What reading a file found besides its recipes.
struct TReadStats {
  QString Encoding = QStringLiteral("UTF-8");  // "UTF-8", "Latin-1/CP1252", or UTF-8 with some lines in CP1252
  int MovedLines = 0;             // lines of the ingredient lists that were not ingredients: now in the preparation
  QMap<QString, int> MovedWhy;    // those lines by reason
  int DroppedControls = 0;        // stray control characters left out of the texts
  std::vector<TLeftOut> LeftOut;  // recipes that could not be read, in the file's order

  void Moved(const QString& aWhy) {
    ++MovedLines;
    ++MovedWhy[aWhy];
  }
};

// What a recipe file held.
struct TRecipeFile : TReadStats {
  std::vector<TRecipeRead> Recipes;
};

// Takes each recipe as it is read; false stops the reading.
using TRecipeSink = std::function<bool(TRecipeRead&&)>;

// What a reader found of one recipe, before it becomes a TReceita.
struct TRecipeFields {
  QString Title;
  QString Yield;           // as written: "4", "12 servings", "1 loaf"
  QStringList Categories;  // in the file's order
  QStringList Moved;       // non-ingredient lines of the ingredient list
  QStringList Directions;  // lines
  QStringList Notes;       // lines
  QStringList Times;       // "Tempo de preparo: 15 min", after the notes
  std::vector<TIngredientText> Lines;
};

// Why the book cannot take the recipe as read (a quantity larger than the book keeps); empty when
// it can.
QString RefusedFields(const TRecipeFields& aFields);

// The recipe the book keeps of what a file gave: the first category as it stands (none gives
// "Receitas especiais", the others go to the notes), whole servings (none or unreadable: 1), the
// moved lines before the directions, line breaks as CR LF.
std::unique_ptr<TReceita> MakeRecipe(TRecipeFields&& aFields);

// Whole servings from a yield text: the first whole number in it, at least 1.
int YieldServings(const QString& aYield);

// The notes of the book split the way the files keep them: the notes proper, the times block
// ("Tempo de preparo: 15 min", each at most once, in that order) and the further categories of the
// last line ("Outras categorias: B, C"), as MakeRecipe put them.
struct TNotesParts {
  QStringList Notes;
  QStringList Times;       // the lines as they stand
  QStringList Categories;  // the further ones
};
TNotesParts SplitNotes(const QString& aObs);
