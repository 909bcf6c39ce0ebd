// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// Reads every recipe of a MealMaster file: "MMMMM" or "-----" framing, header lines Title,
// Categories and Yield or Servings, ingredient lines in one or two columns (quantity in columns
// 1-7, unit abbreviation in 9-10, name from 12, a name continued on lines starting with "-"),
// headings such as "----FROSTING----" (to the preparation), then the directions up to the
// framing's end line. A recipe never closed, or one larger than the book keeps, is left out and
// listed. Raises EFormatError naming the file and the line: a file without recipes (or with none
// that can be read), a binary one.
TRecipeFile ReadMealMaster(const QByteArray& aBytes, const QString& aFile);

// The same, each recipe to aSink as it is read.
TReadStats ReadMealMasterStream(QIODevice& aFile, const QString& aName, const TRecipeSink& aSink);

// The recipes as a MealMaster file in UTF-8: "MMMMM" framing, one ingredient column, names longer
// than the column continued on "-" lines, the notes after the directions under "Observações:".
// A unit with no standard abbreviation is written before the name ("copo de leite"); every
// category goes to "Categories:"; a line of the preparation or the notes that a reader would take
// for the framing is written one blank in, and read back without it.
QByteArray WriteMealMaster(const QList<const TReceita*>& aRecipes);

// The same into aFile, a recipe at a time; false when a write fails.
bool WriteMealMasterTo(const QList<const TReceita*>& aRecipes, QIODevice& aFile);
