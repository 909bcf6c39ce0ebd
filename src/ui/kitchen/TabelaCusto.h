// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CustoReceita.h"

#include <vector>

class QLabel;
class QTableWidget;

// The rows of a cost in a grid: quantity, unit, ingredient, the unit's price when aComPreco, and the
// row's cost ("sem preço" when the register has none), numbers aligned to the right.
void MostraLinhasCusto(QTableWidget* aGrade, const std::vector<TLinhaCusto>& aLinhas, bool aComPreco);

// The total, and what it leaves out.
void MostraTotal(QLabel* aTotal, QLabel* aForaDoTotal, TCentesimos aValor, int aSemPreco);
