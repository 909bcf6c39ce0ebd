// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of a recipe for its servings and the summed shopping list: exact hundredths.
#include "catalogue/CustoReceita.h"

#include "SmallBooks.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Currency text puts a no-break space between "R$" and the amount. With an ordinary space the
// expected strings would look the same in print and still compare unequal.
const QString kNbsp = QString(QChar(0x00A0));
QString Reais(const char* aValor) { return QStringLiteral("R$") + kNbsp + QString::fromLatin1(aValor); }

// Fubá R$ 1,25 a cup, Ovo R$ 0,75 each, Leite R$ 4,99 a litre, Polvilho R$ 0,02 a gram.
const TPrecos kPrecos{{kFuba, 125}, {kOvo, 75}, {kLeite, 499}, {kPolvilho, 2}};

// Ties move away from zero on both sides: 5/2 gives 3 and -5/2 gives -3. 2495/1000 is 2,495, below
// the tie, and gives 2.
TEST(Arredondamento, HalfGoesAwayFromZero) {
  const struct {
    qint64 Num, Den, Esperado;
  } lCasos[] = {{5, 2, 3}, {-5, 2, -3}, {7, 2, 4}, {-7, 2, -4},     {4, 2, 2},        {1, 3, 0},
                {2, 3, 1}, {-2, 3, -1}, {0, 7, 0}, {2495, 1000, 2}, {24950, 10000, 2}};
  for (const auto& c : lCasos) EXPECT_EQ(DivideArredondando(c.Num, c.Den), c.Esperado) << c.Num << "/" << c.Den;
  EXPECT_EQ(EmCentesimos(0.15), 15);
  EXPECT_EQ(EmCentesimos(2.675), 268);  // the double is 2.67499..., the stored value 2.675
  EXPECT_EQ(EmCentesimos(-0.5), -50);
}

