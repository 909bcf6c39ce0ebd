// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RecipeFields.h"

#include "exchange/TextFile.h"

#include <QRegularExpression>

namespace {

// Lines without the blank ones at either end.
QString JoinedLines(QStringList aLines) {
  while (!aLines.isEmpty() && aLines.first().trimmed().isEmpty()) aLines.removeFirst();
  while (!aLines.isEmpty() && aLines.last().trimmed().isEmpty()) aLines.removeLast();
  return WithCrLf(aLines.join(u'\n'));
}

}  // namespace

int YieldServings(const QString& aYield) {
  static const QRegularExpression kWhole(QStringLiteral("\\d+"));
  const auto lMatch = kWhole.match(aYield);
  bool lOk = false;
  const int lServings = lMatch.hasMatch() ? lMatch.captured().toInt(&lOk) : 0;
  return lOk && lServings > 0 ? lServings : 1;
}

std::unique_ptr<TReceita> MakeRecipe(TRecipeFields&& aFields) {
  auto lReceita = std::make_unique<TReceita>();
  const QString lTitle = aFields.Title.simplified();
  lReceita->SetTitulo(lTitle.isEmpty() ? QStringLiteral("Sem título") : lTitle);
  lReceita->SetRendimeneto(YieldServings(aFields.Yield));
  QStringList lCategories;
  for (const QString& lCategory : aFields.Categories) {
    if (!lCategory.trimmed().isEmpty()) lCategories << lCategory.trimmed();
  }
  lReceita->SetCategoria(lCategories.isEmpty() ? kCategoriaPadrao : lCategories.takeFirst());
  QStringList lPreparation = aFields.Moved;
  if (!lPreparation.isEmpty() && !aFields.Directions.isEmpty()) lPreparation << QString();
  lPreparation << aFields.Directions;
  lReceita->SetPreparo(JoinedLines(lPreparation));
  QStringList lNotes = aFields.Notes;
  if (!lCategories.isEmpty()) {
    if (!JoinedLines(lNotes).isEmpty()) lNotes << QString();
    lNotes << QStringLiteral("Outras categorias: ") + lCategories.join(QStringLiteral(", "));
  }
  lReceita->SetObs(JoinedLines(lNotes));
  for (TIngredientText& lLine : aFields.Lines) {
    auto lIngrediente = std::make_unique<TIngrediente>();
    lIngrediente->SetQuantidade(lLine.Quantity);
    lIngrediente->SetUnidade(lLine.Unit);
    lIngrediente->SetDescricao(lLine.Name);
    lReceita->LstIngrediente().Add(std::move(lIngrediente));
  }
  return lReceita;
}
