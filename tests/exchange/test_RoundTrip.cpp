// SPDX-License-Identifier: GPL-3.0-or-later
// What we write, we read back: every field of an awkward book through both formats.
#include "exchange/JsonLd.h"
#include "exchange/MealMaster.h"

#include "exchange/RecipeFile.h"

#include "AwkwardBook.h"
#include "RecipeProbe.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Recipes are written by a format's writer, read back by its reader and compared field by field
// with what went in. TFormat pairs the two functions, so one test body serves MealMaster and
// JSON-LD alike. The first test takes a book filled in memory, the second takes fixture files
// through both formats, and the last takes one recipe with control characters put in by hand. The
// writers get plain pointers, so the book or file that owns the recipes has to stay alive while
// they run.
struct TFormat {
  const char* Name;
  QByteArray (*Write)(const QList<const TReceita*>&);
  TRecipeFile (*Read)(const QByteArray&, const QString&);
};

// Empty on purpose: it only carries the TFormat, which the test body fetches with GetParam().
class TRoundTrip : public ::testing::TestWithParam<TFormat> {};

TEST_P(TRoundTrip, TheAwkwardBookComesBackAsItWas) {
  TReceitaMain lBook;
  FillAwkwardBook(lBook);
  QList<const TReceita*> lRecipes;
  // Borrowed pointers: lBook keeps ownership and must outlive lRecipes.
  for (const auto& lReceita : lBook.ListReceitas()) lRecipes << lReceita.get();
  const TRecipeFile lFile = GetParam().Read(GetParam().Write(lRecipes), QStringLiteral("livro"));
  EXPECT_EQ(lFile.Encoding, QStringLiteral("UTF-8"));
  EXPECT_EQ(lFile.MovedLines, 0);
  // Fatal, because the loop below indexes the recipes read by the positions of those written; a
  // shorter result would be read past its end.
  ASSERT_EQ(lFile.Recipes.size(), size_t(lRecipes.size()));
  for (qsizetype i = 0; i < lRecipes.size(); ++i) {
    const TReceita& lWas = *lRecipes[i];
    const TReceita& lIs = *lFile.Recipes[size_t(i)].Receita;
    SCOPED_TRACE(lWas.Titulo().toStdString());
    EXPECT_EQ(lIs.Titulo(), lWas.Titulo());
    EXPECT_EQ(lIs.Categoria(), lWas.Categoria());
    EXPECT_EQ(lIs.Rendimeneto(), lWas.Rendimeneto());
    EXPECT_EQ(lIs.Preparo(), lWas.Preparo());
    EXPECT_EQ(lIs.Obs(), lWas.Obs());
    // Fatal for the same reason: the line loop uses one index on both lists.
    ASSERT_EQ(lIs.LstIngrediente().Count(), lWas.LstIngrediente().Count());
    for (int j = 0; j < lWas.LstIngrediente().Count(); ++j) {
      const TIngrediente& lLineWas = *lWas.LstIngrediente()[j];
      const TIngrediente& lLineIs = *lIs.LstIngrediente()[j];
      // The book keeps two decimals: a third comes back as the book's 0.33.
      EXPECT_DOUBLE_EQ(std::round(lLineIs.Quantidade() * 100) / 100, lLineWas.Quantidade()) << j;
      EXPECT_EQ(lLineIs.Unidade(), lLineWas.Unidade()) << j;
      EXPECT_EQ(lLineIs.Descricao(), lLineWas.Descricao()) << j;
    }
  }
}

// The last argument names the test instances. GoogleTest takes only letters, digits and
// underscores there, so the name is "JsonLd" and not "JSON-LD".
INSTANTIATE_TEST_SUITE_P(BothFormats, TRoundTrip,
                         ::testing::Values(TFormat{"MealMaster", WriteMealMaster, ReadMealMaster},
                                           TFormat{"JsonLd", WriteJsonLd, ReadJsonLd}),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

}  // namespace

