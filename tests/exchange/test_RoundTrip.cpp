// SPDX-License-Identifier: GPL-3.0-or-later
// What we write, we read back: every field of an awkward book through both formats.
#include "exchange/JsonLd.h"
#include "exchange/MealMaster.h"

#include "AwkwardBook.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TFormat {
  const char* Name;
  QByteArray (*Write)(const QList<const TReceita*>&);
  TRecipeFile (*Read)(const QByteArray&, const QString&);
};

class TRoundTrip : public ::testing::TestWithParam<TFormat> {};

TEST_P(TRoundTrip, TheAwkwardBookComesBackAsItWas) {
  TReceitaMain lBook;
  FillAwkwardBook(lBook);
  QList<const TReceita*> lRecipes;
  for (const auto& lReceita : lBook.ListReceitas()) lRecipes << lReceita.get();
  const TRecipeFile lFile = GetParam().Read(GetParam().Write(lRecipes), QStringLiteral("livro"));
  EXPECT_EQ(lFile.Encoding, QStringLiteral("UTF-8"));
  EXPECT_EQ(lFile.MovedLines, 0);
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

INSTANTIATE_TEST_SUITE_P(BothFormats, TRoundTrip,
                         ::testing::Values(TFormat{"MealMaster", WriteMealMaster, ReadMealMaster},
                                           TFormat{"JsonLd", WriteJsonLd, ReadJsonLd}),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

}  // namespace
