// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RecipeFields.h"

#include "exchange/TextFile.h"

#include <QRegularExpression>

namespace {

// Turns the fields a reader found of one recipe into the book's TReceita, and splits a recipe's
// notes back into their parts. MakeRecipe writes the notes as the notes proper, the times and the
// further categories; SplitNotes takes them off from the end in reverse, so the two must change
// together, along with the labels they share. RefusedFields is a separate test that MakeRecipe
// does not make, so it has to be asked beforehand.
const QString kCrLf = QStringLiteral("\r\n");

// Lines without the blank ones at either end.
QString JoinedLines(QStringList aLines) {
  while (!aLines.isEmpty() && aLines.first().trimmed().isEmpty()) aLines.removeFirst();
  while (!aLines.isEmpty() && aLines.last().trimmed().isEmpty()) aLines.removeLast();
  return WithCrLf(aLines.join(u'\n'));
}

QStringList TrimmedBlankEnd(QStringList aLines) {
  while (!aLines.isEmpty() && aLines.last().trimmed().isEmpty()) aLines.removeLast();
  return aLines;
}

}  // namespace

int YieldServings(const QString& aYield) {
  static const QRegularExpression kWhole(QStringLiteral("\\d+"));
  const auto lMatch = kWhole.match(aYield);
  bool lOk = false;
  // toInt clears lOk when the digits overflow an int, and the yield then falls back to 1, as "0"
  // does. "10-12" gives 10.
  const int lServings = lMatch.hasMatch() ? lMatch.captured().toInt(&lOk) : 0;
  return lOk && lServings > 0 ? lServings : 1;
}

QString RefusedFields(const TRecipeFields& aFields) {
  for (size_t i = 0; i < aFields.Lines.size(); ++i) {
    // Stops at the first such line; its number counts from 1 and the quoted text is cut to 40
    // characters.
    if (aFields.Lines[i].TooBig)
      return QStringLiteral("a quantidade do ingrediente %1 (\"%2\") é maior que o livro guarda")
          .arg(i + 1)
          .arg(aFields.Lines[i].Written.left(40));
  }
  return QString();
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
  // takeFirst also removes the category, so from here on lCategories holds just the further ones,
  // which go to the notes below.
  lReceita->SetCategoria(lCategories.isEmpty() ? kCategoriaPadrao : lCategories.takeFirst());
  QStringList lPreparation = aFields.Moved;
  if (!lPreparation.isEmpty() && !aFields.Directions.isEmpty()) lPreparation << QString();
  lPreparation << aFields.Directions;
  lReceita->SetPreparo(JoinedLines(lPreparation));
  QStringList lNotes = aFields.Notes;
  if (!aFields.Times.isEmpty()) {
    // JoinedLines serves only to ask whether the notes hold any text. Trimming first leaves
    // exactly one blank line before the times.
    if (!JoinedLines(lNotes).isEmpty()) lNotes = TrimmedBlankEnd(lNotes) << QString();
    lNotes << aFields.Times;
  }
  if (!lCategories.isEmpty()) {
    if (!JoinedLines(lNotes).isEmpty()) lNotes = TrimmedBlankEnd(lNotes) << QString();
    lNotes << kOtherCategories + lCategories.join(QStringLiteral(", "));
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

TNotesParts SplitNotes(const QString& aObs) {
  TNotesParts lParts;
  QString lText = aObs;
  // CR LF has to go before the lone CR, or each pair would turn into two line breaks.
  lText.replace(kCrLf, QStringLiteral("\n"));
  lText.replace(u'\r', u'\n');
  // split on an empty text would give one empty line instead of none.
  QStringList lLines = lText.isEmpty() ? QStringList() : lText.split(u'\n');
  lLines = TrimmedBlankEnd(lLines);
  if (!lLines.isEmpty() && lLines.last().startsWith(kOtherCategories)) {
    for (const QString& lCategory : lLines.takeLast().mid(kOtherCategories.size()).split(u',')) {
      if (!lCategory.trimmed().isEmpty()) lParts.Categories << lCategory.trimmed();
    }
    lLines = TrimmedBlankEnd(lLines);
  }
  // The times block: the last lines, each label at most once and in the order an import writes them.
  const QString lLabels[] = {kTimePrep, kTimeCook, kTimeTotal};
  // Index of the block's first line, moved up from the end while lines carry an allowed label and
  // some text after it.
  qsizetype lFirst = lLines.size();
  int lNext = 3;  // the labels still allowed above the block's first line are those before lNext
  while (lFirst > 0) {
    const QString& lLine = lLines[lFirst - 1];
    int lLabel = -1;
    for (int i = 0; i < lNext; ++i) {
      if (lLine.startsWith(lLabels[i] + QStringLiteral(": ")) && lLine.size() > lLabels[i].size() + 2) lLabel = i;
    }
    if (lLabel < 0) break;
    // Going up, only labels that come earlier in the order may follow. After "Tempo total" (2) the
    // other two are allowed; after "Tempo de preparo" (0) none is, so the block ends there.
    lNext = lLabel;
    --lFirst;
  }
  lParts.Times = lLines.mid(lFirst);
  lParts.Notes = TrimmedBlankEnd(lLines.mid(0, lFirst));
  // Blank lines before the block are the ones MakeRecipe puts there; the notes end without them.
  return lParts;
}