namespace {

// What a fixture's recipes are, compared field by field: what we read once we write and read again.
void ExpectSameRecipes(const TRecipeFile& aWas, const TRecipeFile& aIs) {
  // A fatal failure leaves this function only. The calling test goes on, so a fixture that fails
  // in one format is still tried in the other.
  ASSERT_EQ(aIs.Recipes.size(), aWas.Recipes.size());
  EXPECT_TRUE(aIs.LeftOut.empty());
  // Looks at the second reading alone. The first may have dropped control characters from the
  // fixture; what we wrote must hold none.
  EXPECT_EQ(aIs.DroppedControls, 0);
  for (size_t i = 0; i < aWas.Recipes.size(); ++i) {
    const TReceita& lWas = *aWas.Recipes[i].Receita;
    const TReceita& lIs = *aIs.Recipes[i].Receita;
    SCOPED_TRACE(lWas.Titulo().toStdString());
    EXPECT_EQ(lIs.Titulo(), lWas.Titulo());
    EXPECT_EQ(lIs.Categoria(), lWas.Categoria());
    EXPECT_EQ(lIs.Rendimeneto(), lWas.Rendimeneto());
    EXPECT_EQ(lIs.Preparo(), lWas.Preparo());
    EXPECT_EQ(lIs.Obs(), lWas.Obs());
    ASSERT_EQ(lIs.LstIngrediente().Count(), lWas.LstIngrediente().Count());
    for (int j = 0; j < lWas.LstIngrediente().Count(); ++j) {
      const TIngrediente& lLineWas = *lWas.LstIngrediente()[j];
      const TIngrediente& lLineIs = *lIs.LstIngrediente()[j];
      // Both sides are rounded, because a fixture's quantity can be an exact third where the book
      // would hold 0.33. Both become 33 hundredths; a difference in the third decimal can go
      // unnoticed.
      EXPECT_DOUBLE_EQ(std::round(lLineIs.Quantidade() * 100) / 100, std::round(lLineWas.Quantidade() * 100) / 100)
          << j;
      EXPECT_EQ(lLineIs.Unidade(), lLineWas.Unidade()) << j;
      EXPECT_EQ(lLineIs.Descricao(), lLineWas.Descricao()) << j;
    }
  }
}

// Every fixture, read, written in both formats and read back, gives the recipes it gave. The known
// losses are in the README; the fixtures hold none but the one named here.
TEST(TRoundTripOfFixtures, EveryFixtureComesBackThroughBothFormats) {
  const struct {
    const char* Name;
    bool MealMaster;  // false: a quantity wider than MealMaster's seven columns
  } lCases[] = {
      {"classico.mmf", true},      {"tracos.txt", true},
      {"receitas.json", true},     {"controles.mmf", true},
      {"sem-fim.mmf", true},       {"faixas.mmf", true},
      {"continuacoes.mmf", true},  {"ctrl-z.mmf", true},
      {"utf8-misto.mmf", true},    {"pagina.json", true},
      {"grafo-objeto.json", true}, {"entidades.json", true},
      {"brasileiras.json", true},  {"rendimento-tempos.json", true},
      {"escapes.json", true},      {"quantidades.json", false},
      {"moldura.json", true},
  };
  for (const auto& lCase : lCases) {
    SCOPED_TRACE(lCase.Name);
    const TRecipeFile lWas = ReadRecipeFile(FixtureBytes(lCase.Name), QString::fromUtf8(lCase.Name));
    // Without recipes the comparisons below would have nothing to compare and would pass.
    ASSERT_FALSE(lWas.Recipes.empty());
    QList<const TReceita*> lRecipes;
    // The pointers belong to lWas, which lives until the end of this pass.
    for (const auto& lRead : lWas.Recipes) lRecipes << lRead.Receita.get();
    {
      // The trace lasts until its block ends, so a MealMaster failure is not labelled JSON-LD as
      // well.
      SCOPED_TRACE("JSON-LD");
      ExpectSameRecipes(lWas, ReadJsonLd(WriteJsonLd(lRecipes), QStringLiteral("de-volta.json")));
    }
    // A fixture marked false has still been through JSON-LD above.
    if (lCase.MealMaster) {
      SCOPED_TRACE("MealMaster");
      ExpectSameRecipes(lWas, ReadMealMaster(WriteMealMaster(lRecipes), QStringLiteral("de-volta.mmf")));
    }
  }
}

// A book that holds control characters (from before they were left out) writes files without
// them, which read back whole.
TEST(TRoundTripOfFixtures, ControlCharactersAreNotWritten) {
  // Built in memory, since a reader would drop the control characters before they reached a
  // writer.
  TReceita lReceita;
  // QString carries its length, so the one holding U+0000 is one character long and does not end
  // the text it is joined to.
  const QString lBell = QString(QChar(0x07)), lEscape = QString(QChar(0x1B)), lNul = QString(QChar(0));
  lReceita.SetTitulo(QStringLiteral("Caf") + lBell + QStringLiteral("é"));
  lReceita.SetCategoria(QStringLiteral("Bebidas") + lEscape);
  lReceita.SetPreparo(QStringLiteral("Passe") + lNul + QStringLiteral(" no coador.\r\nSirva."));
  // Only the escape character is a control. The "[0m" after it is printable and stays, as the
  // expected "Forte[0m." shows.
  lReceita.SetObs(QStringLiteral("Forte") + lEscape + QStringLiteral("[0m."));
  auto lLinha = std::make_unique<TIngrediente>();
  lLinha->SetQuantidade(2);
  lLinha->SetUnidade(QStringLiteral("colher de sopa"));
  lLinha->SetDescricao(QStringLiteral("p") + lBell + QStringLiteral("ó"));
  lReceita.LstIngrediente().Add(std::move(lLinha));
  for (const TFormat& lFormat :
       {TFormat{"MealMaster", WriteMealMaster, ReadMealMaster}, TFormat{"JsonLd", WriteJsonLd, ReadJsonLd}}) {
    SCOPED_TRACE(lFormat.Name);
    const QByteArray lBytes = lFormat.Write({&lReceita});
    // Where char is signed, the bytes of "é" in UTF-8 are negative; the test for >= 0 keeps them
    // from counting as controls. A tab would fail here, since only line feed and carriage return
    // are let through.
    for (char lByte : lBytes) EXPECT_FALSE(lByte >= 0 && lByte < 0x20 && lByte != '\n' && lByte != '\r') << int(lByte);
    const TRecipeFile lBack = lFormat.Read(lBytes, QStringLiteral("f"));
    ASSERT_EQ(lBack.Recipes.size(), 1u);
    // Zero shows that the writer left the characters out, not the reader after it.
    EXPECT_EQ(lBack.DroppedControls, 0);
    const TReceita& lIs = *lBack.Recipes[0].Receita;
    EXPECT_EQ(lIs.Titulo(), QStringLiteral("Café"));
    EXPECT_EQ(lIs.Categoria(), QStringLiteral("Bebidas"));
    EXPECT_EQ(lIs.Preparo(), QStringLiteral("Passe no coador.\r\nSirva."));
    EXPECT_EQ(lIs.Obs(), QStringLiteral("Forte[0m."));
    EXPECT_EQ(LinesOf(lIs), QStringLiteral("2 colher de sopa pó"));
  }
}

}  // namespace
