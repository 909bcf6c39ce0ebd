// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/Units.h"

#include "exchange/Quantity.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace {

// The book's spelling of a unit, its MealMaster abbreviation (empty: none) and the other spellings
// read in files, folded; the first MealMaster abbreviation is the one written.
struct TUnitRow {
  const char* Unit;
  const char* MealMaster;
  const char* Spellings;
};

const TUnitRow kUnits[] = {
    {"xícara", "c", "xicaras|xic|xicara de cha|xicaras de cha|xicara (cha)|xicaras (cha)|cup|cups"},
    {"colher de sopa", "tb|tbsp", "colheres de sopa|colher (sopa)|colheres (sopa)|c. sopa|tablespoon|tablespoons|tbs"},
    {"colher de chá", "ts|tsp", "colheres de cha|colher (cha)|colheres (cha)|c. cha|teaspoon|teaspoons"},
    {"g", "g", "grama|gramas|gram|grams|gr"},
    {"kg", "kg", "quilo|quilos|quilograma|quilogramas|kilo|kilos|kilogram|kilograms"},
    {"mg", "mg", "miligrama|miligramas|milligram|milligrams"},
    {"cg", "cg", "centigrama|centigramas"},
    {"dg", "dg", "decigrama|decigramas"},
    {"ml", "ml", "mililitro|mililitros|milliliter|milliliters|millilitre|millilitres"},
    {"cl", "cl", "centilitro|centilitros|centiliter|centiliters"},
    {"dl", "dl", "decilitro|decilitros|deciliter|deciliters"},
    {"l", "l", "litro|litros|liter|liters|litre|litres|lt"},
    {"cm³", "cb", "cm3|cc|centimetro cubico|centimetros cubicos"},
    {"oz", "oz", "onca|oncas|ounce|ounces"},
    {"fl oz", "fl", "onca fluida|oncas fluidas|fluid ounce|fluid ounces"},
    {"lb", "lb", "lbs|libra|libras|pound|pounds"},
    {"pt", "pt", "pint|pints|quartilho|quartilhos"},
    {"qt", "qt", "quart|quarts"},
    {"galão", "ga", "galoes|gallon|gallons|gal"},
    {"pitada", "pn", "pitadas|pinch|pinches"},
    {"gota", "dr", "gotas|drop|drops"},
    {"pingo", "ds", "pingos|dash|dashes"},
    {"lata", "cn", "latas|can|cans"},
    {"pacote", "pk", "pacotes|package|packages|pkg"},
    {"fatia", "sl", "fatias|slice|slices"},
    {"maço", "bn", "macos|bunch|bunches"},
    {"caixa", "ct", "caixas|carton|cartons"},
    {"unidade", "ea", "unidades|un|und|each"},
    {"pequeno", "sm", "pequena|pequenos|pequenas|small"},
    {"médio", "md", "media|medios|medias|medium"},
    {"grande", "lg", "grandes|large"},
    {"copo", "", "copos|glass|glasses"},
    {"dente", "", "dentes|clove|cloves"},
    {"ramo", "", "ramos|sprig|sprigs"},
    {"xícara de café", "", "xicaras de cafe"},
    {"colher de sobremesa", "", "colheres de sobremesa|colher (sobremesa)|colheres (sobremesa)"},
};

struct TUnitIndex {
  QHash<QString, int> BySpelling;  // folded spelling, the book's one included
  QHash<QString, int> ByMealMaster;
  int MostWords = 1;
};

const TUnitIndex& Index() {
  static const TUnitIndex kIndex = [] {
    TUnitIndex lIndex;
    for (int i = 0; i < int(std::size(kUnits)); ++i) {
      QStringList lSpellings = QString::fromUtf8(kUnits[i].Spellings).split(u'|');
      lSpellings << FoldedText(QString::fromUtf8(kUnits[i].Unit));
      for (const QString& lMealMaster : QString::fromUtf8(kUnits[i].MealMaster).split(u'|', Qt::SkipEmptyParts)) {
        lIndex.ByMealMaster.insert(lMealMaster, i);
        lSpellings << lMealMaster;
      }
      for (const QString& lSpelling : lSpellings) {
        lIndex.BySpelling.insert(lSpelling, i);
        lIndex.MostWords = std::max(lIndex.MostWords, int(lSpelling.count(u' ')) + 1);
      }
    }
    return lIndex;
  }();
  return kIndex;
}

QString BookUnit(int aRow) { return QString::fromUtf8(kUnits[aRow].Unit); }

// The row of a unit as written in a text line; the lone letters T and t keep their case.
int RowOfWritten(const QString& aWritten) {
  if (aWritten == u"T") return Index().ByMealMaster.value(QStringLiteral("tb"));
  if (aWritten == u"t") return Index().ByMealMaster.value(QStringLiteral("ts"));
  QString lFolded = FoldedText(aWritten);
  if (lFolded.size() > 1 && lFolded.endsWith(u'.')) lFolded.chop(1);
  return Index().BySpelling.value(lFolded, -1);
}

// The words of a line with where each starts, so the name keeps the line's own spacing.
struct TWord {
  QString Text;
  qsizetype Start;
};

QList<TWord> Words(const QString& aLine) {
  static const QRegularExpression kWord(QStringLiteral("\\S+"));
  QList<TWord> lWords;
  for (const auto& lMatch : kWord.globalMatch(aLine)) lWords.append({lMatch.captured(), lMatch.capturedStart()});
  return lWords;
}

