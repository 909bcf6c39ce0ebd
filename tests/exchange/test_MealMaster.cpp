// SPDX-License-Identifier: GPL-3.0-or-later
// MealMaster files: both framings, two columns, continuations, headings, and what stops a read.
#include "exchange/MealMaster.h"
#include "exchange/TextFile.h"

#include "RecipeProbe.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Expected texts are UTF-8 in the source and must be decoded as such, whatever encoding the file
// under test has.
QString U(const char* aText) { return QString::fromUtf8(aText); }

// The name "t.mmf" is the one the error checks below expect. QByteArray takes a bare pointer up to
// the first zero byte, so text with zeros inside cannot come through here.
TRecipeFile ReadText(const char* aText) { return ReadMealMaster(QByteArray(aText), QStringLiteral("t.mmf")); }

TEST(TMealMasterRead, TheMmmmmFramingWithEverythingInIt) {
  const TRecipeFile lFile = ReadMealMaster(FixtureBytes("classico.mmf"), QStringLiteral("classico.mmf"));
  ASSERT_EQ(lFile.Recipes.size(), 2u);
  EXPECT_EQ(lFile.Encoding, QStringLiteral("UTF-8"));
  // The two moved lines agree with the headings MASSA and COBERTURA, which have no place among the
  // ingredients and appear in Preparo below.
  EXPECT_EQ(lFile.MovedLines, 2);
  const TReceita& lBolo = *lFile.Recipes[0].Receita;
  // Line is that of the recipe's opening frame, counted from 1, not that of its title.
  EXPECT_EQ(lFile.Recipes[0].Line, 3);
  EXPECT_EQ(lBolo.Titulo(), U("Bolo de Chocolate"));
  EXPECT_EQ(lBolo.Categoria(), U("Bolos"));
  EXPECT_EQ(lBolo.Rendimeneto(), 12);
  // Each two-column block reads down its first column, then down its second.
  EXPECT_EQ(LinesOf(lBolo), U("2 xícara Farinha de trigo | 1.5 xícara Açúcar | "
                              "0.5 xícara Chocolate em pó de boa qualidade meio amargo | "
                              "1 colher de chá Fermento em pó | 3 - Ovos | "
                              "200 g Chocolate | 1 lata Creme de leite | 1 pitada Sal"));
  // The headings come first, in file order, and a blank line parts them from the directions. The
  // blank line between paragraphs of the directions is kept as well.
  EXPECT_EQ(lBolo.Preparo(), U("MASSA\r\nCOBERTURA\r\n\r\nMisture os secos.\r\nJunte os ovos e bata.\r\n\r\n"
                               "Asse por 40 minutos."));
  // The first category went to Categoria; the others are listed here so that the writer can put
  // them back.
  EXPECT_EQ(lBolo.Obs(), U("Outras categorias: Sobremesas, Festas"));
  const TReceita& lPao = *lFile.Recipes[1].Receita;
  EXPECT_EQ(lPao.Titulo(), U("Pão simples"));
  EXPECT_EQ(lPao.Categoria(), U("Pães"));
  EXPECT_EQ(lPao.Rendimeneto(), 1);
  EXPECT_EQ(LinesOf(lPao), U("500 g Farinha | 1 colher de sopa Azeite | 1 colher de chá Sal | 1 Copo água morna"));
  EXPECT_EQ(lPao.Preparo(), U("Sove bem."));
  EXPECT_EQ(lPao.Obs(), U("Fica melhor no dia."));
}

TEST(TMealMasterRead, TheDashFramingInCp1252) {
  const TRecipeFile lFile = ReadMealMaster(FixtureBytes("tracos.txt"), QStringLiteral("tracos.txt"));
  ASSERT_EQ(lFile.Recipes.size(), 1u);
  EXPECT_EQ(lFile.Encoding, QStringLiteral("Latin-1/CP1252"));
  const TReceita& lReceita = *lFile.Recipes[0].Receita;
  EXPECT_EQ(lReceita.Titulo(), U("Coração de frango"));
  EXPECT_EQ(lReceita.Rendimeneto(), 4);
  EXPECT_EQ(LinesOf(lReceita), U("500 g Coração de frango | 2 colher de sopa Molho inglês | 1 unidade Limão"));
  // The curly quotes show that the bytes are decoded as CP1252: strict Latin-1 has control
  // characters at those two codes.
  EXPECT_EQ(lReceita.Preparo(), U("MARINADA\r\n\r\nDeixe marinar “uma noite”."));
  // A null QString equals an empty one, so this accepts either.
  EXPECT_EQ(lReceita.Obs(), QString());
}