// Amounts are whole hundredths, so 123450 is 1.234,50. Money has a thousands separator and
// quantities have none. TextoDinheiro writes zero as an amount, while TextoPreco reads it as "sem
// preço".
TEST(TextoDeDinheiro, FollowsTheRegionalSettings) {
  const QLocale lBr(QLocale::Portuguese, QLocale::Brazil);
  const struct {
    TCentesimos Valor;
    QString Br;
  } lCasos[] = {{123450, Reais("1.234,50")},
                {0, Reais("0,00")},
                {5, Reais("0,05")},
                {100000000, Reais("1.000.000,00")},
                {-250, Reais("-2,50")}};
  for (const auto& c : lCasos) EXPECT_EQ(TextoDinheiro(c.Valor, lBr), c.Br) << c.Valor;
  EXPECT_EQ(TextoDinheiro(123450, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("$1,234.50"));
  EXPECT_EQ(TextoQuantidade(123450, lBr), QStringLiteral("1234,50"));
  EXPECT_EQ(TextoPreco(0, lBr), QStringLiteral("sem preço"));
  EXPECT_EQ(TextoPreco(499, lBr), Reais("4,99"));
}

// The Linhas helper and the tables below also leave the locale out, so they depend on this default
// as well.
TEST(TextoDeDinheiro, DefaultsToTheUsersSettings) {
  EXPECT_EQ(TextoDinheiro(123450), Reais("1.234,50"));  // the tests run under pt_BR
}

// Each row as the dialog shows it: quantity, cost (or "sem preço").
QStringList Linhas(const std::vector<TLinhaCusto>& aLinhas) {
  QStringList l;
  // A line without a price goes through TextoPreco(0), which gives "sem preço"; formatting its
  // cost as money would not show that wording.
  for (const auto& r : aLinhas)
    l << r.Descricao + QLatin1Char(' ') + TextoQuantidade(r.Quantidade) + QLatin1Char(' ') + r.Unidade +
             QLatin1Char(' ') + (r.SemPreco() ? TextoPreco(0) : TextoDinheiro(r.Custo));
  return l;
}

// The factor is servings over yield, so 18 servings of a yield of 12 multiply each line by 1,5.
// The cost comes from the unrounded quantity: 9999 servings need 416,625 l of milk, shown as
// 416,63, and 416,625 x 4,99 = 2078,95875 is rounded once to 2.078,96.
TEST(CustoDaReceita, ScalesEveryLineAndRoundsEachOnceFromTheExactQuantity) {
  TReceitaMain lLivro;
  const TReceita* lBolo = AddBoloDeFuba(lLivro);
  const struct {
    int Porcoes;
    QStringList Linhas;
    const char* Total;
    const char* PorPorcao;
  } lCasos[] = {
      // The worked example at its own yield: 0,5 l at 4,99 is 2,495, half a cent up.
      {12,
       {"Fubá 2,00 xícara " + Reais("2,50"), "Ovo 3,00 un " + Reais("2,25"), "Leite 0,50 l " + Reais("2,50")},
       "7,25",
       "0,60"},
      // One and a half times: 4,5 eggs at 0,75 is 3,375.
      {18,
       {"Fubá 3,00 xícara " + Reais("3,75"), "Ovo 4,50 un " + Reais("3,38"), "Leite 0,75 l " + Reais("3,74")},
       "10,87",
       "0,60"},
      // Five twelfths: the milk is 0,2083 l, shown 0,21, and costs 1,0396 (not 0,21 x 4,99 = 1,0479).
      {5,
       {"Fubá 0,83 xícara " + Reais("1,04"), "Ovo 1,25 un " + Reais("0,94"), "Leite 0,21 l " + Reais("1,04")},
       "3,02",
       "0,60"},
      {1,
       {"Fubá 0,17 xícara " + Reais("0,21"), "Ovo 0,25 un " + Reais("0,19"), "Leite 0,04 l " + Reais("0,21")},
       "0,61",
       "0,61"},
      {9999,
       {"Fubá 1666,50 xícara " + Reais("2.083,13"), "Ovo 2499,75 un " + Reais("1.874,81"),
        "Leite 416,63 l " + Reais("2.078,96")},
       "6.036,90",
       "0,60"},
  };
  for (const auto& c : lCasos) {
    const TCustoReceita lCusto(*lBolo, kPrecos, c.Porcoes);
    EXPECT_EQ(Linhas(lCusto.Linhas()), c.Linhas) << c.Porcoes;
    EXPECT_EQ(TextoDinheiro(lCusto.Total()), Reais(c.Total)) << c.Porcoes;
    // The cost per serving divides the rounded total: 6.036,90 over 9999 is 0,6037 and shows 0,60.
    EXPECT_EQ(lCusto.TextoPorPorcao(), Reais(c.PorPorcao)) << c.Porcoes;
    // The total is the sum of the rounded lines, so the column adds up as shown. For one serving
    // 0,21 + 0,19 + 0,21 is 0,61, whereas the unrounded costs add up to about 0,604.
    TCentesimos lSoma = 0;
    for (const auto& l : lCusto.Linhas()) lSoma += l.Custo;
    EXPECT_EQ(lCusto.Total(), lSoma) << c.Porcoes;
    EXPECT_EQ(lCusto.SemPreco(), 0);
  }
}

TEST(CustoDaReceita, AZeroPriceIsShownAndLeftOutOfTheTotal) {
  TReceitaMain lLivro;
  // A copy, because the shared table is constant and other tests need its prices.
  TPrecos lPrecos = kPrecos;
  lPrecos[kOvo] = 0;
  lPrecos.remove(kLeite);  // an ingredient the register no longer prices
  const TCustoReceita lCusto(*AddBoloDeFuba(lLivro), lPrecos, 12);
  EXPECT_EQ(Linhas(lCusto.Linhas()),
            (QStringList{"Fubá 2,00 xícara " + Reais("2,50"), "Ovo 3,00 un sem preço", "Leite 0,50 l sem preço"}));
  // Only the fubá counts: 2 cups at 125 make 250. A price of zero and an ingredient absent from
  // the table are treated alike, and both enter the count of two below.
  EXPECT_EQ(lCusto.Total(), 250);
  EXPECT_EQ(lCusto.SemPreco(), 2);
  EXPECT_EQ(TextoForaDoTotal(lCusto.SemPreco()), QStringLiteral("O total não inclui 2 ingredientes sem preço."));
  EXPECT_EQ(TextoForaDoTotal(1), QStringLiteral("O total não inclui 1 ingrediente sem preço."));
  EXPECT_EQ(TextoForaDoTotal(0), QString());
}

// Without a yield there is no factor to scale by, so the quantities stand as written for any of
// these servings: 250 + 225 + 250 = 725. The cost per serving is an empty optional, shown as a
// dash.
TEST(CustoDaReceita, AZeroYieldHasNoCostPerServingAndIsNotScaled) {
  TReceitaMain lLivro;
  TReceita* lBolo = AddBoloDeFuba(lLivro);
  lBolo->SetRendimeneto(0);
  for (const int lPorcoes : {1, 12, 24}) {
    const TCustoReceita lCusto(*lBolo, kPrecos, lPorcoes);
    EXPECT_EQ(lCusto.Total(), 725) << lPorcoes;
    EXPECT_FALSE(lCusto.PorPorcao().has_value()) << lPorcoes;
    EXPECT_EQ(lCusto.TextoPorPorcao(), QStringLiteral("—")) << lPorcoes;
  }
}

// The yield of 4 is valid, so the cost per serving is a real zero, shown as 0,00 and not as the
// dash of a recipe without yield.
TEST(CustoDaReceita, ARecipeWithoutLinesCostsNothing) {
  TReceitaMain lLivro;
  const TCustoReceita lCusto(*AddReceitaDeTeste(lLivro, QStringLiteral("Água"), QStringLiteral("Bebidas"), 4, {}),
                             kPrecos, 4);
  EXPECT_TRUE(lCusto.Linhas().empty());
  EXPECT_EQ(lCusto.TextoPorPorcao(), Reais("0,00"));
}

// Each choice is scaled by its own recipe's yield, then equal ingredients are added, and only then
// is the cost rounded. Lines come out by name, not by identifier: Leite (3) stands before Ovo (2).
TEST(ListaDeCompras, SumsByIngredientAndScalesEachRecipeBeforeSumming) {
  // The book holds the recipes and the choices carry plain pointers to them, so it has to outlive
  // the lists built below.
  TReceitaMain lLivro;
  const TReceita* lBolo = AddBoloDeFuba(lLivro);
  const TReceita* lPao = AddPaoDeQueijo(lLivro);
  const struct {
    std::vector<TEscolhaCompra> Escolhas;
    QStringList Linhas;
    // In hundredths, the sum of the rounded lines: 250 + 374 + 375 + 1000 = 1999 in the first
    // case.
    TCentesimos Total;
  } lCasos[] = {
      // Both at their yield: 5 eggs, and 0,75 l of milk costs 3,7425, not 2,50 + 1,25.
      {{{lBolo, 12}, {lPao, 6}},
       {"Fubá 2,00 xícara " + Reais("2,50"), "Leite 0,75 l " + Reais("3,74"), "Ovo 5,00 un " + Reais("3,75"),
        "Polvilho 500,00 g " + Reais("10,00")},
       1999},
      // Twice the cake and half the bread: 1,125 l of milk, shown 1,13, costs 5,61375.
      {{{lBolo, 24}, {lPao, 3}},
       {"Fubá 4,00 xícara " + Reais("5,00"), "Leite 1,13 l " + Reais("5,61"), "Ovo 7,00 un " + Reais("5,25"),
        "Polvilho 250,00 g " + Reais("5,00")},
       2086},
      // The same recipe twice adds up like one at the summed servings.
      {{{lBolo, 6}, {lBolo, 6}},
       {"Fubá 2,00 xícara " + Reais("2,50"), "Leite 0,50 l " + Reais("2,50"), "Ovo 3,00 un " + Reais("2,25")},
       725},
      {{}, {}, 0},
  };
  for (const auto& c : lCasos) {
    const TListaCompras lLista(c.Escolhas, kPrecos);
    EXPECT_EQ(Linhas(lLista.Linhas()), c.Linhas);
    EXPECT_EQ(lLista.Total(), c.Total);
  }
}

// An ingredient without a price still has to be bought, so Polvilho keeps its line. It is left out
// of the total, 2,50 + 3,74 + 3,75 = 9,99, and the closing sentence counts it.
TEST(ListaDeCompras, PlainTextHasOneLineAnIngredientAndTheTotal) {
  TReceitaMain lLivro;
  TPrecos lPrecos = kPrecos;
  lPrecos[kPolvilho] = 0;
  const TListaCompras lLista({{AddBoloDeFuba(lLivro), 12}, {AddPaoDeQueijo(lLivro), 6}}, lPrecos);
  EXPECT_EQ(lLista.Texto(), "2,00 xícara - Fubá - " + Reais("2,50") + "\n0,75 l - Leite - " + Reais("3,74") +
                                "\n5,00 un - Ovo - " + Reais("3,75") + "\n500,00 g - Polvilho - sem preço\nTotal: " +
                                Reais("9,99") + "\nO total não inclui 1 ingrediente sem preço.\n");
}

// A bare "s" must be refused: taking off the plural ending leaves nothing, and an empty unit is
// not a whole one.
TEST(UnidadesInteiras, AreKnownWhateverTheCaseAccentsPluralOrFullStop) {
  const struct {
    const char* Unidade;
    bool Inteira;
  } lCasos[] = {{"un", true},     {"UN", true},      {"un.", true},  {"dente", true}, {"dentes", true},
                {"maço", true},   {"Maços", true},   {"maco", true}, {"lata", true},  {"latas", true},
                {"pitada", true}, {"pitadas", true}, {" un ", true}, {"kg", false},   {"g", false},
                {"l", false},     {"xícara", false}, {"ml", false},  {"", false},     {"s", false}};
  for (const auto& c : lCasos) EXPECT_EQ(UnidadeInteira(QString::fromUtf8(c.Unidade)), c.Inteira) << c.Unidade;
  // Ties the published list to the predicate, so a unit cannot be listed without also being
  // recognised.
  for (const QString& u : UnidadesInteiras()) EXPECT_TRUE(UnidadeInteira(u)) << u.toStdString();
}

// 1,5 eggs are bought as 2 and 5,5 cloves of garlic as 6, but the list costs what the recipes use.
TEST(ListaDeCompras, AWholeUnitIsBoughtWholeAndCostedExactly) {
  TReceitaMain lLivro;
  // These continue after kPolvilho = 4, so they don't clash with kOvo and kFuba, which this recipe
  // also uses.
  enum : int { kAlho = 5, kSal = 6, kMilho = 7 };
  const TReceita* lFarofa = AddReceitaDeTeste(lLivro, QStringLiteral("Farofa"), QStringLiteral("Salgados"), 4,
                                              {{3, "un", "Ovo", kOvo},
                                               {11, "dentes", "Alho", kAlho},
                                               {1, "pitada", "Sal", kSal},
                                               {1, "lata", "Milho", kMilho},
                                               {0.3, "kg", "Fubá", kFuba}});
  const TPrecos lPrecos{{kOvo, 75}, {kAlho, 10}, {kSal, 0}, {kMilho, 399}, {kFuba, 125}};
  // Whole units go up to the next integer, not to the nearest: 1,25 tins become 2. The cost
  // ignores that step: 1,25 x 3,99 = 4,9875 gives 4,99, not the 7,98 of two tins. Fubá in kg is
  // not a whole unit and keeps its fraction.
  const struct {
    int Porcoes;
    QStringList Linhas;
    TCentesimos Total;
  } lCasos[] = {
      // 1,5 eggs (cost 1,125), 5,5 cloves (0,55), half a pinch, half a tin (1,995), 0,15 kg.
      {2,
       {"Alho 6,00 dentes " + Reais("0,55"), "Fubá 0,15 kg " + Reais("0,19"), "Milho 1,00 lata " + Reais("2,00"),
        "Ovo 2,00 un " + Reais("1,13"), "Sal 1,00 pitada sem preço"},
       387},
      // Exactly whole stays as it is.
      {4,
       {"Alho 11,00 dentes " + Reais("1,10"), "Fubá 0,30 kg " + Reais("0,38"), "Milho 1,00 lata " + Reais("3,99"),
        "Ovo 3,00 un " + Reais("2,25"), "Sal 1,00 pitada sem preço"},
       772},
      // 3,75 eggs, 13,75 cloves, 1,25 pinches and tins.
      {5,
       {"Alho 14,00 dentes " + Reais("1,38"), "Fubá 0,38 kg " + Reais("0,47"), "Milho 2,00 lata " + Reais("4,99"),
        "Ovo 4,00 un " + Reais("2,81"), "Sal 2,00 pitada sem preço"},
       965},
  };
  for (const auto& c : lCasos) {
    const TListaCompras lLista({{lFarofa, c.Porcoes}}, lPrecos);
    EXPECT_EQ(Linhas(lLista.Linhas()), c.Linhas) << c.Porcoes;
    EXPECT_EQ(lLista.Total(), c.Total) << c.Porcoes;
  }
  // The recipe's own cost is not a purchase: its quantities stay exact.
  EXPECT_EQ(TCustoReceita(*lFarofa, lPrecos, 2).Linhas()[0].Quantidade, 150);
}

// The recipes keep the order of the choices, each with its category in brackets. One serving takes
// the singular "porção", and Água, with yield and servings both 0, reads "receita inteira".
TEST(ListaDeCompras, SaysWhichRecipesAndServingsItIsFor) {
  TReceitaMain lLivro;
  TReceita* lBolo = AddBoloDeFuba(lLivro);
  TReceita* lPao = AddPaoDeQueijo(lLivro);
  TReceita* lAgua = AddReceitaDeTeste(lLivro, QStringLiteral("Água"), QStringLiteral("Bebidas"), 0, {});
  EXPECT_EQ(TListaCompras({{lBolo, 24}, {lPao, 1}, {lAgua, 0}}, kPrecos).TextoReceitas(),
            QStringLiteral("Receitas:\nBolo de fubá (Dôces): 24 porções\nPão de queijo (Salgados): 1 porção\n"
                           "Água (Bebidas): receita inteira\n"));
  // With no choices the heading still stands alone.
  EXPECT_EQ(TListaCompras({}, kPrecos).TextoReceitas(), QStringLiteral("Receitas:\n"));
}

}  // namespace
