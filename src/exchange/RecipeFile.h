// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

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

// Writes the recipes to aPath in UTF-8: JSON-LD when the name ends in ".json", else MealMaster.
// The file is replaced only once it is written whole, one recipe at a time; a failure raises
// EFormatError.
void WriteRecipeFile(const QList<const TReceita*>& aRecipes, const QString& aPath);
