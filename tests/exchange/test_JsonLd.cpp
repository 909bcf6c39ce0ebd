// SPDX-License-Identifier: GPL-3.0-or-later
// schema.org Recipe in JSON-LD: one object, an array, an @graph; steps and sections; errors.
#include "exchange/JsonLd.h"
#include "exchange/RecipeFile.h"
#include "exchange/TextFile.h"

#include "RecipeProbe.h"

#include "QtPrint.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Narrow literals here hold UTF-8 bytes, so an accented expectation must pass through fromUtf8
// before it meets a QString. Decoded as Latin-1, the two bytes of "ã" would become two characters
// and the comparison would fail.
QString U(const char* aText) { return QString::fromUtf8(aText); }

TEST(TJsonLdRead, AGraphWithStepsSectionsAndOtherObjects) {
  const TRecipeFile lFile = ReadJsonLd(FixtureBytes("receitas.json"), QStringLiteral("receitas.json"));
  // An ASSERT, since the lines below index Recipes[0] and Recipes[1]: a wrong count has to end the
  // test before those reads.
  ASSERT_EQ(lFile.Recipes.size(), 2u);
  EXPECT_EQ(lFile.Encoding, QStringLiteral("UTF-8"));
  // The single moved line agrees with "Para a base:", which the expected Preparo below sets above
  // the first blank line, apart from the steps.
  EXPECT_EQ(lFile.MovedLines, 1);
  // A reference into lFile, which owns the recipe through a pointer; lFile has to outlive it.
  const TReceita& lTorta = *lFile.Recipes[0].Receita;
  EXPECT_EQ(lTorta.Titulo(), U("Torta de limão"));
  EXPECT_EQ(lTorta.Rendimeneto(), 8);
  EXPECT_EQ(lTorta.Categoria(), U("Tortas"));
  // LinesOf puts each ingredient as quantity, unit and description, with " | " between
  // ingredients. A "-" fills the place of a missing unit, and 0 stands for a quantity that was not
  // given, as in "0 - raspas de limão a gosto".
  EXPECT_EQ(LinesOf(lTorta), U("1 lata leite condensado | 0.5 xícara suco de limão | 200 g biscoito | "
                               "0 - raspas de limão a gosto"));
  EXPECT_EQ(lTorta.Preparo(), U("Para a base:\r\n\r\nBase\r\nTriture o biscoito.\r\nMisture o leite e o suco.\r\n"
                                "Leve à geladeira."));
  // Categoria holds one name, so the further category goes to the end of Obs, after a blank line
  // and under its own label.
  EXPECT_EQ(lTorta.Obs(), U("Receita da vó.\r\n\r\nOutras categorias: Doces"));
  const TReceita& lCha = *lFile.Recipes[1].Receita;
  EXPECT_EQ(lCha.Titulo(), U("Chá"));
  EXPECT_EQ(lCha.Rendimeneto(), 2);
  EXPECT_EQ(lCha.Categoria(), U("Receitas especiais"));
  EXPECT_EQ(LinesOf(lCha), U("2 copo água"));
  EXPECT_EQ(lCha.Preparo(), U("Ferva.\r\nSirva."));
}

TEST(TJsonLdRead, OneRecipeOrAnArray) {
  // Each row varies one thing: the type as a bare word or as a schema.org URL, an @graph, another
  // object beside the recipe, a name with spaces around it ("  C  " reads as "C"), and a recipe
  // without a name, which gets "Sem título". That last row also gives its ingredient as a plain
  // string, not a list.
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
    // Joining the titles lets one comparison check count, order and text: "A|B" fails on a
    // missing, an extra or a swapped recipe.
    QStringList lTitles;
    for (const auto& lRecipe : lFile.Recipes) lTitles << lRecipe.Receita->Titulo();
    EXPECT_EQ(lTitles.join(u'|'), U(lCase.Titles)) << lCase.Json;
  }
}