// The unit starting at word aFirst (longest spelling first): its book spelling and the number of
// words it takes; 0 when none.
int UnitAt(const QList<TWord>& aWords, qsizetype aFirst, QString& aUnit) {
  for (int lCount = std::min<int>(Index().MostWords, int(aWords.size() - aFirst)); lCount >= 1; --lCount) {
    QStringList lParts;
    for (qsizetype i = aFirst; i < aFirst + lCount; ++i) lParts << aWords[i].Text;
    const QString lWritten = lParts.join(u' ');
    const int lRow = RowOfWritten(lWritten);
    if (lRow < 0) continue;
    aUnit = FoldedText(lWritten) == FoldedText(BookUnit(lRow)) ? lWritten : BookUnit(lRow);
    return lCount;
  }
  return 0;
}

// The rest of the line from word aFirst, a leading "de" or "of" dropped when aAfterUnit.
QString NameFrom(const QString& aLine, const QList<TWord>& aWords, qsizetype aFirst, bool aAfterUnit) {
  if (aAfterUnit && aFirst + 1 < aWords.size()) {
    const QString lLink = aWords[aFirst].Text.toLower();
    if (lLink == u"de" || lLink == u"of") ++aFirst;
  }
  return aFirst < aWords.size() ? aLine.mid(aWords[aFirst].Start).trimmed() : QString();
}

}  // namespace

QString FoldedText(const QString& aText) {
  const QString lDecomposed = aText.normalized(QString::NormalizationForm_D);
  QString lFolded;
  lFolded.reserve(lDecomposed.size());
  for (QChar lChar : lDecomposed) {
    if (lChar.category() != QChar::Mark_NonSpacing) lFolded.append(lChar);
  }
  return lFolded.toCaseFolded();
}

bool UnitOfMealMaster(QStringView aField, QString& aUnit) {
  const QString lField = aField.trimmed().toString();
  if (lField.isEmpty() || lField == u"x") {  // x: "per serving", no unit of its own
    aUnit.clear();
    return true;
  }
  int lRow = -1;
  if (lField == u"T")
    lRow = Index().ByMealMaster.value(QStringLiteral("tb"));
  else if (lField == u"t")
    lRow = Index().ByMealMaster.value(QStringLiteral("ts"));
  else
    lRow = Index().ByMealMaster.value(lField.toLower(), -1);
  if (lRow < 0) return false;
  aUnit = BookUnit(lRow);
  return true;
}

bool MealMasterOfUnit(const QString& aUnit, QString& aField) {
  aField.clear();
  if (aUnit.trimmed().isEmpty()) return true;
  const int lRow = RowOfWritten(aUnit.trimmed());
  if (lRow < 0 || *kUnits[lRow].MealMaster == 0) return false;
  aField = QString::fromUtf8(kUnits[lRow].MealMaster).section(u'|', 0, 0);
  return true;
}

TIngredientText ReadIngredientText(const QString& aLine) {
  TIngredientText lResult;
  const QList<TWord> lWords = Words(aLine);
  if (lWords.isEmpty()) return lResult;
  // The quantity: two words ("1 1/2"), else one; a unit may be glued to it ("100g", "1½kg").
  qsizetype lNext = 0;
  for (int lCount = std::min<int>(2, int(lWords.size())); lCount >= 1 && lNext == 0; --lCount) {
    const QString lText =
        aLine.mid(lWords[0].Start, lWords[lCount - 1].Start + lWords[lCount - 1].Text.size() - lWords[0].Start);
    if (ReadQuantity(lText, lResult.Quantity)) lNext = lCount;
  }
  if (lNext == 0) {
    static const QRegularExpression kGlued(QStringLiteral("^([0-9]+(?:[.,][0-9]+)?[½⅓⅔¼¾⅛⅜⅝⅞]?)(\\D.*)$"));
    const auto lGlued = kGlued.match(lWords[0].Text);
    const int lRow = lGlued.hasMatch() ? RowOfWritten(lGlued.captured(2)) : -1;
    if (lRow >= 0 && lWords.size() > 1 && ReadQuantity(lGlued.captured(1), lResult.Quantity)) {
      lResult.Unit = FoldedText(lGlued.captured(2)) == FoldedText(BookUnit(lRow)) ? lGlued.captured(2) : BookUnit(lRow);
      lResult.Name = NameFrom(aLine, lWords, 1, true);
      return lResult;
    }
    lResult.Name = aLine.trimmed();
    return lResult;
  }
  // A unit only when something is left for the name.
  QString lUnit;
  const int lUnitWords = UnitAt(lWords, lNext, lUnit);
  if (lUnitWords > 0 && lNext + lUnitWords < lWords.size()) {
    lResult.Unit = lUnit;
    lResult.Name = NameFrom(aLine, lWords, lNext + lUnitWords, true);
  } else {
    lResult.Name = NameFrom(aLine, lWords, lNext, false);
  }
  return lResult;
}

bool SplitUnitWord(QString& aName, QString& aUnit) {
  const QList<TWord> lWords = Words(aName);
  QString lUnit;
  const int lCount = UnitAt(lWords, 0, lUnit);
  QString lField;
  if (lCount == 0 || lCount >= lWords.size() || MealMasterOfUnit(lUnit, lField)) return false;
  aUnit = lUnit;
  aName = NameFrom(aName, lWords, lCount, true);
  return true;
}

QString IngredientText(double aQuantity, const QString& aUnit, const QString& aName) {
  QStringList lParts;
  QString lQuantity = QuantityText(aQuantity);
  if (lQuantity.isEmpty() && !aUnit.isEmpty()) lQuantity = QStringLiteral("0");
  if (!lQuantity.isEmpty()) lParts << lQuantity;
  if (!aUnit.isEmpty()) lParts << aUnit << QStringLiteral("de");
  lParts << aName;
  return lParts.join(u' ');
}