TEST(TMealMasterRead, YieldsAndCategoriesAsTheBookKeepsThem) {
  // Only the leading number counts, so "3 dozen cookies" gives 3 and not 36; zero and a word give
  // 1. An empty entry before a comma is passed over, which makes ", Doces" read as "Doces". With
  // no category line the recipe gets "Receitas especiais".
  const struct {
    const char* Header;
    int Servings;
    const char* Categoria;
  } lCases[] = {
      {"Servings: 24", 24, "Receitas especiais"},
      {"Yield: 1 loaf", 1, "Receitas especiais"},
      {"Yield: 3 dozen cookies", 3, "Receitas especiais"},
      {"Servings: 0", 1, "Receitas especiais"},
      {"Yield: several", 1, "Receitas especiais"},
      {"Categories: Doces", 1, "Doces"},
      {"Categories: , Doces", 1, "Doces"},
      {"Categories: Dôces de festa", 1, "Dôces de festa"},
  };
  for (const auto& lCase : lCases) {
    // All but the one header line stays the same, complete with an ingredient, directions and a
    // closing frame, so a failure can only come from that header.
    const QByteArray lText =
        QByteArray("MMMMM----- Meal-Master\n      Title: X\n ") + lCase.Header + "\n\n      1    Ovo\n\nBata.\nMMMMM\n";
    const TRecipeFile lFile = ReadMealMaster(lText, QStringLiteral("t.mmf"));
    ASSERT_EQ(lFile.Recipes.size(), 1u) << lCase.Header;
    EXPECT_EQ(lFile.Recipes[0].Receita->Rendimeneto(), lCase.Servings) << lCase.Header;
    EXPECT_EQ(lFile.Recipes[0].Receita->Categoria(), U(lCase.Categoria)) << lCase.Header;
  }
}

TEST(TMealMasterRead, ARecipeWithoutLinesOrDirections) {
  const TRecipeFile lFile = ReadText(
      "MMMMM-----\n      Title: Só texto\n\n  Misture tudo.\n  Sirva.\nMMMMM\n"
      "MMMMM-----\n      Title: Vazia\nMMMMM\n");
  ASSERT_EQ(lFile.Recipes.size(), 2u);
  // "Misture tudo." starts with two spaces but has neither quantity nor unit. It has to be taken
  // as directions and not as an ingredient, and it loses its indentation there.
  EXPECT_EQ(lFile.Recipes[0].Receita->LstIngrediente().Count(), 0);
  EXPECT_EQ(lFile.Recipes[0].Receita->Preparo(), U("Misture tudo.\r\nSirva."));
  EXPECT_EQ(lFile.Recipes[1].Receita->Titulo(), U("Vazia"));
  EXPECT_EQ(lFile.Recipes[1].Receita->Preparo(), QString());
}

TEST(TMealMasterRead, FilesThatCannotBeReadNameTheLine) {
  const struct {
    const char* Text;
    int Line;
    const char* Why;
  } lCases[] = {
      {"MMMMM----- Meal-Master\n      Title: A\n\n      1    Ovo\n", 1, "não termina"},
      {"x\nMMMMM----- Meal-Master\n      Title: A\n\nMMMMM----- Meal-Master\n      Title: B\n", 2, "na linha 5"},
      {"---------- Recipe via Meal-Master\n      Title: A\nMMMMM\n", 1, "\"-----\""},
      {"Just some text.\nNo recipes here.\n", 1, "nenhuma receita"},
      {"", 1, "nenhuma receita"},
  };
  for (const auto& lCase : lCases)
    ExpectFormatError([&] { ReadText(lCase.Text); }, QStringLiteral("t.mmf"), lCase.Line, U(lCase.Why));
}