TEST(TJsonLdRead, YieldsInTheirManyShapes) {
  // A list gives the first entry that holds a number: ["uma forma", "10"] passes over the text and
  // yields 10, while ["8", "8 fatias"] yields 8. A yield with no number, a zero and a null all end
  // as 1, so a recipe never has zero servings in these rows.
  const struct {
    const char* Yield;
    int Servings;
  } lCases[] = {
      {"4", 4}, {"\"6 porções\"", 6}, {"[\"8\", \"8 fatias\"]", 8}, {"[\"uma forma\", \"10\"]", 10}, {"\"muitas\"", 1},
      {"0", 1}, {"null", 1}};
  for (const auto& lCase : lCases) {
    // The yield is spliced in as raw JSON, which is why text rows carry their own escaped quotes:
    // 4 arrives as a number, "\"6 porções\"" as a string.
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
  // The lambda delays the read, so that the helper runs it and can examine the error it raises.
  for (const auto& lCase : lCases)
    ExpectFormatError([&] { ReadJsonLd(QByteArray(lCase.Json), QStringLiteral("r.json")); }, QStringLiteral("r.json"),
                      lCase.Line, U(lCase.Why));
}

TEST(TJsonLdRead, Latin1FilesToo) {
  // In UTF-8 the byte E3 opens a three-byte sequence, and the "o" after it cannot continue one.
  // The text is therefore not valid UTF-8 and is read in the single-byte encoding, where E3 is
  // "ã".
  const TRecipeFile lFile = ReadJsonLd("{\"@type\":\"Recipe\",\"name\":\"P\xE3o\"}", QStringLiteral("r.json"));
  EXPECT_EQ(lFile.Encoding, QStringLiteral("Latin-1/CP1252"));
  EXPECT_EQ(lFile.Recipes.at(0).Receita->Titulo(), U("Pão"));
}

}  // namespace

