// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/CustoReceita.h"

#include "catalogue/BuscaReceitas.h"
#include "platform/Notation.h"

#include <QCollator>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

// Costs one recipe, or a shopping list summed over several, in integer hundredths of units and
// money. Each ingredient quantity becomes hundredths, is scaled by servings over yield and held as
// an exact fraction; Linha then rounds it once for the quantity shown and, separately, once for
// the cost. Totaliza adds those rounded costs, so a total matches its rows. The shopping list also
// merges ingredients by identifier, raises whole units and sorts before totalling. The text
// functions only format results already computed.
TCentesimos EmCentesimos(double aValor) { return std::llround(aValor * 100.0); }

qint64 DivideArredondando(__int128 aNumerador, __int128 aDenominador) {
  const bool lNegativo = aNumerador < 0;
  const __int128 lAbs = lNegativo ? -aNumerador : aNumerador;
  // Adding half the divisor before truncating rounds halves up on the magnitude, and the sign
  // returns afterwards: 5/2 gives (10 + 2) / 4 = 3, and -5/2 gives -3.
  const __int128 lQuociente = (2 * lAbs + aDenominador) / (2 * aDenominador);
  return static_cast<qint64>(lNegativo ? -lQuociente : lQuociente);
}

namespace {

// The standard gcd refuses 128-bit integers in strict C++.
__int128 Mdc(__int128 a, __int128 b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const __int128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// An exact quantity in hundredths of a unit: a fraction, because servings divide by the yield.
struct TFracao {
  __int128 Num = 0;
  __int128 Den = 1;
  bool Exata = true;  // false once the sum outgrew 128 bits and went on in floating point
  long double Aprox = 0;

  void Soma(__int128 aNum, __int128 aDen) {
    // Kept up from the first term, so the approximate sum is complete whenever the exact one has
    // to be given up.
    Aprox += static_cast<long double>(aNum) / static_cast<long double>(aDen);
    if (!Exata) return;
    // Dividing by the common divisor first keeps the products small: 1/6 + 1/4 has g = 2, giving
    // 2/12 + 3/12 = 5/12.
    const __int128 g = Mdc(Den, aDen);
    __int128 lDen, a, b;
    if (__builtin_mul_overflow(Den / g, aDen, &lDen) || __builtin_mul_overflow(Num, aDen / g, &a) ||
        __builtin_mul_overflow(aNum, Den / g, &b) || __builtin_add_overflow(a, b, &Num)) {
      // Num may already hold a wrapped sum here, so nothing may read Num or Den once Exata is
      // false.
      Exata = false;
      return;
    }
    Den = lDen;
    // Lowest terms delay overflow when many yields are mixed. A zero sum becomes 0/1, since the
    // divisor of 0 and Den is Den.
    const __int128 r = Mdc(Num, Den);
    if (r > 1) {
      Num /= r;
      Den /= r;
    }
  }
  // The quantity in hundredths raised to the next whole unit (a multiple of 100).
  qint64 UnidadesInteiras() const {
    // Den * 100 turns hundredths into whole units: 250/1 gives (250 + 99) / 100 = 3, returned as
    // 300.
    __int128 d;
    if (Exata && !__builtin_mul_overflow(Den, static_cast<__int128>(100), &d)) {
      // Truncation goes towards zero, which for a negative quantity is already up.
      const __int128 q = Num > 0 ? (Num + d - 1) / d : Num / d;
      return static_cast<qint64>(q * 100);
    }
    return static_cast<qint64>(std::ceil(Aprox / 100) * 100);
  }
  // The quantity times aFator / aDivisor, rounded once.
  qint64 Vezes(TCentesimos aFator, qint64 aDivisor) const {
    // Both products are formed before the single division, so no rounded value is rounded again:
    // 100/3 hundredths at price 250 is 25000/300, which gives 83.
    __int128 n, d;
    if (Exata && !__builtin_mul_overflow(Num, static_cast<__int128>(aFator), &n) &&
        !__builtin_mul_overflow(Den, static_cast<__int128>(aDivisor), &d))
      return DivideArredondando(n, d);
    return std::llround(Aprox * aFator / aDivisor);
  }
};

// The scale of a recipe: servings over yield, or none for a recipe without a yield.
std::pair<qint64, qint64> Escala(const TReceita& aReceita, int aPorcoes) {
  // The neutral scale leaves quantities as stored and keeps both numbers positive, as the
  // divisions by yield and by servings need.
  if (aReceita.Rendimeneto() <= 0 || aPorcoes <= 0) return {1, 1};
  return {aPorcoes, aReceita.Rendimeneto()};
}

TLinhaCusto Linha(const TIngrediente& aIngrediente, const TFracao& aQuantidade, const TPrecos& aPrecos) {
  TLinhaCusto l;
  l.ID = aIngrediente.ID();
  l.Descricao = aIngrediente.Descricao();
  l.Unidade = aIngrediente.Unidade();
  l.Quantidade = aQuantidade.Vezes(1, 1);
  // An absent price reads as 0, the same value SemPreco tests for, so both cases count as
  // unpriced.
  l.Preco = aPrecos.value(aIngrediente.ID(), 0);
  // Hundredths of a unit times hundredths of money: one division by 100, one rounding.
  l.Custo = aQuantidade.Vezes(l.Preco, 100);
  return l;
}

// Adds to what the caller passes in, so both counters must start at 0.
void Totaliza(const std::vector<TLinhaCusto>& aLinhas, TCentesimos& aTotal, int& aSemPreco) {
  for (const auto& l : aLinhas) {
    if (l.SemPreco())
      ++aSemPreco;
    else
      aTotal += l.Custo;
  }
}

}  // namespace

const QStringList& UnidadesInteiras() {
  static const QStringList kUnidades = {
      QStringLiteral("un"),     QStringLiteral("und"),      QStringLiteral("unid"),    QStringLiteral("unidade"),
      QStringLiteral("dente"),  QStringLiteral("maço"),     QStringLiteral("lata"),    QStringLiteral("pitada"),
      QStringLiteral("pacote"), QStringLiteral("caixa"),    QStringLiteral("vidro"),   QStringLiteral("garrafa"),
      QStringLiteral("sachê"),  QStringLiteral("envelope"), QStringLiteral("tablete"), QStringLiteral("cabeça"),
      QStringLiteral("pé"),     QStringLiteral("ramo"),     QStringLiteral("talo"),    QStringLiteral("folha"),
      QStringLiteral("fatia"),  QStringLiteral("pote"),     QStringLiteral("bandeja"), QStringLiteral("dúzia"),
  };
  return kUnidades;
}

bool UnidadeInteira(const QString& aUnidade) {
  // Folded once by the same function as the text looked up, so both sides compare alike.
  static const QSet<QString> kDobradas = [] {
    QSet<QString> l;
    for (const QString& u : UnidadesInteiras()) l.insert(DobraTexto(u));
    return l;
  }();
  // The full stop goes before the plural is tried, so "Maços." becomes "macos" and then matches as
  // "maco". The unshortened form is tested first.
  QString u = DobraTexto(aUnidade).trimmed();
  if (u.endsWith(QLatin1Char('.'))) u.chop(1);
  if (kDobradas.contains(u)) return true;
  return u.endsWith(QLatin1Char('s')) && kDobradas.contains(u.chopped(1));
}

QString TextoDinheiro(TCentesimos aValor, const QLocale& aLocale) { return Notation::MoneyText(aValor, aLocale); }

QString TextoQuantidade(TCentesimos aQuantidade, const QLocale& aLocale) {
  return Notation::HundredthsText(aQuantidade, aLocale);
}

QString TextoPreco(TCentesimos aPreco, const QLocale& aLocale) {
  return aPreco == 0 ? QStringLiteral("sem preço") : TextoDinheiro(aPreco, aLocale);
}

QString TextoForaDoTotal(int aSemPreco) {
  if (aSemPreco <= 0) return QString();
  if (aSemPreco == 1) return QStringLiteral("O total não inclui 1 ingrediente sem preço.");
  return QStringLiteral("O total não inclui %1 ingredientes sem preço.").arg(aSemPreco);
}

TCustoReceita::TCustoReceita(const TReceita& aReceita, const TPrecos& aPrecos, int aPorcoes) {
  const auto [lPorcoes, lRendimento] = Escala(aReceita, aPorcoes);
  for (const auto& i : aReceita.LstIngrediente()) {
    TFracao q;
    // Widened before multiplying, so the product is formed in 128 bits. For 2.50 at yield 4 and 6
    // servings, 250 * 6 / 4 gives 375, or 3.75.
    q.Soma(static_cast<__int128>(EmCentesimos(i->Quantidade())) * lPorcoes, lRendimento);
    oLinhas.push_back(Linha(*i, q, aPrecos));
  }
  Totaliza(oLinhas, oTotal, oSemPreco);
  // Needs the total from Totaliza, so it must come after it; unpriced ingredients are therefore
  // left out of this figure too.
  if (aReceita.Rendimeneto() > 0) oPorPorcao = DivideArredondando(oTotal, lPorcoes);
}

QString TCustoReceita::TextoPorPorcao(const QLocale& aLocale) const {
  return oPorPorcao ? TextoDinheiro(*oPorPorcao, aLocale) : QStringLiteral("—");
}

// The choices are copied but their recipe pointers are not owned: TextoReceitas follows them
// later, so the recipes must outlive this list.
TListaCompras::TListaCompras(const std::vector<TEscolhaCompra>& aEscolhas, const TPrecos& aPrecos)
    : oEscolhas(aEscolhas) {
  struct TSoma {
    const TIngrediente* Primeiro;
    TFracao Quantidade;
  };
  std::map<int, TSoma> lPorID;
  for (const auto& e : aEscolhas) {
    const auto [lPorcoes, lRendimento] = Escala(*e.Receita, e.Porcoes);
    for (const auto& i : e.Receita->LstIngrediente()) {
      // An identifier already present keeps its entry, so the first occurrence supplies the row's
      // name and unit while later ones only add quantity.
      auto it = lPorID.try_emplace(i->ID(), TSoma{i.get(), {}}).first;
      it->second.Quantidade.Soma(static_cast<__int128>(EmCentesimos(i->Quantidade())) * lPorcoes, lRendimento);
    }
  }
  for (const auto& [lID, s] : lPorID) {
    oLinhas.push_back(Linha(*s.Primeiro, s.Quantidade, aPrecos));
    // Raised only after Linha has computed the cost: 2.50 at price 40 shows 3.00 but still costs
    // 100.
    if (UnidadeInteira(oLinhas.back().Unidade)) oLinhas.back().Quantidade = s.Quantidade.UnidadesInteiras();
  }
  QCollator lCollator;
  lCollator.setCaseSensitivity(Qt::CaseInsensitive);
  // Rows arrive in identifier order from the map, and a stable sort keeps that order among equal
  // names.
  std::stable_sort(oLinhas.begin(), oLinhas.end(), [&](const TLinhaCusto& a, const TLinhaCusto& b) {
    return lCollator.compare(a.Descricao, b.Descricao) < 0;
  });
  Totaliza(oLinhas, oTotal, oSemPreco);
}

QString TListaCompras::Texto(const QLocale& aLocale) const {
  QString s;
  for (const auto& l : oLinhas)
    s += TextoQuantidade(l.Quantidade, aLocale) + QLatin1Char(' ') + l.Unidade + QStringLiteral(" - ") + l.Descricao +
         QStringLiteral(" - ") + (l.SemPreco() ? TextoPreco(0) : TextoDinheiro(l.Custo, aLocale)) + QLatin1Char('\n');
  s += QStringLiteral("Total: ") + TextoDinheiro(oTotal, aLocale) + QLatin1Char('\n');
  const QString lFora = TextoForaDoTotal(oSemPreco);
  if (!lFora.isEmpty()) s += lFora + QLatin1Char('\n');
  return s;
}

QString TListaCompras::TextoReceitas() const {
  QString s = QStringLiteral("Receitas:\n");
  for (const auto& e : oEscolhas) {
    // Without a yield the servings had no effect on the quantities, so they are not shown.
    const int lPorcoes = e.Receita->Rendimeneto() > 0 ? e.Porcoes : 0;
    const QString lQuanto = lPorcoes <= 0   ? QStringLiteral("receita inteira")
                            : lPorcoes == 1 ? QStringLiteral("1 porção")
                                            : QStringLiteral("%1 porções").arg(Notation::RegionalText(lPorcoes, 0));
    // One arg call fills all three places together, so a "%2" inside a title is not taken for a
    // place to fill.
    s += QStringLiteral("%1 (%2): %3\n").arg(e.Receita->Titulo(), e.Receita->Categoria(), lQuanto);
  }
  return s;
}
