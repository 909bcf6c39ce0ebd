// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's lookups, ownership and the recipe sheet.
#include "catalogue/uReceita.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The list takes ownership and Add hands back a plain pointer to the stored recipe, which callers
// use to set more fields or add lines. It stays usable until the recipe leaves the list or the
// catalogue is cleared or destroyed. Both keys are set before the append, so the list receives a
// recipe that can already be found.
TReceita* AddReceita(TReceitaMain& aMain, int aID, const QString& aTitulo) {
  auto lReceita = std::make_unique<TReceita>();
  lReceita->SetID(aID);
  lReceita->SetTitulo(aTitulo);
  return aMain.ListReceitas().Add(std::move(lReceita));
}

// The line belongs to the recipe's own list, and the returned pointer lasts no longer than that
// recipe. The identifier is left at 0 by tests that look at names, texts or ownership alone.
TIngrediente* AddLinha(TReceita& aReceita, double aQuantidade, const QString& aUnidade, const QString& aNome,
                       int aID = 0) {
  auto lLinha = std::make_unique<TIngrediente>();
  lLinha->SetQuantidade(aQuantidade);
  lLinha->SetUnidade(aUnidade);
  lLinha->SetDescricao(aNome);
  lLinha->SetID(aID);
  return aReceita.LstIngrediente().Add(std::move(lLinha));
}

// A text whose only other holders are the catalogue's objects and their indexes: it is detached
// again exactly when all of them are gone.
QString Marker(const char* aText) { return QString::fromLatin1(aText).repeated(3); }

// ---------------------------------------------------------------------------------------------
// Lookups

class TCatalogueLookups : public ::testing::Test {
protected:
  // Positions run from 0 to 5. Title "Bolo" stands at 0 and 1 and identifier 10 at 0 and 5, so
  // both kinds of lookup have a duplicate to decide; the titles at 2 and 3 differ from it by
  // letter case and by a trailing blank.
  void SetUp() override {
    AddReceita(oMain, 10, QStringLiteral("Bolo"));
    AddReceita(oMain, 20, QStringLiteral("Bolo"));
    AddReceita(oMain, 30, QStringLiteral("bolo"));
    AddReceita(oMain, 40, QStringLiteral("Bolo "));
    AddReceita(oMain, 50, QStringLiteral("Pão de queijo"));
    AddReceita(oMain, 10, QStringLiteral("Outro dez"));
  }
  // GoogleTest makes a new fixture object for each test, so keys changed in one test are not seen
  // by the next.
  TReceitaMain oMain;
};

TEST_F(TCatalogueLookups, TitlesCompareExactlyAndTheFirstMatchWins) {
  const struct {
    QString Titulo;
    int Index;
  } lCases[] = {
      {QStringLiteral("Bolo"), 0},   // the same title twice: the one appended first
      {QStringLiteral("bolo"), 2},   // letter case matters
      {QStringLiteral("Bolo "), 3},  // so does a trailing blank
      {QStringLiteral("BOLO"), -1},
      {QStringLiteral(" Bolo"), -1},
      {QStringLiteral("Pão de queijo"), 4},
      {QStringLiteral("Pao de queijo"), -1},  // no accent folding
      {QString(), -1},
  };
  for (const auto& c : lCases) {
    EXPECT_EQ(oMain.IndexOfReceitaByTit(c.Titulo), c.Index) << qPrintable(c.Titulo);
    // GetIDReceita raises an error for an unknown title instead of returning a value, so it is
    // asked only where a match is expected.
    if (c.Index >= 0) {
      EXPECT_EQ(oMain.GetIDReceita(c.Titulo), oMain.ListReceitas()[c.Index]->ID()) << qPrintable(c.Titulo);
    }
  }
}

// Identifier 10 is carried by positions 0 and 5, and the earlier one is the answer.
TEST_F(TCatalogueLookups, IdentifierGivesTheFirstRecipeCarryingIt) {
  EXPECT_EQ(oMain.IndexOfReceita(10), 0);
  EXPECT_EQ(oMain.IndexOfReceita(20), 1);
  EXPECT_EQ(oMain.IndexOfReceita(50), 4);
  EXPECT_EQ(oMain.IndexOfReceita(0), -1);
  EXPECT_EQ(oMain.IndexOfReceita(99), -1);
}

