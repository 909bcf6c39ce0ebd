// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RecipeFile.h"

#include "exchange/JsonLd.h"
#include "exchange/MealMaster.h"
#include "exchange/TextFile.h"

#include <QBuffer>
#include <QByteArrayMatcher>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString cCrLf = QStringLiteral("\r\n");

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

// A JSON-LD file starts with "{" or "[" (after a byte-order mark and blanks).
bool StartsJson(QIODevice& aFile) {
  const QByteArray lStart = aFile.peek(4096);
  qsizetype i = lStart.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (i < lStart.size() && QChar::isSpace(static_cast<unsigned char>(lStart[i]))) ++i;
  return i < lStart.size() && (lStart[i] == '{' || lStart[i] == '[');
}

}  // namespace

int YieldServings(const QString& aYield) {
  static const QRegularExpression cWhole(QStringLiteral("\\d+"));
  const auto lMatch = cWhole.match(aYield);
  bool lOk = false;
  const int lServings = lMatch.hasMatch() ? lMatch.captured().toInt(&lOk) : 0;
  return lOk && lServings > 0 ? lServings : 1;
}

QString RefusedFields(const TRecipeFields& aFields) {
  for (size_t i = 0; i < aFields.Lines.size(); ++i) {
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
  lReceita->SetCategoria(lCategories.isEmpty() ? cCategoriaPadrao : lCategories.takeFirst());
  QStringList lPreparation = aFields.Moved;
  if (!lPreparation.isEmpty() && !aFields.Directions.isEmpty()) lPreparation << QString();
  lPreparation << aFields.Directions;
  lReceita->SetPreparo(JoinedLines(lPreparation));
  QStringList lNotes = aFields.Notes;
  if (!aFields.Times.isEmpty()) {
    if (!JoinedLines(lNotes).isEmpty()) lNotes = TrimmedBlankEnd(lNotes) << QString();
    lNotes << aFields.Times;
  }
  if (!lCategories.isEmpty()) {
    if (!JoinedLines(lNotes).isEmpty()) lNotes = TrimmedBlankEnd(lNotes) << QString();
    lNotes << cOtherCategories + lCategories.join(QStringLiteral(", "));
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
  lText.replace(cCrLf, QStringLiteral("\n"));
  lText.replace(u'\r', u'\n');
  QStringList lLines = lText.isEmpty() ? QStringList() : lText.split(u'\n');
  lLines = TrimmedBlankEnd(lLines);
  if (!lLines.isEmpty() && lLines.last().startsWith(cOtherCategories)) {
    for (const QString& lCategory : lLines.takeLast().mid(cOtherCategories.size()).split(u',')) {
      if (!lCategory.trimmed().isEmpty()) lParts.Categories << lCategory.trimmed();
    }
    lLines = TrimmedBlankEnd(lLines);
  }
  // The times block: the last lines, each label at most once and in the order an import writes them.
  const QString lLabels[] = {cTimePrep, cTimeCook, cTimeTotal};
  qsizetype lFirst = lLines.size();
  int lNext = 3;  // the labels still allowed above the block's first line are those before lNext
  while (lFirst > 0) {
    const QString& lLine = lLines[lFirst - 1];
    int lLabel = -1;
    for (int i = 0; i < lNext; ++i) {
      if (lLine.startsWith(lLabels[i] + QStringLiteral(": ")) && lLine.size() > lLabels[i].size() + 2) lLabel = i;
    }
    if (lLabel < 0) break;
    lNext = lLabel;
    --lFirst;
  }
  lParts.Times = lLines.mid(lFirst);
  lParts.Notes = TrimmedBlankEnd(lLines.mid(0, lFirst));
  // Blank lines before the block are the ones MakeRecipe puts there; the notes end without them.
  return lParts;
}

TRecipeFile ReadRecipeFile(const QByteArray& aBytes, const QString& aFile) {
  QBuffer lBuffer;
  lBuffer.setData(aBytes);
  lBuffer.open(QIODevice::ReadOnly);
  TRecipeFile lFile;
  static_cast<TReadStats&>(lFile) = ReadRecipeStream(lBuffer, aFile, [&lFile](TRecipeRead&& aRead) {
    lFile.Recipes.push_back(std::move(aRead));
    return true;
  });
  return lFile;
}

TReadStats ReadRecipeStream(QIODevice& aFile, const QString& aName, const TRecipeSink& aSink) {
  return StartsJson(aFile) ? ReadJsonLdStream(aFile, aName, aSink) : ReadMealMasterStream(aFile, aName, aSink);
}

int CountRecipes(QIODevice& aFile) {
  const bool lJson = StartsJson(aFile);
  std::vector<QByteArrayMatcher> lMarks;
  if (lJson)
    lMarks.emplace_back(QByteArrayLiteral("Recipe\""));
  else
    for (const char* lMark : {"eal-Master", "eal-master", "EAL-MASTER"}) lMarks.emplace_back(QByteArray(lMark));
  int lCount = 0;
  const qint64 lStart = aFile.pos();
  QByteArray lTail;
  while (!aFile.atEnd()) {
    const QByteArray lChunk = lTail + aFile.read(1 << 20);
    if (lChunk.size() == lTail.size()) break;
    for (const QByteArrayMatcher& lMark : lMarks) {
      for (qsizetype lAt = lMark.indexIn(lChunk); lAt >= 0; lAt = lMark.indexIn(lChunk, lAt + 1)) {
        // A mark that the last chunk's tail already held was counted then.
        if (lAt + lMark.pattern().size() > lTail.size()) ++lCount;
      }
    }
    lTail = lChunk.right(16);
  }
  aFile.seek(lStart);
  return lCount;
}

void WriteRecipeFile(const QList<const TReceita*>& aRecipes, const QString& aPath) {
  const QString lName = QFileInfo(aPath).fileName();
  const bool lJson = lName.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
  QSaveFile lFile(aPath);
  const auto lFailed = [&] {
    return EFormatError(lName, 0, QStringLiteral("o arquivo não pôde ser gravado (%1)").arg(lFile.errorString()));
  };
  if (!lFile.open(QIODevice::WriteOnly)) throw lFailed();
  const bool lWritten = lJson ? WriteJsonLdTo(aRecipes, lFile) : WriteMealMasterTo(aRecipes, lFile);
  if (!lWritten || !lFile.commit()) throw lFailed();
}
