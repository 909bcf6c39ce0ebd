// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kitchen/TabelaCusto.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

// Turns cost rows and a total that are already worked out into display text, and puts them into
// widgets the caller owns.
void MostraLinhasCusto(QTableWidget* aGrade, const std::vector<TLinhaCusto>& aLinhas, bool aComPreco) {
  // Rows left over from a longer earlier fill go away here; the columns are the caller's to set
  // up.
  aGrade->setRowCount(static_cast<int>(aLinhas.size()));
  const auto Celula = [aGrade](int aLinha, int aColuna, const QString& aTexto, bool aNumero) {
    auto* lItem = new QTableWidgetItem(aTexto);
    if (aNumero) lItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The grid takes ownership of the item and deletes the one it replaces.
    aGrade->setItem(aLinha, aColuna, lItem);
  };
  for (int i = 0; i < static_cast<int>(aLinhas.size()); ++i) {
    const TLinhaCusto& l = aLinhas[static_cast<size_t>(i)];
    // Counting keeps the columns contiguous: the cost lands in column 4 with prices, 3 without.
    int c = 0;
    Celula(i, c++, TextoQuantidade(l.Quantidade), true);
    Celula(i, c++, l.Unidade, false);
    Celula(i, c++, l.Descricao, false);
    if (aComPreco) Celula(i, c++, TextoPreco(l.Preco), true);
    Celula(i, c++, l.SemPreco() ? TextoPreco(0) : TextoDinheiro(l.Custo), true);
  }
  aGrade->resizeColumnsToContents();
  aGrade->resizeRowsToContents();
  aGrade->horizontalHeader()->setStretchLastSection(true);
}

void MostraTotal(QLabel* aTotal, QLabel* aForaDoTotal, TCentesimos aValor, int aSemPreco) {
  aTotal->setText(TextoDinheiro(aValor));
  aForaDoTotal->setText(TextoForaDoTotal(aSemPreco));
}