// Setting a key on a recipe already in the list must reach the list's lookups. Once position 0
// becomes "Torta", the first "Bolo" is position 1, whose identifier is 20.
TEST_F(TCatalogueLookups, LookupsFollowKeysChangedAfterAppending) {
  oMain.ListReceitas()[0]->SetTitulo(QStringLiteral("Torta"));
  EXPECT_EQ(oMain.IndexOfReceitaByTit(QStringLiteral("Torta")), 0);
  EXPECT_EQ(oMain.IndexOfReceitaByTit(QStringLiteral("Bolo")), 1);
  EXPECT_EQ(oMain.GetIDReceita(QStringLiteral("Bolo")), 20);

  // Both sides of the change count: the new identifier is found and the old one no longer is.
  oMain.ListReceitas()[1]->SetID(77);
  EXPECT_EQ(oMain.IndexOfReceita(77), 1);
  EXPECT_EQ(oMain.IndexOfReceita(20), -1);

  // An append while the index waits for its rebuild is found too, after the earlier matches.
  AddReceita(oMain, 20, QStringLiteral("Torta"));
  EXPECT_EQ(oMain.IndexOfReceitaByTit(QStringLiteral("Torta")), 0);
  // Position 1 gave up identifier 20 above, so the appended recipe at position 6 is now its first
  // carrier.
  EXPECT_EQ(oMain.IndexOfReceita(20), 6);
  // Renaming position 0 back moves both answers at once: "Torta" falls to its later carrier at 6,
  // and "Bolo" returns from 1 to 0.
  oMain.ListReceitas()[0]->SetTitulo(QStringLiteral("Bolo"));
  EXPECT_EQ(oMain.IndexOfReceitaByTit(QStringLiteral("Torta")), 6);
  EXPECT_EQ(oMain.IndexOfReceitaByTit(QStringLiteral("Bolo")), 0);
}

// After a change the first lookups walk the list and the later ones use the rebuilt indexes: the
// answers are the same either way, appends and changed keys included.
TEST_F(TCatalogueLookups, WalkedAndIndexedLookupsAgreeAfterAChange) {
  // A changed key and an append come before the first lookup. "Torta" is then at 1 and 6, and the
  // title lookup must give 1 while identifier 60 gives 6.
  oMain.ListReceitas()[1]->SetTitulo(QStringLiteral("Torta"));
  AddReceita(oMain, 60, QStringLiteral("Torta"));
  const struct {
    QString Titulo;
    int Index;
    int ID;
    int IndexOfID;
  } lCases[] = {
      {QStringLiteral("Bolo"), 0, 10, 0},  {QStringLiteral("Torta"), 1, 60, 6},  {QStringLiteral("bolo"), 2, 30, 2},
      {QStringLiteral("Bolo "), 3, 50, 4}, {QStringLiteral("Nada"), -1, 99, -1},
  };
  // Four rounds of five cases ask each lookup twenty times with no change in between, so the
  // answers are compared on both sides of the switch from walking to the index.
  for (int lRound = 0; lRound < 4; ++lRound)
    for (const auto& c : lCases) {
      EXPECT_EQ(oMain.IndexOfReceitaByTit(c.Titulo), c.Index) << qPrintable(c.Titulo) << ", round " << lRound;
      EXPECT_EQ(oMain.IndexOfReceita(c.ID), c.IndexOfID) << c.ID << ", round " << lRound;
    }
}

// The answer is a position in the recipe's list and not the line's identifier: "Ovo" gives 0
// although that line carries identifier 1.
TEST(CatalogueIngredientLookup, NamesCompareExactlyAndTheFirstMatchWins) {
  TReceita lReceita;
  AddLinha(lReceita, 1, QStringLiteral("un"), QStringLiteral("Ovo"), 1);
  AddLinha(lReceita, 2, QStringLiteral("un"), QStringLiteral("ovo"), 2);
  AddLinha(lReceita, 3, QStringLiteral("un"), QStringLiteral("Ovo "), 3);
  AddLinha(lReceita, 4, QStringLiteral("un"), QStringLiteral("Ovo"), 4);
  AddLinha(lReceita, 5, QStringLiteral("g"), QStringLiteral("Açúcar"), 5);
  const struct {
    QString Nome;
    int Index;
  } lCases[] = {
      {QStringLiteral("Ovo"), 0},
      {QStringLiteral("ovo"), 1},
      {QStringLiteral("Ovo "), 2},
      {QStringLiteral("OVO"), -1},
      {QStringLiteral("Açúcar"), 4},
      {QStringLiteral("Acucar"), -1},
      {QString(), -1},
  };
  for (const auto& c : lCases) EXPECT_EQ(lReceita.IndexOfIngrediente(c.Nome), c.Index) << qPrintable(c.Nome);

  // With position 0 renamed, the next exact "Ovo" is the one at 3; "ovo" at 1 and "Ovo " at 2
  // still do not match.
  lReceita.LstIngrediente()[0]->SetDescricao(QStringLiteral("Gema"));
  EXPECT_EQ(lReceita.IndexOfIngrediente(QStringLiteral("Gema")), 0);
  EXPECT_EQ(lReceita.IndexOfIngrediente(QStringLiteral("Ovo")), 3);
}

