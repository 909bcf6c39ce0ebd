// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// An ingredient line as a recipe file gives it.
struct TIngredientText {
  double Quantity = 0;  // 0: none given
  QString Unit;
  QString Name;
  bool TooBig = false;          // the line's quantity is larger than the book keeps
  QString Written = QString();  // that quantity as written, for the message
};

// The book's unit for a MealMaster unit field ("c", "tb", "T", "kg", blank); false when the field
// holds no standard abbreviation. "T" is the tablespoon and "t" the teaspoon, as MealMaster has it.
bool UnitOfMealMaster(QStringView aField, QString& aUnit);

// The standard MealMaster abbreviation of a book unit (any of the spellings the table knows,
// letter case and accents ignored; blank for no unit); false when the unit has none.
bool MealMasterOfUnit(const QString& aUnit, QString& aField);

// Reads an ingredient text line such as "1 1/2 xícara de farinha", "2 cups flour", "100g manteiga"
// or "sal a gosto": the quantity when it starts the line, the unit when a known one follows it (its
// usual singular spelling, or as written when that is the usual one up to letter case and
// accents), a "de" or "of" after the unit dropped, the rest the name.
TIngredientText ReadIngredientText(const QString& aLine);

// When aName starts with a unit that MealMaster has no abbreviation for ("copo de leite",
// "2 cloves garlic" give copo, dente): that unit, and aName keeps the rest. Else false.
bool SplitUnitWord(QString& aName, QString& aUnit);

// The line as text for a file: "1 1/2 xícara de farinha", "2 ovos", "sal a gosto".
QString IngredientText(double aQuantity, const QString& aUnit, const QString& aName);

// Letter case and accents folded away, for comparing names and units.
QString FoldedText(const QString& aText);
