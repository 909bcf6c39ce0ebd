// SPDX-License-Identifier: GPL-3.0-or-later
// schema.org Recipe in JSON-LD: one object, an array, an @graph; steps and sections; errors.
#include "exchange/JsonLd.h"
#include "exchange/RecipeFile.h"
#include "exchange/TextFile.h"

#include "RecipeProbe.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* aText) { return QString::fromUtf8(aText); }

TEST(TJsonLdRead, AGraphWithStepsSectionsAndOtherObjects) {
  const TRecipeFile lFile = ReadJsonLd(FixtureBytes("receitas.json"), QStringLiteral("receitas.json"));
  ASSERT_EQ(lFile.Recipes.size(), 2u);
  EXPECT_EQ(lFile.Encoding, QStringLiteral("UTF-8"));
  EXPECT_EQ(lFile.MovedLines, 1);
  const TReceita& lTorta = *lFile.Recipes[0].Receita;
  EXPECT_EQ(lTorta.Titulo(), U("Torta de limão"));
  EXPECT_EQ(lTorta.Rendimeneto(), 8);
  EXPECT_EQ(lTorta.Categoria(), U("Tortas"));
  EXPECT_EQ(LinesOf(lTorta), U("1 lata leite condensado | 0.5 xícara suco de limão | 200 g biscoito | "
                               "0 - raspas de limão a gosto"));
  EXPECT_EQ(lTorta.Preparo(), U("Para a base:\r\n\r\nBase\r\nTriture o biscoito.\r\nMisture o leite e o suco.\r\n"
                                "Leve à geladeira."));
  EXPECT_EQ(lTorta.Obs(), U("Receita da vó.\r\n\r\nOutras categorias: Doces"));
  const TReceita& lCha = *lFile.Recipes[1].Receita;
  EXPECT_EQ(lCha.Titulo(), U("Chá"));
  EXPECT_EQ(lCha.Rendimeneto(), 2);
  EXPECT_EQ(lCha.Categoria(), U("Receitas especiais"));
  EXPECT_EQ(LinesOf(lCha), U("2 copo água"));
  EXPECT_EQ(lCha.Preparo(), U("Ferva.\r\nSirva."));
}

TEST(TJsonLdRead, OneRecipeOrAnArray) {
  const struct {
    const char* Json;
    const char* Titles;
  } lCases[] = {
      {R"({"@context":"https://schema.org","@type":"Recipe","name":"A"})", "A"},
      {R"([{"@type":"Recipe","name":"A"},{"@type":"http://schema.org/Recipe","name":"B"}])", "A|B"},
      {R"({"@graph":[{"@type":"Recipe","name":"A","recipeYield":"6 porções"}]})", "A"},
      {R"([{"@type":"Person","name":"X"},{"@type":"Recipe","name":"  C  "}])", "C"},
      {R"({"@type":"Recipe","recipeIngredient":"1 ovo"})", "Sem título"},
  };
  for (const auto& lCase : lCases) {
    const TRecipeFile lFile = ReadRecipeFile(QByteArray(lCase.Json), QStringLiteral("r.json"));
    QStringList lTitles;
    for (const auto& lRecipe : lFile.Recipes) lTitles << lRecipe.Receita->Titulo();
    EXPECT_EQ(lTitles.join(u'|'), U(lCase.Titles)) << lCase.Json;
  }
}

TEST(TJsonLdRead, YieldsInTheirManyShapes) {
  const struct {
    const char* Yield;
    int Servings;
  } lCases[] = {
      {"4", 4}, {"\"6 porções\"", 6}, {"[\"8\", \"8 fatias\"]", 8}, {"[\"uma forma\", \"10\"]", 10}, {"\"muitas\"", 1},
      {"0", 1}, {"null", 1}};
  for (const auto& lCase : lCases) {
    const QByteArray lJson = QByteArray(R"({"@type":"Recipe","name":"A","recipeYield":)") + lCase.Yield + "}";
    const TRecipeFile lFile = ReadJsonLd(lJson, QStringLiteral("r.json"));
    EXPECT_EQ(lFile.Recipes.at(0).Receita->Rendimeneto(), lCase.Servings) << lCase.Yield;
  }
}

TEST(TJsonLdRead, BrokenFilesNameTheLine) {
  const struct {
    const char* Json;
    int Line;
    const char* Why;
  } lCases[] = {
      {"{\n  \"@type\": \"Recipe\",\n  \"name\": \"A\"\n  \"x\": 1\n}", 4, "JSON"},
      {"[\n{\"@type\":\"Recipe\",\"name\":\"A\"},\n", 2, "JSON"},
      {"{\"@type\":\"Person\",\"name\":\"A\"}", 1, "Recipe"},
      {"[]", 1, "Recipe"},
  };
  for (const auto& lCase : lCases)
    ExpectFormatError([&] { ReadJsonLd(QByteArray(lCase.Json), QStringLiteral("r.json")); }, QStringLiteral("r.json"),
                      lCase.Line, U(lCase.Why));
}

TEST(TJsonLdRead, Latin1FilesToo) {
  const TRecipeFile lFile = ReadJsonLd("{\"@type\":\"Recipe\",\"name\":\"P\xE3o\"}", QStringLiteral("r.json"));
  EXPECT_EQ(lFile.Encoding, QStringLiteral("Latin-1/CP1252"));
  EXPECT_EQ(lFile.Recipes.at(0).Receita->Titulo(), U("Pão"));
}

}  // namespace
