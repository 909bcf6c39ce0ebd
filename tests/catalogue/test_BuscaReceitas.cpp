// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe search in memory: every word, any letter case and accents, and where it matched.
#include "catalogue/BuscaReceitas.h"

#include "SmallBooks.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

// The rows mix capitals, several kinds of accent and the one-character ligature "ﬁ", which folds
// to the two letters "fi". A folded text can therefore be longer than its source, so a position in
// one is not a position in the other.
TEST(DobraTexto, TakesAwayCaseAndAccents) {
  const struct {
    const char* Texto;
    const char* Dobrado;
  } lCasos[] = {{"Açúcar", "acucar"},
                {"ÁGUA", "agua"},
                {"Pão", "pao"},
                {"crème brûlée", "creme brulee"},
                {"ﬁgo", "figo"},
                {"Ñoqui", "noqui"},
                {"já", "ja"},
                {"", ""},
                {"Ação com ﬁgo É", "acao com figo e"}};  // past a ligature the rest folds as a whole
  // The literals hold UTF-8 bytes, so both sides go through fromUtf8; the raw text is streamed to
  // identify the failing row.
  for (const auto& c : lCasos)
    EXPECT_EQ(DobraTexto(QString::fromUtf8(c.Texto)), QString::fromUtf8(c.Dobrado)) << c.Texto;
}

// The flags are joined with a bitwise or, which keeps no order, so the text has to come from a
// fixed one: oaObs | oaTitulo still puts "título" first. No flag gives an empty text.
TEST(OndeAchou, NamesThePlacesInReadingOrder) {
  EXPECT_EQ(OndeAchouTexto(oaNenhum), QString());
  EXPECT_EQ(OndeAchouTexto(oaObs | oaTitulo), QStringLiteral("título, observações"));
  EXPECT_EQ(OndeAchouTexto(oaCategoria | oaIngrediente | oaPreparo), QStringLiteral("categoria, ingrediente, preparo"));
}

// GoogleTest builds a fresh fixture for each test. The expected Indice values are positions in
// this book counted from 0, not the recipes' IDs, which start at 1.
class TBusca : public ::testing::Test {
protected:
  // The order of these calls fixes the indices used in the tables below; a recipe inserted before
  // the end shifts the expected values.
  void SetUp() override {
    AddBoloDeFuba(oLivro);   // 0
    AddPaoDeQueijo(oLivro);  // 1
    // Shares "bolo", "fubá" and "asse" with recipe 0 but lacks "morno", so a search for two words
    // can tell them apart.
    AddReceitaDeTeste(oLivro, QStringLiteral("Bolo de fubá"), QStringLiteral("Sem glúten"), 8,
                      {{1, "kg", "Fubá", kFuba}}, QStringLiteral("Asse."));  // 2: the same title again
    AddReceitaDeTeste(oLivro, QStringLiteral("Café"), QStringLiteral("Bebidas"), 4,
                      {{2, "colher", "Pó de café", 5}, {1, "colher", "Açúcar", 6}}, QStringLiteral("Coe."),
                      QStringLiteral("Sem AÇÚCAR fica amargo."));  // 3
    // Pasted with typographic ligatures: folding makes the title longer than it was.
    AddReceitaDeTeste(oLivro, QStringLiteral("ﬁﬁﬁﬁ ﬁgo"), QStringLiteral("Frutas"), 1, {});  // 4
  }
  TReceitaMain oLivro;
};

