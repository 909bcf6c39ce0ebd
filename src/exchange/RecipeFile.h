// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/uReceita.h"
#include "exchange/Units.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// The times a JSON-LD recipe gives, as the notes keep them ("Tempo de preparo: 15 min").
inline const QString cTimePrep = QStringLiteral("Tempo de preparo");
inline const QString cTimeCook = QStringLiteral("Tempo de cozimento");
inline const QString cTimeTotal = QStringLiteral("Tempo total");
inline const QString cOtherCategories = QStringLiteral("Outras categorias: ");

// The category of a recipe whose file names none.
inline const QString cCategoriaPadrao = QStringLiteral("Receitas especiais");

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
inline const QString cMovedHeading = QStringLiteral("títulos de seção");
inline const QString cMovedUnread = QStringLiteral("linhas de ingrediente que não se leem");
inline const QString cMovedOrphan = QStringLiteral("continuações sem linha acima");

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

// Reads a MealMaster or JSON-LD file, told apart by content (JSON starts with "{" or "[").
// A recipe that cannot be read is left out and listed; raises EFormatError naming aFile and the
// line when the file as a whole cannot be read (binary, broken JSON, no recipe).
TRecipeFile ReadRecipeFile(const QByteArray& aBytes, const QString& aFile);

// The same, recipe by recipe, through a window of bounded size: each recipe goes to aSink as soon
// as it is read, so the memory needed does not grow with the file.
TReadStats ReadRecipeStream(QIODevice& aFile, const QString& aName, const TRecipeSink& aSink);

// How many recipes the file seems to hold, for a progress: the MealMaster header lines or the
// JSON-LD Recipe types, counted without reading them.
int CountRecipes(QIODevice& aFile);

// The notes of the book split the way the files keep them: the notes proper, the times block
// ("Tempo de preparo: 15 min", each at most once, in that order) and the further categories of the
// last line ("Outras categorias: B, C"), as MakeRecipe put them.
struct TNotesParts {
  QStringList Notes;
  QStringList Times;       // the lines as they stand
  QStringList Categories;  // the further ones
};
TNotesParts SplitNotes(const QString& aObs);

// Writes the recipes to aPath in UTF-8: JSON-LD when the name ends in ".json", else MealMaster.
// The file is replaced only once it is written whole, one recipe at a time; a failure raises
// EFormatError.
void WriteRecipeFile(const QList<const TReceita*>& aRecipes, const QString& aPath);
