// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads the schema.org Recipe objects of a JSON-LD file: one Recipe, an array of them, or an
// @graph holding them (other objects are passed over). name, recipeYield, recipeCategory,
// recipeIngredient (text lines), recipeInstructions (text, steps or sections) and description
// (the notes). Raises EFormatError naming the file and the line: broken JSON, no Recipe.
TRecipeFile ReadJsonLd(const QByteArray& aBytes, const QString& aFile);

// The recipes as one JSON-LD document in UTF-8: an @graph of Recipe objects, ingredient lines as
// text ("1 1/2 xícara de farinha"), the preparation as one text, the notes as description.
QByteArray WriteJsonLd(const QList<const TReceita*>& aRecipes);