// Lines that share one name and unit (as a load makes them) each change alone, and the change
// reaches the list's name index.
TEST(CatalogueSharedLineTexts, ALineChangedAloneLeavesTheOthersAsTheyWere) {
  // The model belongs to no list. It supplies the name and unit, and each line sets its own
  // identifier afterwards.
  TIngrediente lModelo;
  lModelo.SetDescricao(QStringLiteral("Ovo"));
  lModelo.SetUnidade(QStringLiteral("un"));
  TReceita lReceita;
  for (int i = 0; i < 3; ++i) {
    auto lLinha = std::make_unique<TIngrediente>();
    lLinha->SetTextosDe(lModelo);
    lLinha->SetID(i);
    lReceita.LstIngrediente().Add(std::move(lLinha));
  }
  EXPECT_EQ(lReceita.IndexOfIngrediente(QStringLiteral("Ovo")), 0);
  // One line changes its name, another its unit and the third nothing, so a change that leaked
  // through the shared texts would show in a neighbour or in the model.
  lReceita.LstIngrediente()[0]->SetDescricao(QStringLiteral("Gema"));
  lReceita.LstIngrediente()[1]->SetUnidade(QStringLiteral("dúzia"));
  const QStringList lEsperado = {QStringLiteral("Gema/un"), QStringLiteral("Ovo/dúzia"), QStringLiteral("Ovo/un")};
  QStringList lLinhas;
  for (const auto& l : lReceita.LstIngrediente()) lLinhas << l->Descricao() + QLatin1Char('/') + l->Unidade();
  EXPECT_EQ(lLinhas, lEsperado);
  EXPECT_EQ(lModelo.Descricao(), QStringLiteral("Ovo"));
  EXPECT_EQ(lModelo.Unidade(), QStringLiteral("un"));
  EXPECT_EQ(lReceita.IndexOfIngrediente(QStringLiteral("Gema")), 0);
  // The first "Ovo" moves from 0 to 1, which shows that the change to a line with shared texts
  // reached the name index.
  EXPECT_EQ(lReceita.IndexOfIngrediente(QStringLiteral("Ovo")), 1);
  lReceita.LstIngrediente()[2]->SetTextosDe(*lReceita.LstIngrediente()[0]);
  EXPECT_EQ(lReceita.IndexOfIngrediente(QStringLiteral("Ovo")), 1);
  EXPECT_EQ(lReceita.LstIngrediente()[2]->Descricao(), QStringLiteral("Gema"));
  // isNull is stricter than isEmpty: a line that was never given texts must return null ones, not
  // just texts of length zero.
  const TIngrediente lVazia;
  EXPECT_TRUE(lVazia.Descricao().isNull());
  EXPECT_TRUE(lVazia.Unidade().isNull());
}

// Code that knows only the generic list (a loader, a helper) fills and empties the catalogue's lists
// through it: the lookups must see every change all the same.
TEST(CatalogueLookupsThroughTheGenericList, AppendingAndClearingKeepTheIndexes) {
  TReceitaMain lMain;
  AddReceita(lMain, 10, QStringLiteral("Bolo"));
  // Looking up before the append matters: an index that exists by now has to take in the recipe
  // added through the generic reference.
  EXPECT_EQ(lMain.IndexOfReceitaByTit(QStringLiteral("Bolo")), 0);
  // The static type here is the generic list, so the Add and Clear calls below go through its
  // interface and not through that of TReceitaList.
  TObjectList<TReceita>& lRecipes = lMain.ListReceitas();
  auto lReceita = std::make_unique<TReceita>();
  lReceita->SetID(20);
  lReceita->SetTitulo(QStringLiteral("Pudim"));
  TReceita* lPudim = lRecipes.Add(std::move(lReceita));
  EXPECT_EQ(lMain.IndexOfReceitaByTit(QStringLiteral("Pudim")), 1);
  EXPECT_EQ(lMain.IndexOfReceita(20), 1);

  TObjectList<TIngrediente>& lLines = lPudim->LstIngrediente();
  // A miss comes first, so that a "not found" answer kept from before the append would fail the
  // next lookup.
  EXPECT_EQ(lPudim->IndexOfIngrediente(QStringLiteral("Leite")), -1);
  auto lLinha = std::make_unique<TIngrediente>();
  lLinha->SetDescricao(QStringLiteral("Leite"));
  lLines.Add(std::move(lLinha));
  EXPECT_EQ(lPudim->IndexOfIngrediente(QStringLiteral("Leite")), 0);
  lLines.Clear();
  EXPECT_EQ(lPudim->IndexOfIngrediente(QStringLiteral("Leite")), -1);

  // This destroys the recipe behind lPudim together with its lines, so neither lPudim nor lLines
  // may be used from here on.
  lRecipes.Clear();
  EXPECT_EQ(lMain.IndexOfReceitaByTit(QStringLiteral("Bolo")), -1);
  EXPECT_EQ(lMain.IndexOfReceita(10), -1);
}

