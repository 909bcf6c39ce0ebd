// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFields.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

class QIODevice;

// Reads the schema.org Recipe objects of a JSON-LD file: one Recipe, an array of them, an @graph
// (an array or a single object) holding them, or a page whose mainEntity is one (other objects are
// passed over); each recipe's image references (text, list, ImageObject) in TRecipeRead::Images. A recipe larger than
// the book keeps is left out and listed. Raises EFormatError naming the file and the line: broken JSON, no Recipe.
TRecipeFile ReadJsonLd(const QByteArray& aBytes, const QString& aFile);

// The same through a window of bounded size: the elements of the top array or @graph are read one
// at a time, each recipe to aSink.
TReadStats ReadJsonLdStream(QIODevice& aFile, const QString& aName, const TRecipeSink& aSink);

// Whether the object's @type names schema.org's Recipe (alone or in a list of types).
bool IsRecipe(const QJsonObject& aObject);

// The Recipe objects in a parsed JSON value: the value itself, the elements of an array, an
// @graph's and a mainEntity's, as deep as they go; for a page's JSON-LD as for a file's.
void CollectRecipeObjects(const QJsonValue& aValue, QList<QJsonObject>& aRecipes);

// One schema.org Recipe object as the book's recipe: name, recipeYield (text, number or
// QuantitativeValue), recipeCategory, recipeIngredient (text lines, HTML entities decoded),
// recipeInstructions (text, steps or sections), description (the notes), prepTime, cookTime and
// totalTime (in the notes: "Tempo de preparo: 15 min"). Heading lines of the ingredients go to the
// preparation and are counted in aStats, as are the control characters left out of the texts; a
// recipe the book cannot keep gives its reason in aRefused and no recipe.
std::unique_ptr<TReceita> RecipeOfJsonLd(const QJsonObject& aRecipe, TReadStats& aStats, QString& aRefused);

// "PT1H30M" as "1 h 30 min"; the text as it stands when it is no ISO 8601 duration we read.
QString DurationText(const QString& aIso);
// And back: "1 h 30 min" as "PT1H30M"; the text as it stands when it is not one DurationText writes.
QString DurationIso(const QString& aText);

// Every HTML entity of the text decoded ("&amp;", "&ccedil;", "&#233;", "&frac12;"), also those
// encoded twice ("&amp;ccedil;"), as cooking sites publish them.
QString WithoutEntities(const QString& aText);

// The recipes as one JSON-LD document in UTF-8: an @graph of Recipe objects, ingredient lines as
// text ("1 1/2 xícara de farinha"), the preparation as one text, the notes as description, every
// category in recipeCategory and the times of the notes in prepTime, cookTime and totalTime.
QByteArray WriteJsonLd(const QList<const TReceita*>& aRecipes);

// The same into aFile, a recipe at a time; false when a write fails.
bool WriteJsonLdTo(const QList<const TReceita*>& aRecipes, QIODevice& aFile);
// The same with each recipe's photos in its "image", as data: URIs.
bool WriteJsonLdTo(const QList<const TReceita*>& aRecipes, QIODevice& aFile, const TFotosDe& aFotos);

// One recipe as the schema.org object WriteJsonLd writes.
QJsonObject JsonLdOfRecipe(const TReceita& aReceita);