namespace {

QStringList TitlesOf(const TRecipeFile& aFile) {
  QStringList lTitles;
  for (const auto& lRecipe : aFile.Recipes) lTitles << lRecipe.Receita->Titulo();
  return lTitles;
}

TEST(TJsonLdCases, RecipesUnderAPageOrASingleGraphObject) {
  const TRecipeFile lPage = ReadRecipeFile(FixtureBytes("pagina.json"), QStringLiteral("pagina.json"));
  EXPECT_EQ(TitlesOf(lPage), QStringList({"Brigadeiro"}));
  EXPECT_EQ(lPage.Recipes.at(0).Receita->Rendimeneto(), 30);
  const TRecipeFile lGraph = ReadRecipeFile(FixtureBytes("grafo-objeto.json"), QStringLiteral("grafo-objeto.json"));
  EXPECT_EQ(TitlesOf(lGraph), QStringList({"Beijinho"}));
  // Line counts from 1 and names the place of the recipe's own object, not the start of the
  // document around it.
  EXPECT_EQ(lGraph.Recipes.at(0).Line, 3);
  EXPECT_EQ(LinesOf(*lGraph.Recipes.at(0).Receita), U("1 lata leite condensado | 100 g coco ralado"));
  // Deeper: a page in an array whose graph holds the page whose mainEntity is the recipe.
  const TRecipeFile lDeep = ReadRecipeFile(
      R"([{"@type":"WebSite"},{"@graph":[{"@type":"WebPage","mainEntity":[{"@type":"Recipe","name":"A"}]}]}])",
      QStringLiteral("r.json"));
  EXPECT_EQ(TitlesOf(lDeep), QStringList({"A"}));
}

TEST(TJsonLdCases, HtmlEntitiesAreDecoded) {
  const TRecipeFile lFile = ReadRecipeFile(FixtureBytes("entidades.json"), QStringLiteral("entidades.json"));
  ASSERT_EQ(lFile.Recipes.size(), 1u);
  const TReceita& lTorta = *lFile.Recipes[0].Receita;
  EXPECT_EQ(lTorta.Titulo(), U("Torta de limão & merengue"));
  EXPECT_EQ(lTorta.Categoria(), U("Desserts & Sweets"));
  EXPECT_EQ(LinesOf(lTorta), U("2 xícara açúcar | 0.5 colher de chá salt | 1 colher de sopa rum & baunilha | "
                               "3 - ovos (claras e gemas)"));
  EXPECT_EQ(lTorta.Preparo(), U("Bata as claras em neve – bem firmes."));
  EXPECT_EQ(lTorta.Obs(), U("Receita \"da avó\".\r\n\r\nOutras categorias: Tortas"));
  // The first two rows are encoded twice: "&amp;ccedil;" becomes "&ccedil;" and then "ç". An
  // unknown name, a lone "&", code 0 and the surrogate D800 name no usable character, so their
  // text stays exactly as written. The x of a hexadecimal reference may be of either case.
  const struct {
    const char* Text;
    const char* Decoded;
  } lCases[] = {
      {"a&amp;ccedil;&amp;uacute;car", "açúcar"},
      {"&amp;amp;", "&"},
      {"&frac12;", "½"},
      {"&#233;&#xE9;&#Xe9;", "ééé"},
      {"5 &lt; 6 &gt; 4", "5 < 6 > 4"},
      {"&naoexiste; & ;", "&naoexiste; & ;"},
      {"&#0; &#xD800;", "&#0; &#xD800;"},
      {"&Ccedil;&Atilde;O", "ÇÃO"},
  };
  for (const auto& lCase : lCases) EXPECT_EQ(WithoutEntities(U(lCase.Text)), U(lCase.Decoded)) << lCase.Text;
}

TEST(TJsonLdCases, BrazilianLineShapes) {
  const TRecipeFile lFile = ReadRecipeFile(FixtureBytes("brasileiras.json"), QStringLiteral("brasileiras.json"));
  ASSERT_EQ(lFile.Recipes.size(), 1u);
  // In "1 dente a 2 alho" the quantity keeps the lower end of a range, and "a 2" opens the
  // description so that the upper end is not lost. "0 pitada pimenta" has a unit but no quantity.
  EXPECT_EQ(LinesOf(*lFile.Recipes[0].Receita),
            U("1.5 xícara açúcar | 3 colher de sopa polpa de tomate | 2 colher de chá sal | 200 g Molho de tomate | "
              "1 xícara sugar | 1 dente a 2 alho | 0 pitada pimenta"));
}

TEST(TJsonLdCases, QuantitativeYieldsAndTimes) {
  const TRecipeFile lFile = ReadRecipeFile(FixtureBytes("rendimento-tempos.json"), QStringLiteral("r.json"));
  ASSERT_EQ(lFile.Recipes.size(), 2u);
  const TReceita& lLasanha = *lFile.Recipes[0].Receita;
  EXPECT_EQ(lLasanha.Rendimeneto(), 6);
  // The times follow the description as labelled lines after a blank line, with the ISO durations
  // put into words: an hour and a half reads "1 h 30 min".
  EXPECT_EQ(lLasanha.Obs(), U("Congela bem.\r\n\r\nTempo de preparo: 15 min\r\nTempo de cozimento: 1 h 30 min\r\n"
                              "Tempo total: 1 h 45 min"));
  const TReceita& lPao = *lFile.Recipes[1].Receita;
  EXPECT_EQ(lPao.Rendimeneto(), 2);
  // With no description the times open Obs, without a blank line before them. "45 minutos" is no
  // ISO duration and stays as it was written.
  EXPECT_EQ(lPao.Obs(), U("Tempo de preparo: 1 dia 2 h\r\nTempo de cozimento: 45 minutos"));
  // Written back where they came from.
  const QJsonObject lBack = JsonLdOfRecipe(lLasanha);
  // Writing takes the labelled lines out of Obs again: each becomes its own member in ISO form,
  // and the description keeps only "Congela bem.". Were they left in both places, another read
  // would show the times twice.
  EXPECT_EQ(lBack.value(QStringLiteral("prepTime")).toString(), U("PT15M"));
  EXPECT_EQ(lBack.value(QStringLiteral("cookTime")).toString(), U("PT1H30M"));
  EXPECT_EQ(lBack.value(QStringLiteral("totalTime")).toString(), U("PT1H45M"));
  EXPECT_EQ(lBack.value(QStringLiteral("description")).toString(), U("Congela bem."));
  EXPECT_EQ(JsonLdOfRecipe(lPao).value(QStringLiteral("cookTime")).toString(), U("45 minutos"));
  // Values are not carried over to a larger unit, so PT90M stays "90 min" and can return as PT90M.
  // Fractions, weeks, free text and a bare "PT" pass through unchanged in both directions.
  const struct {
    const char* Iso;
    const char* Text;
  } lCases[] = {{"PT15M", "15 min"},
                {"PT1H", "1 h"},
                {"P2D", "2 dias"},
                {"P1DT30S", "1 dia 30 s"},
                {"PT90M", "90 min"},
                {"PT0S", "0 min"},
                {"PT1.5H", "PT1.5H"},
                {"P1W", "P1W"},
                {"quinze minutos", "quinze minutos"},
                {"PT", "PT"}};
  for (const auto& lCase : lCases) {
    EXPECT_EQ(DurationText(U(lCase.Iso)), U(lCase.Text)) << lCase.Iso;
    // PT0S is left out of the way back: it reads as "0 min", and nothing in that text tells that
    // the zero was in seconds.
    if (QString::fromUtf8(lCase.Iso) != u"PT0S") {
      EXPECT_EQ(DurationIso(DurationText(U(lCase.Iso))), U(lCase.Iso));
    }
  }
}

TEST(TJsonLdCases, ControlEscapesAreLeftOutAndCounted) {
  const TRecipeFile lFile = ReadRecipeFile(FixtureBytes("escapes.json"), QStringLiteral("escapes.json"));
  ASSERT_EQ(lFile.Recipes.size(), 1u);
  const TReceita& lCafe = *lFile.Recipes[0].Receita;
  // "[0m" is the printable rest of a terminal reset sequence once its escape character is gone;
  // only the control character itself is taken out.
  EXPECT_EQ(lCafe.Titulo(), U("Café forte[0m"));
  EXPECT_EQ(LinesOf(lCafe), U("2 colher de sopa pó de café"));
  // The line break and the tab are control characters too, but they carry layout and are kept.
  EXPECT_EQ(lCafe.Preparo(), U("Passe no coador.\r\nSirva\tquente."));
  EXPECT_EQ(lFile.DroppedControls, 4);
}

TEST(TJsonLdCases, QuantitiesExactAndRefusedWhenTheBookCannotKeepThem) {
  const TRecipeFile lFile = ReadRecipeFile(FixtureBytes("quantidades.json"), QStringLiteral("q.json"));
  EXPECT_EQ(TitlesOf(lFile), QStringList({"Muito grande"}));
  ASSERT_EQ(lFile.Recipes.size(), 1u);
  const TReceita& lGrande = *lFile.Recipes[0].Receita;
  ASSERT_EQ(lGrande.LstIngrediente().Count(), 3);
  EXPECT_DOUBLE_EQ(lGrande.LstIngrediente()[0]->Quantidade(), 10000000000.0);
  EXPECT_EQ(lGrande.LstIngrediente()[0]->Unidade(), U("xícara"));
  // At this size neighbouring doubles lie about 0.002 apart, and EXPECT_DOUBLE_EQ allows four such
  // steps, about 0.008. A value one hundredth off would still fail.
  EXPECT_DOUBLE_EQ(lGrande.LstIngrediente()[2]->Quantidade(), 9999999999999.99);
  ASSERT_EQ(lFile.LeftOut.size(), 2u);
  EXPECT_EQ(lFile.LeftOut[0].Title, U("Grande demais"));
  EXPECT_EQ(lFile.LeftOut[0].Line, 8);
  // The ingredient is counted from 1 and its number quoted as the file has it. With 14 digits
  // before the point it exceeds the 13 of the largest quantity accepted above.
  EXPECT_TRUE(lFile.LeftOut[0].Why.contains(U("ingrediente 2 (\"99999999999999\") é maior que o livro guarda")));
  EXPECT_EQ(lFile.LeftOut[1].Title, U("Fração enorme"));
  // A unit without a quantity is written without one.
  const QJsonArray lLines = JsonLdOfRecipe(lGrande).value(QStringLiteral("recipeIngredient")).toArray();
  EXPECT_EQ(lLines.at(1).toString(), U("pitada de sal"));
  // A file whose every recipe is refused is refused whole, naming the first.
  ExpectFormatError(
      [] {
        // Both lines are too large and no other recipe remains, so the read raises an error;
        // above, one recipe could be kept and the refused ones went to LeftOut.
        ReadJsonLd(R"({"@type":"Recipe","name":"X","recipeIngredient":["1e99 g", "99999999999999 g"]})", "x.json");
      },
      QStringLiteral("x.json"), 1, U("nenhuma receita do arquivo se lê"));
}

// One ingredient of 400,000 characters and a top array of 20,000 recipes: each read in one pass.
TEST(TJsonLdCases, LongTextsAndManyRecipesStream) {
  const QByteArray lLong = "--a" + QByteArray(400000, '-');
  const TRecipeFile lOne = ReadRecipeFile(
      R"({"@type":"Recipe","name":"A","recipeIngredient":[")" + lLong + "x\", \"" + lLong + "\"]}", "l.json");
  ASSERT_EQ(lOne.Recipes.size(), 1u);
  // The two strings differ only in the final "x". The one that also ends in dashes is moved as a
  // heading; the other remains an ingredient, hence one and not two.
  EXPECT_EQ(lOne.MovedLines, 1);
  QByteArray lMany = "[\n";
  for (int i = 0; i < 20000; ++i)
    lMany += QByteArray(i ? ",\n" : "") + R"({"@type":"Recipe","name":"R)" + QByteArray::number(i) + R"("})";
  lMany += "\n]";
  const TRecipeFile lFile = ReadRecipeFile(lMany, QStringLiteral("m.json"));
  ASSERT_EQ(lFile.Recipes.size(), 20000u);
  EXPECT_EQ(lFile.Recipes.back().Receita->Titulo(), U("R19999"));
  EXPECT_EQ(lFile.Recipes.back().Line, 20001);
}

}  // namespace
