// SPDX-License-Identifier: GPL-3.0-or-later
// Units: MealMaster's abbreviations, the spellings of text lines, and ingredient text lines.
#include "exchange/Units.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Tables check the unit words in each direction: MealMaster's abbreviation to the book's unit and
// back, and a whole ingredient line to quantity, unit and name and back. A unit without an
// abbreviation has a path of its own: MealMasterOfUnit refuses it, and SplitUnitWord finds such a
// word again at the head of a name. The last test covers the folding that makes texts equal
// whatever their case and accents.
QString U(const char* aText) { return QString::fromUtf8(aText); }

TEST(TUnitsMealMaster, AbbreviationsGiveTheBooksUnits) {
  const struct {
    // The field is two columns wide, padded with a space. Case decides between "T " (colher de
    // sopa) and "t " (colher de chá), while "tb" and "TB" are the same.
    const char* Field;
    // Known with an empty unit is not the same as unknown: blanks and "x " say that there is no
    // unit, "zz" says nothing we can read.
    bool Known;
    const char* Unit;
  } lCases[] = {
      {"c ", true, "xícara"},
      {"T ", true, "colher de sopa"},
      {"t ", true, "colher de chá"},
      {"tb", true, "colher de sopa"},
      {"ts", true, "colher de chá"},
      {"TB", true, "colher de sopa"},
      {"kg", true, "kg"},
      {"g ", true, "g"},
      {"  ", true, ""},
      {"x ", true, ""},
      {"lb", true, "lb"},
      {"pn", true, "pitada"},
      {"cn", true, "lata"},
      {"ea", true, "unidade"},
      {"zz", false, ""},
      {"Cu", false, ""},
      {"gr", false, ""},
  };
  for (const auto& lCase : lCases) {
    // The "?" shows whether a known field was stored: for blanks the unit must become empty, not
    // stay as it was.
    QString lUnit = QStringLiteral("?");
    EXPECT_EQ(UnitOfMealMaster(U(lCase.Field), lUnit), lCase.Known) << lCase.Field;
    if (lCase.Known) {
      EXPECT_EQ(lUnit, U(lCase.Unit)) << lCase.Field;
    }
  }
}

TEST(TUnitsMealMaster, BookUnitsGiveTheirAbbreviation) {
  const struct {
    const char* Unit;
    bool Known;
    // The way back gives one spelling without padding: "T ", "tb" and "TB" all read as colher de
    // sopa, which is written "tb". Plurals and missing accents are accepted, so "xicaras" gives
    // "c".
    const char* Field;
  } lCases[] = {
      {"xícara", true, "c"},         {"Xícara", true, "c"},   {"xicaras", true, "c"}, {"colher de sopa", true, "tb"},
      {"Colher de Chá", true, "ts"}, {"kg", true, "kg"},      {"", true, ""},         {"litro", true, "l"},
      {"copo", false, ""},           {"saquinho", false, ""}, {"dente", false, ""},
  };
  for (const auto& lCase : lCases) {
    QString lField = QStringLiteral("?");
    EXPECT_EQ(MealMasterOfUnit(U(lCase.Unit), lField), lCase.Known) << lCase.Unit;
    if (lCase.Known) {
      EXPECT_EQ(lField, U(lCase.Field)) << lCase.Unit;
    }
  }
}

