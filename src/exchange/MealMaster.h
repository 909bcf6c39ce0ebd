// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads every recipe of a MealMaster file: "MMMMM" or "-----" framing, header lines Title,
// Categories and Yield or Servings, ingredient lines in one or two columns (quantity in columns
// 1-7, unit abbreviation in 9-10, name from 12, a name continued on lines starting with "-"),
// headings such as "----FROSTING----" (to the preparation), then the directions up to the
// framing's end line. Raises EFormatError naming the file and the line: a recipe never closed,
// a file without recipes, an encoding we cannot read.
TRecipeFile ReadMealMaster(const QByteArray& aBytes, const QString& aFile);

// The recipes as a MealMaster file in UTF-8: "MMMMM" framing, one ingredient column, names longer
// than the column continued on "-" lines, the notes after the directions under "Observações:".
// A unit with no standard abbreviation is written before the name ("copo de leite").
QByteArray WriteMealMaster(const QList<const TReceita*>& aRecipes);
