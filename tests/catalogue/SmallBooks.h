// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small recipe books built in memory for the catalogue's tests.
#include "catalogue/uReceita.h"

#include <QStringList>

#include <memory>

struct TLinhaDeTeste {
  double Quantidade;
  const char* Unidade;
  const char* Nome;
  int ID;
};

inline TReceita* AddReceitaDeTeste(TReceitaMain& aLivro, const QString& aTitulo, const QString& aCategoria,
                                   int aRendimento, std::initializer_list<TLinhaDeTeste> aLinhas,
                                   const QString& aPreparo = QString(), const QString& aObs = QString()) {
  auto r = std::make_unique<TReceita>();
  r->SetID(aLivro.ListReceitas().Count() + 1);
  r->SetTitulo(aTitulo);
  r->SetCategoria(aCategoria);
  r->SetRendimeneto(aRendimento);
  r->SetPreparo(aPreparo);
  r->SetObs(aObs);
  for (const auto& l : aLinhas) {
    auto i = std::make_unique<TIngrediente>();
    i->SetQuantidade(l.Quantidade);
    i->SetUnidade(QString::fromUtf8(l.Unidade));
    i->SetDescricao(QString::fromUtf8(l.Nome));
    i->SetID(l.ID);
    r->LstIngrediente().Add(std::move(i));
  }
  return aLivro.ListReceitas().Add(std::move(r));
}

// The ingredients of the worked example and of its companion, with their register identifiers.
enum : int { kFuba = 1, kOvo = 2, kLeite = 3, kPolvilho = 4 };

// The worked example of the recipe sheet: Bolo de fubá, yield 12.
inline TReceita* AddBoloDeFuba(TReceitaMain& aLivro) {
  return AddReceitaDeTeste(aLivro, QStringLiteral("Bolo de fubá"), QStringLiteral("Dôces"), 12,
                           {{2, "xícara", "Fubá", kFuba}, {3, "un", "Ovo", kOvo}, {0.5, "l", "Leite", kLeite}},
                           QStringLiteral("Misture tudo.\nAsse por 40 minutos."), QStringLiteral("Sirva morno."));
}

// A second recipe that shares Ovo and Leite with the worked example: yield 6.
inline TReceita* AddPaoDeQueijo(TReceitaMain& aLivro) {
  return AddReceitaDeTeste(aLivro, QStringLiteral("Pão de queijo"), QStringLiteral("Salgados"), 6,
                           {{500, "g", "Polvilho", kPolvilho}, {2, "un", "Ovo", kOvo}, {0.25, "l", "Leite", kLeite}},
                           QStringLiteral("Sove a massa."), QStringLiteral("Congela bem."));
}