TEST(TUnitsText, IngredientLinesInPortugueseAndEnglish) {
  const struct {
    // A dash is a list mark only with a space after it: "- 1 cup sugar" loses it, "-1 ovo" stays a
    // name. An amount at the end counts only with a unit, so "Manteiga 100g" is split and "Ovos 3"
    // is not.
    const char* Line;
    // 0 stands for no quantity. Of a range the lower end goes here: "1-2 tbsp butter" gives 1.
    double Quantity;
    // The longer wording wins: "c. de sopa" is a spoon, "c." alone the cup. Plurals and English
    // words become the book's word, but a word already in the book's form keeps its capital, as
    // "Xícara" does.
    const char* Unit;
    // The upper end of a range leads the name, after the unit has been taken out: "a 2 butter".
    // One joining "de" or "of" is dropped, and inner spaces are kept.
    const char* Name;
  } lCases[] = {
      {"1 1/2 xícara de farinha", 1.5, "xícara", "farinha"},
      {"1 1/2 xícaras de farinha", 1.5, "xícara", "farinha"},
      {"½ Xícara de leite", 0.5, "Xícara", "leite"},
      {"2 cups flour", 2, "xícara", "flour"},
      {"2 colheres de sopa de açúcar", 2, "colher de sopa", "açúcar"},
      {"1 colher (chá) de sal", 1, "colher de chá", "sal"},
      {"1 T sugar", 1, "colher de sopa", "sugar"},
      {"1 t salt", 1, "colher de chá", "salt"},
      {"100g manteiga", 100, "g", "manteiga"},
      {"1,5 kg de batata", 1.5, "kg", "batata"},
      {"3 dentes de alho", 3, "dente", "alho"},
      {"2 copos de água", 2, "copo", "água"},
      {"3 ovos", 3, "", "ovos"},
      {"1 lata", 1, "", "lata"},  // nothing left for a name: the word is the name
      {"sal a gosto", 0, "", "sal a gosto"},
      {"Farinha de trigo", 0, "", "Farinha de trigo"},
      {"  2   ovos  grandes ", 2, "", "ovos  grandes"},
      {"1 cup of sugar", 1, "xícara", "sugar"},
      // As Brazilian sites write them.
      {"1 e 1/2 xícara (chá) de açúcar", 1.5, "xícara", "açúcar"},
      {"3 c. de sopa polpa de tomate", 3, "colher de sopa", "polpa de tomate"},
      {"2 c. de chá sal", 2, "colher de chá", "sal"},
      {"1 c. (sopa) de mel", 1, "colher de sopa", "mel"},
      {"2 c. farinha", 2, "xícara", "farinha"},  // "c." alone is still the cup
      {"Molho de tomate 200 gramas", 200, "g", "Molho de tomate"},
      {"Manteiga 100g", 100, "g", "Manteiga"},
      {"Açúcar 1 1/2 xícara (chá)", 1.5, "xícara", "Açúcar"},
      {"- 1 cup sugar", 1, "xícara", "sugar"},
      {"• 2 ovos", 2, "", "ovos"},
      {"-1 ovo", 0, "", "-1 ovo"},
      {"1-2 tbsp butter", 1, "colher de sopa", "a 2 butter"},
      {"1 a 2 dentes de alho", 1, "dente", "a 2 alho"},
      {"8-10 slices bacon", 8, "fatia", "a 10 bacon"},
      {"2 a gosto", 2, "", "a gosto"},
      {"pitada de sal", 0, "pitada", "sal"},
      {"Dente de alho", 0, "Dente", "alho"},
      {"Sal a gosto 1", 0, "", "Sal a gosto 1"},
      {"Ovos 3", 0, "", "Ovos 3"},
  };
  for (const auto& lCase : lCases) {
    const TIngredientText lLine = ReadIngredientText(U(lCase.Line));
    EXPECT_DOUBLE_EQ(lLine.Quantity, lCase.Quantity) << lCase.Line;
    EXPECT_EQ(lLine.Unit, U(lCase.Unit)) << lCase.Line;
    EXPECT_EQ(lLine.Name, U(lCase.Name)) << lCase.Line;
  }
}

TEST(TUnitsText, UnitWordsWithoutAbbreviationLeaveTheName) {
  const struct {
    const char* Name;
    // A split needs something left for the name, so "copo" alone is refused.
    bool Split;
    const char* Unit;
    const char* Rest;
  } lCases[] = {
      {"copo de leite", true, "copo", "leite"},
      {"Cloves garlic", true, "dente", "garlic"},
      {"xícara de farinha", false, "", "xícara de farinha"},  // MealMaster has "c" for it
      {"copo", false, "", "copo"},
      {"Farinha", false, "", "Farinha"},
  };
  for (const auto& lCase : lCases) {
    // lName goes in whole and comes back shortened; after a refusal it must be unchanged and lUnit
    // still empty.
    QString lName = U(lCase.Name), lUnit;
    EXPECT_EQ(SplitUnitWord(lName, lUnit), lCase.Split) << lCase.Name;
    EXPECT_EQ(lUnit, U(lCase.Unit)) << lCase.Name;
    EXPECT_EQ(lName, U(lCase.Rest)) << lCase.Name;
  }
}

TEST(TUnitsText, LinesWrittenReadBackTheSame) {
  const struct {
    double Quantity;
    const char* Unit;
    const char* Name;
    // "de" joins unit and name unless the name starts with the upper end of a range: "1 colher de
    // sopa a 2 manteiga". Written so, the line reads back as a range and gives the same name
    // again.
    const char* Text;
  } lCases[] = {
      {1.5, "xícara", "farinha", "1 1/2 xícara de farinha"},
      {3, "", "ovos", "3 ovos"},
      {0, "", "sal a gosto", "sal a gosto"},
      {0, "pitada", "sal", "pitada de sal"},  // no quantity written as none, not as "0"
      {2, "colher de sopa", "manteiga com sal", "2 colher de sopa de manteiga com sal"},
      {0.25, "copo", "leite \"integral\"", "1/4 copo de leite \"integral\""},
      {1, "colher de sopa", "a 2 manteiga", "1 colher de sopa a 2 manteiga"},
      {1, "", "a 2 ovos", "1 a 2 ovos"},
      {0, "lata", "milho", "lata de milho"},
  };
  for (const auto& lCase : lCases) {
    const QString lText = IngredientText(lCase.Quantity, U(lCase.Unit), U(lCase.Name));
    EXPECT_EQ(lText, U(lCase.Text));
    // Reads the text just written, not the table's, so the two functions are tested against each
    // other.
    const TIngredientText lBack = ReadIngredientText(lText);
    EXPECT_DOUBLE_EQ(lBack.Quantity, lCase.Quantity) << lCase.Text;
    EXPECT_EQ(lBack.Unit, U(lCase.Unit)) << lCase.Text;
    EXPECT_EQ(lBack.Name, U(lCase.Name)) << lCase.Text;
  }
}

TEST(TUnitsText, FoldingIgnoresCaseAndAccents) {
  EXPECT_EQ(FoldedText(U("AÇÚCAR Mascavo")), FoldedText(U("acucar mascavo")));
  // Only case and accents are folded; singular and plural stay different.
  EXPECT_NE(FoldedText(U("Açúcar")), FoldedText(U("Açúcares")));
}

}  // namespace
