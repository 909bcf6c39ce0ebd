// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/uReceita.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Money and quantities are counted in hundredths, as integers, so that a total is exactly the sum
// of the rows shown.
using TCentesimos = qint64;

// The ingredient register's current prices, by ingredient identifier.
using TPrecos = QHash<int, TCentesimos>;

// A value with two decimals (as the book stores quantities and prices) in hundredths.
TCentesimos EmCentesimos(double aValor);

// aNumerador / aDenominador rounded to a whole number, half away from zero; aDenominador > 0.
qint64 DivideArredondando(__int128 aNumerador, __int128 aDenominador);

// Money in the regional settings ("R$ 1.234,50" under pt_BR).
QString TextoDinheiro(TCentesimos aValor, const QLocale& aLocale = QLocale());
// A quantity as the recipe sheet writes it: two decimals, no grouping.
QString TextoQuantidade(TCentesimos aQuantidade, const QLocale& aLocale = QLocale());
// The price of a row, or "sem preço" when the register has none.
QString TextoPreco(TCentesimos aPreco, const QLocale& aLocale = QLocale());
// What the total leaves out: empty when every ingredient has a price.
QString TextoForaDoTotal(int aSemPreco);

// The units that are bought whole (un, dente, maço, lata, pitada...), as written in the register,
// in the singular; the one place that lists them.
const QStringList& UnidadesInteiras();
// Whether aUnidade is one of them, letter case, accents, a plural "s" and a closing full stop aside
// ("Maços", "un.").
bool UnidadeInteira(const QString& aUnidade);

// One row of a cost or a shopping list: the ingredient, its quantity and what it costs.
struct TLinhaCusto {
  int ID = 0;
  QString Descricao;
  QString Unidade;
  TCentesimos Quantidade = 0;  // as shown: rounded to hundredths of the unit (a shopping list's
                               // whole units up to the next whole one)
  TCentesimos Preco = 0;       // of one unit; 0 when the register has no price
  TCentesimos Custo = 0;       // rounded once from the exact quantity; 0 without a price
  bool SemPreco() const { return Preco == 0; }
};

// What one recipe costs for a number of servings. A recipe of yield 0 cannot be scaled: it is
// costed as stored, and has no cost per serving.
class TCustoReceita {
public:
  TCustoReceita(const TReceita& aReceita, const TPrecos& aPrecos, int aPorcoes);

  const std::vector<TLinhaCusto>& Linhas() const { return oLinhas; }
  TCentesimos Total() const { return oTotal; }
  int SemPreco() const { return oSemPreco; }
  // The total over the servings, rounded once; none for a recipe without a yield.
  std::optional<TCentesimos> PorPorcao() const { return oPorPorcao; }
  QString TextoPorPorcao(const QLocale& aLocale = QLocale()) const;

private:
  std::vector<TLinhaCusto> oLinhas;
  TCentesimos oTotal = 0;
  int oSemPreco = 0;
  std::optional<TCentesimos> oPorPorcao;
};

// A recipe chosen for shopping, with the servings to cook.
struct TEscolhaCompra {
  const TReceita* Receita;
  int Porcoes;
};

// The summed shopping list: one row per ingredient identifier, each recipe scaled to its
// servings before summing, rows in the order of the ingredients' names. A whole unit is bought
// whole: its quantity goes up to the next whole number, while its cost stays that of the exact sum.
class TListaCompras {
public:
  TListaCompras(const std::vector<TEscolhaCompra>& aEscolhas, const TPrecos& aPrecos);

  const std::vector<TLinhaCusto>& Linhas() const { return oLinhas; }
  TCentesimos Total() const { return oTotal; }
  int SemPreco() const { return oSemPreco; }
  // One line an ingredient ("2,50 kg - Farinha - R$ 12,50"), then the total.
  QString Texto(const QLocale& aLocale = QLocale()) const;
  // What the list is for: "Receitas:", then one line a recipe chosen, with its category and its
  // servings ("Bolo de fubá (Dôces): 24 porções"; a recipe without a yield "receita inteira").
  QString TextoReceitas() const;

private:
  std::vector<TEscolhaCompra> oEscolhas;
  std::vector<TLinhaCusto> oLinhas;
  TCentesimos oTotal = 0;
  int oSemPreco = 0;
};
