// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/JsonLd.h"

#include "exchange/TextFile.h"
#include "exchange/Units.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

bool IsRecipe(const QJsonObject& aObject) {
  const QJsonValue lType = aObject.value(QStringLiteral("@type"));
  const QJsonArray lTypes = lType.isArray() ? lType.toArray() : QJsonArray{lType};
  for (const QJsonValue& lOne : lTypes) {
    const QString lName = lOne.toString();
    if (lName == u"Recipe" || lName == u"schema:Recipe" || lName.endsWith(QStringLiteral("schema.org/Recipe")))
      return true;
  }
  return false;
}

void CollectRecipes(const QJsonValue& aValue, QList<QJsonObject>& aRecipes) {
  if (aValue.isArray()) {
    for (const QJsonValue& lItem : aValue.toArray()) CollectRecipes(lItem, aRecipes);
  } else if (aValue.isObject()) {
    const QJsonObject lObject = aValue.toObject();
    if (IsRecipe(lObject))
      aRecipes << lObject;
    else if (lObject.contains(QStringLiteral("@graph")))
      CollectRecipes(lObject.value(QStringLiteral("@graph")), aRecipes);
  }
}

// A text, a number, or the texts of an array.
QStringList Texts(const QJsonValue& aValue) {
  if (aValue.isString()) return {aValue.toString()};
  if (aValue.isDouble()) return {QString::number(aValue.toDouble())};
  QStringList lTexts;
  if (aValue.isArray()) {
    for (const QJsonValue& lItem : aValue.toArray()) lTexts << Texts(lItem);
  }
  return lTexts;
}

QStringList TextLines(const QString& aText) {
  QString lText = aText;
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lText.replace(u'\r', u'\n');
  return lText.split(u'\n');
}

// Steps as text, HowToStep and HowToDirection by their text, HowToSection by its name and then
// its steps.
void InstructionLines(const QJsonValue& aValue, QStringList& aLines) {
  if (aValue.isString()) {
    aLines << TextLines(aValue.toString());
  } else if (aValue.isArray()) {
    for (const QJsonValue& lItem : aValue.toArray()) InstructionLines(lItem, aLines);
  } else if (aValue.isObject()) {
    const QJsonObject lObject = aValue.toObject();
    if (lObject.contains(QStringLiteral("itemListElement"))) {
      if (lObject.value(QStringLiteral("name")).isString()) aLines << lObject.value(QStringLiteral("name")).toString();
      InstructionLines(lObject.value(QStringLiteral("itemListElement")), aLines);
    } else {
      const QJsonValue lText = lObject.contains(QStringLiteral("text")) ? lObject.value(QStringLiteral("text"))
                                                                        : lObject.value(QStringLiteral("name"));
      InstructionLines(lText, aLines);
    }
  }
}

// "Para a cobertura:", "----FROSTING----": a heading, not an ingredient.
bool IsHeading(const QString& aLine) {
  static const QRegularExpression kDashes(QStringLiteral("^-{2,}.*-{2,}$"));
  return aLine.endsWith(u':') || kDashes.match(aLine).hasMatch();
}

int LineOfOffset(const QByteArray& aText, int aOffset) { return int(aText.left(aOffset).count('\n')) + 1; }

}  // namespace

TRecipeFile ReadJsonLd(const QByteArray& aBytes, const QString& aFile) {
  TRecipeFile lResult;
  const TTextLines lText = DecodeText(aBytes, aFile);
  lResult.Encoding = lText.Encoding;
  const QByteArray lUtf8 = lText.Lines.join(u'\n').toUtf8();
  QJsonParseError lError;
  const QJsonDocument lDocument = QJsonDocument::fromJson(lUtf8, &lError);
  if (lError.error != QJsonParseError::NoError)
    throw EFormatError(aFile, LineOfOffset(lUtf8, lError.offset),
                       QStringLiteral("o JSON não se lê (%1)").arg(lError.errorString()));
  QList<QJsonObject> lRecipes;
  CollectRecipes(lDocument.isArray() ? QJsonValue(lDocument.array()) : QJsonValue(lDocument.object()), lRecipes);
  if (lRecipes.isEmpty()) throw EFormatError(aFile, 1, QStringLiteral("nenhum objeto Recipe (schema.org) no arquivo"));
  for (const QJsonObject& lRecipe : lRecipes) {
    TRecipeFields lFields;
    lFields.Title = Texts(lRecipe.value(QStringLiteral("name"))).value(0);
    for (const QString& lYield : Texts(lRecipe.value(QStringLiteral("recipeYield")))) {
      if (lYield.contains(QRegularExpression(QStringLiteral("\\d")))) {
        lFields.Yield = lYield;
        break;
      }
    }
    lFields.Categories = Texts(lRecipe.value(QStringLiteral("recipeCategory")));
    QJsonValue lIngredients = lRecipe.value(QStringLiteral("recipeIngredient"));
    if (lIngredients.isUndefined()) lIngredients = lRecipe.value(QStringLiteral("ingredients"));
    for (const QString& lItem : Texts(lIngredients)) {
      for (const QString& lRaw : TextLines(lItem)) {
        const QString lLine = lRaw.trimmed();
        if (lLine.isEmpty()) continue;
        if (IsHeading(lLine)) {
          lFields.Moved << lLine;
          ++lResult.MovedLines;
        } else {
          lFields.Lines.push_back(ReadIngredientText(lLine));
        }
      }
    }
    InstructionLines(lRecipe.value(QStringLiteral("recipeInstructions")), lFields.Directions);
    for (const QString& lNote : Texts(lRecipe.value(QStringLiteral("description")))) lFields.Notes << TextLines(lNote);
    lResult.Recipes.push_back({MakeRecipe(std::move(lFields)), 1});
  }
  return lResult;
}

QByteArray WriteJsonLd(const QList<const TReceita*>& aRecipes) {
  QJsonArray lGraph;
  for (const TReceita* lReceita : aRecipes) {
    QJsonObject lRecipe;
    lRecipe.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
    lRecipe.insert(QStringLiteral("name"), lReceita->Titulo());
    lRecipe.insert(QStringLiteral("recipeCategory"), lReceita->Categoria());
    lRecipe.insert(QStringLiteral("recipeYield"), QString::number(lReceita->Rendimeneto()));
    QJsonArray lIngredients;
    for (const auto& lIngrediente : lReceita->LstIngrediente())
      lIngredients.append(
          IngredientText(lIngrediente->Quantidade(), lIngrediente->Unidade(), lIngrediente->Descricao()));
    lRecipe.insert(QStringLiteral("recipeIngredient"), lIngredients);
    if (!lReceita->Preparo().isEmpty())
      lRecipe.insert(QStringLiteral("recipeInstructions"), TextLines(lReceita->Preparo()).join(u'\n'));
    if (!lReceita->Obs().isEmpty())
      lRecipe.insert(QStringLiteral("description"), TextLines(lReceita->Obs()).join(u'\n'));
    lGraph.append(lRecipe);
  }
  QJsonObject lDocument;
  lDocument.insert(QStringLiteral("@context"), QStringLiteral("https://schema.org"));
  lDocument.insert(QStringLiteral("@graph"), lGraph);
  return QJsonDocument(lDocument).toJson(QJsonDocument::Indented);
}
