// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/RecipeFile.h"

#include "exchange/JsonLd.h"
#include "exchange/MealMaster.h"
#include "exchange/TextFile.h"

#include <QFileInfo>
#include <QSaveFile>

TRecipeFile ReadRecipeFile(const QByteArray& aBytes, const QString& aFile) {
  const QByteArray lStart = aBytes.trimmed().left(4);
  const bool lJson = lStart.startsWith('{') || lStart.startsWith('[') || lStart.startsWith("\xEF\xBB\xBF{") ||
                     lStart.startsWith("\xEF\xBB\xBF[");
  return lJson ? ReadJsonLd(aBytes, aFile) : ReadMealMaster(aBytes, aFile);
}

void WriteRecipeFile(const QList<const TReceita*>& aRecipes, const QString& aPath) {
  const QString lName = QFileInfo(aPath).fileName();
  const bool lJson = lName.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
  const QByteArray lBytes = lJson ? WriteJsonLd(aRecipes) : WriteMealMaster(aRecipes);
  QSaveFile lFile(aPath);
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(lBytes) != lBytes.size() || !lFile.commit())
    throw EFormatError(lName, 0, QStringLiteral("o arquivo não pôde ser gravado (%1)").arg(lFile.errorString()));
}