// A null title is not found in an empty list and gives -1. The sheet of a missing title is
// compared with ==, which treats null and empty texts as equal, so this test does not tell them
// apart.
TEST(CatalogueEmpty, EveryLookupGivesMinusOneAndTheSheetIsEmpty) {
  TReceitaMain lMain;
  EXPECT_EQ(lMain.ListReceitas().Count(), 0);
  EXPECT_EQ(lMain.IndexOfReceita(0), -1);
  EXPECT_EQ(lMain.IndexOfReceitaByTit(QString()), -1);
  EXPECT_EQ(lMain.ShowReceita(QString()), QString());
  // Clearing a catalogue that is already empty is allowed and leaves it empty.
  lMain.Clear();
  EXPECT_EQ(lMain.ListReceitas().Count(), 0);
  TReceita lReceita;
  // These are the values of a recipe nobody has filled in: zeros, empty texts, no lines and an
  // invalid date rather than the current one.
  EXPECT_EQ(lReceita.ID(), 0);
  EXPECT_EQ(lReceita.Rendimeneto(), 0);
  EXPECT_TRUE(lReceita.Titulo().isEmpty());
  EXPECT_FALSE(lReceita.DtCadastro().isValid());
  EXPECT_EQ(lReceita.LstIngrediente().Count(), 0);
  EXPECT_EQ(lReceita.IndexOfIngrediente(QString()), -1);
  const TIngrediente lLinha;
  EXPECT_EQ(lLinha.Quantidade(), 0.0);
  EXPECT_EQ(lLinha.ID(), 0);
  EXPECT_TRUE(lLinha.Descricao().isEmpty());
  EXPECT_TRUE(lLinha.Unidade().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Positions outside the list

void ExpectListError(const std::function<void()>& aAccess, const char* aText) {
  // The whole message is compared, position included. An access that raises nothing is reported by
  // ADD_FAILURE, and an exception of an unrelated type leaves this function and fails the test
  // that called it.
  try {
    aAccess();
    ADD_FAILURE() << "no error for " << aText;
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), aText);
  }
}

// An unknown title is reported as an access to position -1, the value the title lookup gives for a
// miss. Callers that are unsure of a title should ask IndexOfReceitaByTit first or catch the
// error. The second attempt shows that a title differing in letter case counts as unknown.
TEST(CatalogueErrors, GetIDReceitaOfAnUnknownTitleFailsAtPositionMinusOne) {
  TReceitaMain lMain;
  ExpectListError([&] { lMain.GetIDReceita(QStringLiteral("Bolo")); }, "List index out of bounds (-1)");
  AddReceita(lMain, 1, QStringLiteral("Bolo"));
  ExpectListError([&] { lMain.GetIDReceita(QStringLiteral("bolo")); }, "List index out of bounds (-1)");
  EXPECT_EQ(lMain.GetIDReceita(QStringLiteral("Bolo")), 1);
}

// Both lists hold one entry, so position 1 is the first one past the end. Items and the []
// operator are each tried, since callers use either, and negative positions raise the same error.
TEST(CatalogueErrors, EveryPositionOutsideTheListRaisesTheSameError) {
  TReceitaMain lMain;
  TReceita* lReceita = AddReceita(lMain, 1, QStringLiteral("Bolo"));
  AddLinha(*lReceita, 1, QStringLiteral("un"), QStringLiteral("Ovo"));
  ExpectListError([&] { lMain.ListReceitas().Items(1); }, "List index out of bounds (1)");
  ExpectListError([&] { lMain.ListReceitas()[-2]; }, "List index out of bounds (-2)");
  ExpectListError([&] { lReceita->LstIngrediente().Items(1); }, "List index out of bounds (1)");
  ExpectListError([&] { lReceita->LstIngrediente()[-1]; }, "List index out of bounds (-1)");
  // Written out instead of using the helper because it checks two other things: that a handler for
  // std::out_of_range catches the error, and that the position can be read as a number.
  try {
    lMain.ListReceitas().Items(7);
    ADD_FAILURE() << "no error at 7";
  } catch (const std::out_of_range& e) {  // callers that catch the standard family see it too
    // The cast down relies on the list raising an EListError here, as the cases above have it do.
    EXPECT_EQ(static_cast<const EListError&>(e).Index(), 7);
  }
}

// ---------------------------------------------------------------------------------------------
// Ownership