// Files as other programs and people wrote them: every recipe that reads is read, what does not
// is said.
TEST(TMealMasterCases, OneBadRecipeNeverCostsTheOthers) {
  const TRecipeFile lControls = ReadMealMaster(FixtureBytes("controles.mmf"), QStringLiteral("controles.mmf"));
  ASSERT_EQ(lControls.Recipes.size(), 2u);
  // The dropped characters are counted for the whole file; as LeftOut shows below, they cost no
  // recipe.
  EXPECT_EQ(lControls.DroppedControls, 3);
  EXPECT_EQ(lControls.Recipes[0].Receita->Preparo(), U("Misture tudo.\r\nAsse por 30 minutos."));
  EXPECT_EQ(lControls.Recipes[1].Receita->Titulo(), U("Chá gelado"));
  EXPECT_TRUE(lControls.LeftOut.empty());

  const TRecipeFile lOpen = ReadMealMaster(FixtureBytes("sem-fim.mmf"), QStringLiteral("sem-fim.mmf"));
  ASSERT_EQ(lOpen.Recipes.size(), 2u);
  EXPECT_EQ(lOpen.Recipes[0].Receita->Titulo(), U("Arroz"));
  EXPECT_EQ(lOpen.Recipes[1].Receita->Titulo(), U("Farofa"));
  EXPECT_EQ(lOpen.Recipes[1].Line, 24);
  ASSERT_EQ(lOpen.LeftOut.size(), 1u);
  EXPECT_EQ(lOpen.LeftOut[0].Title, U("Feijão"));
  EXPECT_EQ(lOpen.LeftOut[0].Line, 13);
  // qPrintable makes the actual reason readable in a failed run, where the check alone would
  // report only true or false.
  EXPECT_TRUE(lOpen.LeftOut[0].Why.contains(U("não termina antes da seguinte, na linha 24")))
      << qPrintable(lOpen.LeftOut[0].Why);

  // Open at the end of the file: left out too, the ones before kept.
  const TRecipeFile lLast = ReadText("MMMMM-----\n      Title: A\n\nBata.\nMMMMM\nMMMMM-----\n      Title: B\n\n");
  ASSERT_EQ(lLast.Recipes.size(), 1u);
  ASSERT_EQ(lLast.LeftOut.size(), 1u);
  EXPECT_EQ(lLast.LeftOut[0].Line, 6);
  EXPECT_TRUE(lLast.LeftOut[0].Why.contains(U("falta a linha \"MMMMM\"")));
  ExpectFormatError([] { ReadMealMaster(QByteArray("MMMMM-----\n      Title: A\n\0\0", 28), QStringLiteral("t.mmf")); },
                    QStringLiteral("t.mmf"), 3, U("caractere de controle 0x00"));
}

TEST(TMealMasterCases, RangesKeepTheirUpperEndAndUnreadLinesAreCounted) {
  const TRecipeFile lFile = ReadMealMaster(FixtureBytes("faixas.mmf"), QStringLiteral("faixas.mmf"));
  ASSERT_EQ(lFile.Recipes.size(), 1u);
  const TReceita& lReceita = *lFile.Recipes[0].Receita;
  // Quantidade holds one number, so a range keeps its lower end there and the upper end goes
  // before the name: 1 to 2 spoons read as "1 colher de sopa a 2 Manteiga". The upper end is plain
  // text and stays "1 1/2", while a single quantity becomes 1.5.
  EXPECT_EQ(LinesOf(lReceita), U("1 colher de sopa a 2 Manteiga | 8 fatia a 10 Bacon | 1 xícara a 1 1/2 Farinha | "
                                 "1.5 xícara Leite"));
  // The line with the unknown unit is not dropped: it stands whole above the directions, where a
  // person can still find it.
  EXPECT_EQ(lReceita.Preparo(), U("2 zz Coisa sem unidade\r\n\r\nMisture e frite."));
  EXPECT_EQ(lFile.MovedLines, 1);
  // MovedLines is the total and MovedWhy splits it by reason. A reason that never occurred would
  // give 0 here.
  EXPECT_EQ(lFile.MovedWhy.value(kMovedUnread), 1);
}