// Onde gathers the places of all the words: "asse morno" finds "asse" in the preparation and
// "morno" in the notes, giving oaPreparo | oaObs. "bolo queijo" finds nothing because no single
// recipe holds both words.
TEST_F(TBusca, EveryWordMustOccurSomewhereAndTheListSaysWhere) {
  const struct {
    const char* Texto;
    std::vector<std::pair<int, unsigned>> Achados;
  } lCasos[] = {
      {"FUBA", {{0, oaTitulo | oaIngrediente}, {2, oaTitulo | oaIngrediente}}},
      {"ovo", {{0, oaIngrediente}, {1, oaIngrediente}}},
      {"acucar", {{3, oaIngrediente | oaObs}}},
      {"doces", {{0, oaCategoria}}},
      {"gluten", {{2, oaCategoria}}},
      {"glúten", {{2, oaCategoria}}},
      {"minutos", {{0, oaPreparo}}},
      {"morno", {{0, oaObs}}},
      {"asse morno", {{0, oaPreparo | oaObs}}},  // both words: the second bolo has no "morno"
      {"  morno\tasse ", {{0, oaPreparo | oaObs}}},
      {"bolo queijo", {}},
      {"sem", {{2, oaCategoria}, {3, oaObs}}},
      {"café", {{3, oaTitulo | oaIngrediente}}},
      {"figo", {{4, oaTitulo}}},
      {"frutas", {{4, oaCategoria}}},
      {"tudo.asse", {}},  // a word never runs over a line break
      {"xyz", {}},
  };
  const TBuscaReceitas lBusca(oLivro);
  for (const auto& c : lCasos) {
    std::vector<std::pair<int, unsigned>> lAchados;
    // Flattening the results into pairs lets one comparison check the indices, their order and the
    // places, and shows up extra or absent matches too.
    for (const TAchado& a : lBusca.Busca(QString::fromUtf8(c.Texto))) lAchados.emplace_back(a.Indice, a.Onde);
    EXPECT_EQ(lAchados, c.Achados) << c.Texto;
  }
}

// With no word to look for, no recipe can fail the every-word rule, so all five come back, and
// with no place to report Onde stays oaNenhum. Blanks alone count as no word.
TEST_F(TBusca, NoWordFindsEveryRecipeInCatalogueOrder) {
  const TBuscaReceitas lBusca(oLivro);
  for (const char* lTexto : {"", "   "}) {
    const std::vector<TAchado> lAchados = lBusca.Busca(QString::fromUtf8(lTexto));
    // ASSERT rather than EXPECT: the loop below indexes five elements and must not run on a
    // shorter result.
    ASSERT_EQ(lAchados.size(), 5u) << lTexto;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(lAchados[static_cast<size_t>(i)].Indice, i);
      EXPECT_EQ(lAchados[static_cast<size_t>(i)].Onde, oaNenhum);
    }
  }
}

// Texts beyond the Latin alphabets, whose characters take two, three or four bytes in the folded
// text: each word is found in its own field only.
TEST(BuscaAlemDoLatim, WordsOfEveryScriptAreFoundInTheirFields) {
  TReceitaMain lLivro;
  // Title and category stand next to each other here on purpose: "щ寿" is the last letter of one
  // and the first character of the other, and must not match.
  AddReceitaDeTeste(lLivro, QStringLiteral("Борщ"), QStringLiteral("寿司"), 2, {{1, "un", "Ωμέγα", 9}},
                    QStringLiteral("Sirva 🍲 quente."), QStringLiteral("Ação"));
  AddReceitaDeTeste(lLivro, QStringLiteral("Bolo"), QStringLiteral("Doces"), 1, {{1, "un", "Ovo", 2}},
                    QStringLiteral("Asse."), QStringLiteral("Борщ não."));
  const struct {
    const char* Texto;
    std::vector<std::pair<int, unsigned>> Achados;
  } lCasos[] = {
      {"БОРЩ", {{0, oaTitulo}, {1, oaObs}}},
      {"寿司", {{0, oaCategoria}}},
      {"司", {{0, oaCategoria}}},
      {"ωμεγα", {{0, oaIngrediente}}},
      {"🍲", {{0, oaPreparo}}},
      {"acao", {{0, oaObs}}},
      {"щ寿", {}},  // never across a field's end
      {"\xbf", {}},
  };
  const TBuscaReceitas lBusca(lLivro);
  for (const auto& c : lCasos) {
    std::vector<std::pair<int, unsigned>> lAchados;
    for (const TAchado& a : lBusca.Busca(QString::fromUtf8(c.Texto))) lAchados.emplace_back(a.Indice, a.Onde);
    EXPECT_EQ(lAchados, c.Achados) << c.Texto;
  }
}

// The empty search returns every recipe, which in an empty book is none, so both calls give an
// empty result.
TEST(BuscaVazia, AnEmptyBookFindsNothing) {
  const TReceitaMain lLivro;
  EXPECT_TRUE(TBuscaReceitas(lLivro).Busca(QStringLiteral("bolo")).empty());
  EXPECT_TRUE(TBuscaReceitas(lLivro).Busca(QString()).empty());
}

}  // namespace
