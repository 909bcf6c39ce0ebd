// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads a MealMaster or JSON-LD file, told apart by content (JSON starts with "{" or "[").
// Raises EFormatError naming aFile and the line.
TRecipeFile ReadRecipeFile(const QByteArray& aBytes, const QString& aFile);

// Writes the recipes to aPath in UTF-8: JSON-LD when the name ends in ".json", else MealMaster.
// The file is replaced only once it is written whole; a failure raises EFormatError.
void WriteRecipeFile(const QList<const TReceita*>& aRecipes, const QString& aPath);