TEST(TMealMasterCases, ContinuationsJoinTheirOwnColumn) {
  const TRecipeFile lFile = ReadMealMaster(FixtureBytes("continuacoes.mmf"), QStringLiteral("continuacoes.mmf"));
  ASSERT_EQ(lFile.Recipes.size(), 1u);
  const TReceita& lReceita = *lFile.Recipes[0].Receita;
  EXPECT_EQ(LinesOf(lReceita),
            U("2 xícara Farinha de trigo peneirada | 3 - Ovos | "
              "1 colher de chá Fermento em pó químico de boa marca bem fresco | 200 g Doce de leite"));
  // An orphan continuation after a heading is text, its dash kept.
  EXPECT_EQ(lReceita.Preparo(), U("RECHEIO\r\n-continuação sem dono\r\n\r\nAsse e recheie."));
  // The total is the sum of the two reasons below: RECHEIO as a heading and the continuation that
  // had no ingredient to join.
  EXPECT_EQ(lFile.MovedLines, 2);
  EXPECT_EQ(lFile.MovedWhy.value(kMovedHeading), 1);
  EXPECT_EQ(lFile.MovedWhy.value(kMovedOrphan), 1);
}

TEST(TMealMasterCases, DosFilesPutEndToEndAndStrayLatin1Bytes) {
  const TRecipeFile lDos = ReadMealMaster(FixtureBytes("ctrl-z.mmf"), QStringLiteral("ctrl-z.mmf"));
  ASSERT_EQ(lDos.Recipes.size(), 2u);
  EXPECT_EQ(lDos.Recipes[1].Receita->Titulo(), U("Quindim"));
  EXPECT_EQ(lDos.DroppedControls, 0);  // Ctrl-Z ends a line; it is no stray byte

  const TRecipeFile lMixed = ReadMealMaster(FixtureBytes("utf8-misto.mmf"), QStringLiteral("utf8-misto.mmf"));
  ASSERT_EQ(lMixed.Recipes.size(), 1u);
  // The encoding is settled line by line: one stray line is read as CP1252 and the rest stays
  // UTF-8. Decoding the whole file as CP1252 for its sake would spoil the other accents.
  EXPECT_EQ(lMixed.Encoding, U("UTF-8, com 1 linha em Latin-1/CP1252"));
  EXPECT_EQ(LinesOf(*lMixed.Recipes[0].Receita), U("2 xícara Açúcar | 1 xícara Coco ralado"));
  EXPECT_EQ(lMixed.Recipes[0].Receita->Preparo(), U("Cozinhe até soltar da panela."));
}

// A line of 400,000 characters that starts like a heading: read in one pass, not one for every
// character of it (no time is asserted; the benchmark times it).
TEST(TMealMasterCases, AVeryLongDashLineReadsInOnePass) {
  const QByteArray lLong = "--a" + QByteArray(400000, '-');
  const QByteArray lText =
      "MMMMM-----\n      Title: A\n\n      1    Ovo\n" + lLong + "\n\nBata.\n" + lLong + "x\nMMMMM\n";
  const TRecipeFile lFile = ReadMealMaster(lText, QStringLiteral("longa.mmf"));
  ASSERT_EQ(lFile.Recipes.size(), 1u);
  // The line that ends in dashes is a heading and shrinks to "a". With two line breaks of two
  // characters each and the five of "Bata." this makes 10.
  EXPECT_EQ(lFile.Recipes[0].Receita->Preparo().left(10), U("a\r\n\r\nBata."));
  // The second long line ends in "x", so it is text and is kept in full: the 10 characters above,
  // 2 for the line break, the long run and the "x".
  EXPECT_EQ(lFile.Recipes[0].Receita->Preparo().size(), 10 + 2 + lLong.size() + 1);
}