TEST(CatalogueOwnership, ClearDestroysEveryRecipeWithItsLinesAndTheCatalogueStaysInUse) {
  // These two texts act as probes. A QString shares its data with its copies, so isDetached is
  // false while a recipe or line still holds one and true once this variable is the last holder.
  const QString lTitulo = Marker("Bolo");
  const QString lNome = Marker("Ovo");
  TReceitaMain lMain;
  for (int i = 1; i <= 3; ++i) AddLinha(*AddReceita(lMain, i, lTitulo), i, QStringLiteral("un"), lNome);
  // The sharing is asserted first. If the setters made separate copies, the texts would be
  // detached all along and the checks after Clear would prove nothing.
  ASSERT_FALSE(lTitulo.isDetached());
  ASSERT_FALSE(lNome.isDetached());

  lMain.Clear();
  EXPECT_EQ(lMain.ListReceitas().Count(), 0);
  EXPECT_TRUE(lTitulo.isDetached()) << "a recipe or an index entry outlived Clear";
  EXPECT_TRUE(lNome.isDetached()) << "an ingredient line outlived Clear";
  // The lookups after Clear must not answer from entries of the destroyed recipes.
  EXPECT_EQ(lMain.IndexOfReceitaByTit(lTitulo), -1);
  EXPECT_EQ(lMain.IndexOfReceita(1), -1);

  // The cleared catalogue takes new recipes, and their positions start at 0 again.
  AddReceita(lMain, 9, QStringLiteral("Pão"));
  EXPECT_EQ(lMain.IndexOfReceita(9), 0);
  EXPECT_EQ(lMain.IndexOfReceitaByTit(QStringLiteral("Pão")), 0);
}

TEST(CatalogueOwnership, DestroyingTheCatalogueOrARecipeReleasesEverythingItOwns) {
  // The probes are declared outside the inner blocks so that they outlive the objects under test
  // and can be examined after destruction.
  const QString lTitulo = Marker("Bolo");
  const QString lNome = Marker("Ovo");
  const QString lUnidade = Marker("xicara");
  {
    // Leaving this block destroys the catalogue, which must take its recipe and both lines with
    // it. The unit text is shared by the two lines, so it is detached only if both are gone.
    TReceitaMain lMain;
    TReceita* lReceita = AddReceita(lMain, 1, lTitulo);
    AddLinha(*lReceita, 1, lUnidade, lNome);
    AddLinha(*lReceita, 2, lUnidade, QStringLiteral("Leite"));
    ASSERT_FALSE(lNome.isDetached());
  }
  EXPECT_TRUE(lTitulo.isDetached());
  EXPECT_TRUE(lNome.isDetached());
  EXPECT_TRUE(lUnidade.isDetached());
  {
    // The same holds for a recipe that stands outside a catalogue: its own destructor has to
    // release its lines.
    TReceita lReceita;
    AddLinha(lReceita, 1, lUnidade, lNome);
    ASSERT_FALSE(lUnidade.isDetached());
  }
  EXPECT_TRUE(lNome.isDetached());
  EXPECT_TRUE(lUnidade.isDetached());
}

// The identifiers are deliberately out of order: 5, 3, 9, 1 must come back as appended, by
// iteration and by position alike, so Add does not sort.
TEST(CatalogueOwnership, ListsKeepTheOrderOfAppending) {
  TReceitaMain lMain;
  for (int lID : {5, 3, 9, 1}) AddReceita(lMain, lID, QString::number(lID));
  QList<int> lOrder;
  for (const auto& r : lMain.ListReceitas()) lOrder << r->ID();
  EXPECT_EQ(lOrder, (QList<int>{5, 3, 9, 1}));
  for (int i = 0; i < lMain.ListReceitas().Count(); ++i) EXPECT_EQ(lMain.ListReceitas()[i]->ID(), lOrder[i]);
}

