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

// A JSON-LD file starts with "{" or "[" (after a byte-order mark and blanks).
bool StartsJson(QIODevice& aFile) {
  // peek leaves the position alone, so the reader chosen afterwards still gets these bytes. A file
  // with more than 4096 bytes of leading blanks counts as not JSON.
  const QByteArray lStart = aFile.peek(4096);
  qsizetype i = lStart.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (i < lStart.size() && QChar::isSpace(static_cast<unsigned char>(lStart[i]))) ++i;
  return i < lStart.size() && (lStart[i] == '{' || lStart[i] == '[');
}

}  // namespace

// Collects in memory what ReadRecipeStream hands out one by one; the sink returns true each time,
// so it does not cut the reading short.
TRecipeFile ReadRecipeFile(const QByteArray& aBytes, const QString& aFile) {
  QBuffer lBuffer;
  lBuffer.setData(aBytes);
  lBuffer.open(QIODevice::ReadOnly);
  TRecipeFile lFile;
  // Only the TReadStats part is assigned, which leaves the Recipes that the sink has filled during
  // the call.
  static_cast<TReadStats&>(lFile) = ReadRecipeStream(lBuffer, aFile, [&lFile](TRecipeRead&& aRead) {
    lFile.Recipes.push_back(std::move(aRead));
    return true;
  });
  return lFile;
}

TReadStats ReadRecipeStream(QIODevice& aFile, const QString& aName, const TRecipeSink& aSink) {
  return StartsJson(aFile) ? ReadJsonLdStream(aFile, aName, aSink) : ReadMealMasterStream(aFile, aName, aSink);
}

// Counts marks in the bytes without parsing, so the number is an estimate: any JSON string ending
// in Recipe counts. The device must be seekable, as its position is put back at the end.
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
    // Nothing new was read although the device does not report its end; without this the loop
    // could run forever.
    if (lChunk.size() == lTail.size()) break;
    for (const QByteArrayMatcher& lMark : lMarks) {
      for (qsizetype lAt = lMark.indexIn(lChunk); lAt >= 0; lAt = lMark.indexIn(lChunk, lAt + 1)) {
        // A mark that the last chunk's tail already held was counted then.
        if (lAt + lMark.pattern().size() > lTail.size()) ++lCount;
      }
    }
    // The tail must be at least one byte short of the longest mark (10 bytes), so that a mark cut
    // by a chunk's end is found whole in the next.
    lTail = lChunk.right(16);
  }
  aFile.seek(lStart);
  return lCount;
}

void WriteRecipeFile(const QList<const TReceita*>& aRecipes, const QString& aPath) {
  const QString lName = QFileInfo(aPath).fileName();
  const bool lJson = lName.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
  // QSaveFile writes to a temporary file and replaces aPath only on commit, so a throw before that
  // leaves an existing file as it was.
  QSaveFile lFile(aPath);
  const auto lFailed = [&] {
    return EFormatError(lName, 0, QStringLiteral("o arquivo não pôde ser gravado (%1)").arg(lFile.errorString()));
  };
  if (!lFile.open(QIODevice::WriteOnly)) throw lFailed();
  const bool lWritten = lJson ? WriteJsonLdTo(aRecipes, lFile) : WriteMealMasterTo(aRecipes, lFile);
  if (!lWritten || !lFile.commit()) throw lFailed();
}