TEST(TMealMasterWrite, FramingLikeTextAndEveryCategory) {
  TReceita lReceita;
  lReceita.SetTitulo(U("Moldura"));
  lReceita.SetCategoria(U("Bolos"));
  lReceita.SetRendimeneto(2);
  lReceita.SetPreparo(U("MMMMM\r\nMMMMM----- depois\r\n---- nota ----\r\nSirva."));
  // Lines that look like an end frame, an opening frame and a heading, in a place where they are
  // only text.
  lReceita.SetObs(U("MMMMM\r\n\r\nOutras categorias: Festas, Sobremesas"));
  auto lOvo = std::make_unique<TIngrediente>();
  // Zero is how an ingredient says that it has no quantity.
  lOvo->SetQuantidade(0);
  lOvo->SetUnidade(U("pitada"));
  lOvo->SetDescricao(U("Sal"));
  // The list takes over the ingredient; lOvo is empty after this.
  lReceita.LstIngrediente().Add(std::move(lOvo));
  const QString lText = QString::fromUtf8(WriteMealMaster({&lReceita}));
  // The list in the last line of Obs is joined to Categoria in one header line and, as checked
  // next, no longer written among the notes.
  EXPECT_TRUE(lText.contains(U(" Categories: Bolos, Festas, Sobremesas\n"))) << qPrintable(lText);
  EXPECT_FALSE(lText.contains(U("Outras categorias"))) << qPrintable(lText);
  // One space before each line that looks like framing keeps a reader from ending the recipe there
  // or moving the line as a heading. "Sirva." needs none and gets none.
  EXPECT_TRUE(lText.contains(U("\n MMMMM\n MMMMM----- depois\n ---- nota ----\nSirva.\n"))) << qPrintable(lText);
  EXPECT_TRUE(lText.contains(U("\n        pn Sal\n"))) << qPrintable(lText);  // no quantity: a blank, never "0"
  const TRecipeFile lBack = ReadMealMaster(lText.toUtf8(), QStringLiteral("m.mmf"));
  ASSERT_EQ(lBack.Recipes.size(), 1u);
  // The protecting spaces are gone again after the read, and the line ends, written as a bare LF,
  // are CRLF once more.
  EXPECT_EQ(lBack.Recipes[0].Receita->Preparo(), lReceita.Preparo());
  EXPECT_EQ(lBack.Recipes[0].Receita->Obs(), lReceita.Obs());
  EXPECT_EQ(LinesOf(*lBack.Recipes[0].Receita), U("0 pitada Sal"));
}

TEST(TMealMasterWrite, TheColumnsPeersRead) {
  TReceita lReceita;
  lReceita.SetTitulo(U("Bolo \"da vó\""));
  lReceita.SetCategoria(U("Bolos"));
  lReceita.SetRendimeneto(8);
  lReceita.SetPreparo(U("Bata.\r\n\r\nAsse."));
  lReceita.SetObs(U("Congela bem."));
  // One row for each layout: a unit that has a code ("xícara" is written "c"), no unit, a unit
  // without a code, which goes in front of the name as "copo de Leite", and a name too long for
  // its column with no quantity.
  const struct {
    double Quantidade;
    const char* Unidade;
    const char* Nome;
  } lLines[] = {{1.5, "xícara", "Farinha"},
                {3, "", "Ovos"},
                {2, "copo", "Leite"},
                {0, "", "Raspas de limão siciliano bem fininhas"}};
  for (const auto& lLine : lLines) {
    // A new ingredient for every row, since Add takes ownership of the one it is given.
    auto lIngrediente = std::make_unique<TIngrediente>();
    lIngrediente->SetQuantidade(lLine.Quantidade);
    lIngrediente->SetUnidade(U(lLine.Unidade));
    lIngrediente->SetDescricao(U(lLine.Nome));
    lReceita.LstIngrediente().Add(std::move(lIngrediente));
  }
  // The whole text is compared because readers go by column: the quantity ends in column 7, the
  // unit takes columns 9 and 10 and the name starts in column 12. "Raspas de limão siciliano" has
  // 25 characters and fits; with " bem" it would have 29, so the rest goes to a line of its own
  // that begins with a dash in the name column.
  EXPECT_EQ(QString::fromUtf8(WriteMealMaster({&lReceita})),
            U("MMMMM----------------Meal-Master recipe exported by Mexolar-----------------\n"
              "\n"
              "      Title: Bolo \"da vó\"\n"
              " Categories: Bolos\n"
              "   Servings: 8\n"
              "\n"
              "  1 1/2 c  Farinha\n"
              "      3    Ovos\n"
              "      2    copo de Leite\n"
              "           Raspas de limão siciliano\n"
              "           -bem fininhas\n"
              "\n"
              "Bata.\n"
              "\n"
              "Asse.\n"
              "\n"
              "Observações:\n"
              "Congela bem.\n"
              "\n"
              "MMMMM\n"
              "\n"));
}

}  // namespace