// A list in ascending identifier, brought up to date: the recipes named leave, the new ones go
// before the first recipe of a greater identifier, the others keep their order and their objects,
// and every lookup follows.
TEST(CatalogueReplacement, NamedRecipesLeaveAndNewOnesGoInByIdentifier) {
  // Fora names the identifiers that leave, Novas those of the recipes handed in, and Depois the
  // whole list expected afterwards. An identifier in both Fora and Novas stands for a recipe that
  // is rewritten.
  struct TCaso {
    const char* Nome;
    QList<int> Fora;
    QList<int> Novas;
    QList<int> Depois;
  };
  // The starting list is ascending because the place of a new recipe is found by comparing
  // identifiers. With 20 and 30 leaving and 25 coming in, 25 goes before 40 and the result is 10,
  // 25, 40.
  const QList<int> kAntes = {10, 20, 30, 40};
  const TCaso kCasos[] = {
      {"nothing changes", {}, {}, {10, 20, 30, 40}},
      {"the first and the last leave", {10, 40}, {}, {20, 30}},
      {"every recipe leaves", {10, 20, 30, 40}, {}, {}},
      {"an identifier the list lacks", {25}, {}, {10, 20, 30, 40}},
      {"new ones before, between and after", {}, {5, 25, 26, 50}, {5, 10, 20, 25, 26, 30, 40, 50}},
      {"one rewritten in place", {20}, {20}, {10, 20, 30, 40}},
      {"the first and the last rewritten, one added beside each", {10, 40}, {10, 11, 40, 41}, {10, 11, 20, 30, 40, 41}},
      {"a run that leaves, a new one in its gap", {20, 30}, {25}, {10, 25, 40}},
  };
  for (const TCaso& lCaso : kCasos) {
    SCOPED_TRACE(lCaso.Nome);
    TReceitaMain lMain;
    // The addresses of the original objects are kept to show later that staying recipes were not
    // replaced by copies. Those of recipes that left are not looked up again.
    QHash<int, TReceita*> lAntigas;
    for (int lID : kAntes) lAntigas.insert(lID, AddReceita(lMain, lID, QStringLiteral("Antiga %1").arg(lID)));
    std::vector<std::unique_ptr<TReceita>> lNovas;
    // The new recipes are handed over in ascending identifier, as the cases list them. Their
    // "Nova" titles set a rewritten recipe apart from the old one of the same identifier.
    for (int lID : lCaso.Novas) {
      lNovas.push_back(std::make_unique<TReceita>());
      lNovas.back()->SetID(lID);
      lNovas.back()->SetTitulo(QStringLiteral("Nova %1").arg(lID));
    }
    TReceitaList& lLista = lMain.ListReceitas();
    ASSERT_EQ(lLista.IndexOfID(30), 2);  // the index is built before the change
    const quint64 lVersao = lLista.Versao();
    // Ownership of the new recipes passes to the list with the move, so lNovas is not used after
    // this.
    lLista.Substitui(QSet<int>(lCaso.Fora.begin(), lCaso.Fora.end()), std::move(lNovas));
    // The version moves on even for the case that removes and adds nothing, so a changed version
    // does not prove that the content differs.
    EXPECT_NE(lLista.Versao(), lVersao);
    QList<int> lIDs;
    for (int i = 0; i < lLista.Count(); ++i) {
      const TReceita* r = lLista.Items(i);
      lIDs << r->ID();
      // An identifier handed in is expected to be the new recipe even when the old one carried the
      // same number: 20 rewritten must read "Nova 20".
      const bool lNova = lCaso.Novas.contains(r->ID());
      EXPECT_EQ(r->Titulo(), QStringLiteral("%1 %2").arg(lNova ? "Nova" : "Antiga").arg(r->ID()));
      if (!lNova) {
        // Equal pointers mean the very same object, so pointers held to recipes that stay remain
        // valid across the replacement.
        EXPECT_EQ(r, lAntigas.value(r->ID()));
      }
      // After the replacement each identifier and title occurs once, so both lookups must give
      // exactly the position being visited. An index left at the old positions would fail here,
      // for example 40 moving from 3 to 2 when 20 and 30 leave and 25 comes in.
      EXPECT_EQ(lLista.IndexOfID(r->ID()), i);
      EXPECT_EQ(lLista.IndexOfTitulo(r->Titulo()), i);
    }
    EXPECT_EQ(lIDs, lCaso.Depois);
    // Identifier 30 was looked up before the change, so it is the entry most likely to linger. It
    // leaves in two of the cases and must then be missing from the index.
    if (!lCaso.Depois.contains(30)) {
      EXPECT_EQ(lLista.IndexOfID(30), -1);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The sheet

QString Lines(std::initializer_list<QString> aLines) {
  // The break follows each line, the last included, because the sheet itself ends with one. An
  // empty text in the list therefore stands for an empty line.
  QString s;
  for (const QString& l : aLines) s += l + QStringLiteral("\r\n");
  return s;
}

// The sample covers what the sheet has to format: a time of day that is not shown, whole and
// fractional quantities, accented letters, and a preparation with a line break of its own.
TReceita* AddBoloDeFuba(TReceitaMain& aMain) {
  TReceita* r = AddReceita(aMain, 1, QStringLiteral("Bolo de fubá"));
  r->SetDtCadastro(QDateTime(QDate(2011, 3, 7), QTime(15, 42, 7)));
  r->SetResponsavel(QStringLiteral("Diz Vevar"));
  r->SetRendimeneto(12);
  r->SetCategoria(QStringLiteral("Dôces"));
  AddLinha(*r, 2, QStringLiteral("xícara"), QStringLiteral("Fubá"));
  AddLinha(*r, 3, QStringLiteral("un"), QStringLiteral("Ovo"));
  AddLinha(*r, 0.5, QStringLiteral("l"), QStringLiteral("Leite"));
  r->SetPreparo(QStringLiteral("Misture tudo.\r\nAsse por 40 minutos."));
  r->SetObs(QStringLiteral("Sirva morno."));
  return r;
}

// The preparation and the notes come back as they were given, a null text null and an empty one
// empty, whatever their characters, through the texts and through their UTF-8.
TEST(RecipeTexts, ComeBackAsGivenNullAndEmptyApart) {
  // The last text is a single zero character. It has length one, so it is neither null nor empty,
  // and storage that stopped at a zero would lose it.
  const QString lCasos[] = {QString(),
                            QStringLiteral(""),
                            QStringLiteral("Asse."),
                            QStringLiteral("Misture o açúcar.\r\nAsse 40 minutos."),
                            QStringLiteral("Борщ 寿司 🍲"),
                            QString(QChar(0))};
  for (const QString& lTexto : lCasos) {
    TReceita r;
    r.SetPreparo(lTexto);
    r.SetObs(lTexto);
    for (const QString& lVolta : {r.Preparo(), r.Obs()}) {
      EXPECT_EQ(lVolta, lTexto);
      // QString's == takes a null and an empty text as equal, so the comparison above cannot tell
      // them apart and isNull has to be checked separately.
      EXPECT_EQ(lVolta.isNull(), lTexto.isNull()) << lTexto.toStdString();
    }
    EXPECT_EQ(r.PreparoUtf8(), lTexto.toUtf8());
    // The same distinction has to survive in the bytes, since QByteArray's == also treats null and
    // empty as equal.
    EXPECT_EQ(r.PreparoUtf8().isNull(), lTexto.isNull());
    TReceita lOutra;
    // The notes go from one recipe to the other as bytes, without a QString in between, so a
    // difference between null and empty must be carried by the bytes themselves.
    lOutra.SetObsUtf8(r.ObsUtf8());
    EXPECT_EQ(lOutra.Obs(), lTexto);
    EXPECT_EQ(lOutra.Obs().isNull(), lTexto.isNull());
  }
}

// The order is title, date, person, yield, category, an empty line, the ingredient lines,
// preparation and notes. A quantity of 0.5 becomes "0,50". The comma and the slashes follow the
// default locale, so this expected text holds for one that uses them.
TEST(RecipeSheet, WorkedExampleComesOutCharacterForCharacter) {
  TReceitaMain lMain;
  AddBoloDeFuba(lMain);
  const QString lExpected = QStringLiteral(
      "Bolo de fubá\r\n07/03/2011\r\nDiz Vevar\r\n12\r\nDôces\r\n\r\n2,00 xícara - Fubá\r\n3,00 un - Ovo\r\n"
      "0,50 l - Leite\r\nMisture tudo.\r\nAsse por 40 minutos.\r\nSirva morno.\r\n");
  EXPECT_EQ(lMain.ShowReceita(QStringLiteral("Bolo de fubá")), lExpected);
}

// Each case starts from the same complete recipe and its Arrange changes just the part it is
// about, so the rest of the expected sheet stays constant.
TEST(RecipeSheet, EdgeCases) {
  const QDateTime lDia(QDate(2024, 12, 25), QTime(0, 0));
  const struct {
    const char* Name;
    std::function<void(TReceita&)> Arrange;
    QString Expected;
  } lCases[] = {
      {"no lines: the empty line is followed by the preparation", [](TReceita&) {},
       Lines({"Pão", "25/12/2024", "Ana", "4", "Salgados", "", "Sove.", "Quente."})},
      {"empty unit: two blanks before the dash", [](TReceita& r) { AddLinha(r, 1, QString(), QStringLiteral("Sal")); },
       Lines({"Pão", "25/12/2024", "Ana", "4", "Salgados", "", "1,00  - Sal", "Sove.", "Quente."})},
      {"no grouping, always two decimals, rounded",
       [](TReceita& r) {
         // The quantities cover the number format: 1234.5 is padded to "1234,50" without a
         // thousands separator, 0 still gets its decimals, and 1234567.126 is rounded up to
         // "1234567,13".
         AddLinha(r, 1234.5, QStringLiteral("g"), QStringLiteral("Farinha"));
         AddLinha(r, 0, QStringLiteral("g"), QStringLiteral("Fermento"));
         AddLinha(r, 1234567.126, QStringLiteral("g"), QStringLiteral("Água"));
       },
       Lines({"Pão", "25/12/2024", "Ana", "4", "Salgados", "", "1234,50 g - Farinha", "0,00 g - Fermento",
              "1234567,13 g - Água", "Sove.", "Quente."})},
      {"empty preparation and notes end the sheet with two empty lines",
       [](TReceita& r) {
         // Preparation and notes keep their line breaks when empty. Together with the empty line
         // after the category, the sheet then ends in three empty lines, two of them from these
         // texts.
         r.SetPreparo(QString());
         r.SetObs(QString());
       },
       Lines({"Pão", "25/12/2024", "Ana", "4", "Salgados", "", "", ""})},
      {"negative yield and empty texts",
       [](TReceita& r) {
         // The yield is printed as it is, sign included, and the empty person and category still
         // take up a line each, so the later lines keep their places.
         r.SetRendimeneto(-3);
         r.SetResponsavel(QString());
         r.SetCategoria(QString());
       },
       Lines({"Pão", "25/12/2024", "", "-3", "", "", "Sove.", "Quente."})},
  };
  for (const auto& c : lCases) {
    TReceitaMain lMain;
    TReceita* r = AddReceita(lMain, 1, QStringLiteral("Pão"));
    r->SetDtCadastro(lDia);
    r->SetResponsavel(QStringLiteral("Ana"));
    r->SetRendimeneto(4);
    r->SetCategoria(QStringLiteral("Salgados"));
    r->SetPreparo(QStringLiteral("Sove."));
    r->SetObs(QStringLiteral("Quente."));
    // Arrange runs after the defaults are set, so that what it sets replaces them.
    c.Arrange(*r);
    EXPECT_EQ(lMain.ShowReceita(QStringLiteral("Pão")), c.Expected) << c.Name;
  }
}

// A missing title gives an empty text here, unlike GetIDReceita, which raises an error. "Dôces" is
// the sample's category and no recipe's title, so it gives an empty text as well.
TEST(RecipeSheet, UnknownTitleGivesTheEmptyTextAndADuplicateShowsTheFirst) {
  TReceitaMain lMain;
  AddBoloDeFuba(lMain);
  TReceita* lSegundo = AddReceita(lMain, 2, QStringLiteral("Bolo de fubá"));
  // The two recipes share the title, so the person's name is what shows which of them was printed.
  lSegundo->SetResponsavel(QStringLiteral("Outra pessoa"));
  EXPECT_EQ(lMain.ShowReceita(QStringLiteral("Bolo de fuba")), QString());
  EXPECT_EQ(lMain.ShowReceita(QStringLiteral("Dôces")), QString()) << "a category node shows nothing";
  EXPECT_TRUE(lMain.ShowReceita(QStringLiteral("Bolo de fubá")).contains(QStringLiteral("\r\nDiz Vevar\r\n")));
}

TEST(RecipeSheet, SeparatorsComeFromTheRegionalSettings) {
  // A default-constructed QLocale takes the current default, which is kept here to be put back at
  // the end.
  const QLocale lBefore;
  TReceitaMain lMain;
  AddBoloDeFuba(lMain);
  const struct {
    QLocale Locale;
    QString Date;
    QString Line;
  } lCases[] = {
      {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("07.03.2011"), QStringLiteral("0,50 l - Leite")},
      {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("07/03/2011"),
       QStringLiteral("0.50 l - Leite")},
  };
  for (const auto& c : lCases) {
    // The default is changed after the catalogue was filled, and the same catalogue serves both
    // cases, so the sheet has to use the locale in force when it is asked for.
    QLocale::setDefault(c.Locale);
    const QStringList lLines = lMain.ShowReceita(QStringLiteral("Bolo de fubá")).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lLines.value(1), c.Date) << qPrintable(c.Locale.name());
    EXPECT_EQ(lLines.value(8), c.Line) << qPrintable(c.Locale.name());
  }
  // The default locale is shared by the whole process, so leaving it changed would alter the
  // sheets of tests that run later. The checks above do not stop the test when they fail, so this
  // line is still reached.
  QLocale::setDefault(lBefore);
}

// ShowReceita goes by title and so reaches just the first of two recipes with the same one.
// FichaReceita takes the recipe itself and can print the second, recognised here by its notes on
// the last line.
TEST(RecipeSheet, OneRecipesOwnSheetIsTheSheetOfItsTitleWhenItIsTheFirst) {
  TReceitaMain lMain;
  TReceita* lPrimeiro = AddReceita(lMain, 1, QStringLiteral("Bolo"));
  lPrimeiro->SetObs(QStringLiteral("primeiro"));
  TReceita* lSegundo = AddReceita(lMain, 2, QStringLiteral("Bolo"));
  lSegundo->SetObs(QStringLiteral("segundo"));
  EXPECT_EQ(FichaReceita(*lPrimeiro), lMain.ShowReceita(QStringLiteral("Bolo")));
  EXPECT_TRUE(FichaReceita(*lSegundo).endsWith(QStringLiteral("\r\nsegundo\r\n")));
  EXPECT_NE(FichaReceita(*lSegundo), FichaReceita(*lPrimeiro));
}

}  // namespace
