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
  // Separated by "|" and in lower case, since UnitOfMealMaster lowers the field before it looks it
  // up.
  const char* MealMaster;
  // Separated by "|". Index takes them as they stand, so they must be written already folded:
  // lower case, no accents.
  const char* Spellings;
};

const TUnitRow kUnits[] = {
    {"xícara", "c", "xicaras|xic|xicara de cha|xicaras de cha|xicara (cha)|xicaras (cha)|cup|cups"},
    {"colher de sopa", "tb|tbsp",
     "colheres de sopa|colher (sopa)|colheres (sopa)|c. sopa|c. de sopa|c. (sopa)|col. sopa|col. de sopa|"
     "colher (de sopa)|colheres (de sopa)|tablespoon|tablespoons|tbs"},
    {"colher de chá", "ts|tsp",
     "colheres de cha|colher (cha)|colheres (cha)|c. cha|c. de cha|c. (cha)|col. cha|col. de cha|"
     "colher (de cha)|colheres (de cha)|teaspoon|teaspoons"},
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
    {"colher de sobremesa", "",
     "colheres de sobremesa|colher (sobremesa)|colheres (sobremesa)|c. de sobremesa|c. (sobremesa)"},
};

struct TUnitIndex {
  QHash<QString, int> BySpelling;  // folded spelling, the book's one included
  QHash<QString, int> ByMealMaster;
  // Words in the longest spelling, 3 with this table ("colher de sopa"); it limits how far UnitAt
  // looks.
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
  // A file spells the same few words over and over; folding (a Unicode normalization) is the
  // cost of a line, so each spelling is folded once.
  thread_local QHash<QString, int> lRows;
  const auto lSeen = lRows.constFind(aWritten);
  if (lSeen != lRows.constEnd()) return lSeen.value();
  QString lFolded = FoldedText(aWritten);
  if (lFolded.size() > 1 && lFolded.endsWith(u'.')) lFolded.chop(1);
  const int lRow = Index().BySpelling.value(lFolded, -1);
  if (lRows.size() > 4096) lRows.clear();
  lRows.insert(aWritten, lRow);
  return lRow;
}

// The words of a line with where each starts, so the name keeps the line's own spacing.
struct TWord {
  QString Text;
  qsizetype Start;
};

QList<TWord> Words(const QString& aLine) {
  QList<TWord> lWords;
  qsizetype i = 0;
  while (i < aLine.size()) {
    while (i < aLine.size() && aLine[i].isSpace()) ++i;
    const qsizetype lStart = i;
    while (i < aLine.size() && !aLine[i].isSpace()) ++i;
    if (i > lStart) lWords.append({aLine.mid(lStart, i - lStart), lStart});
  }
  return lWords;
}

// The unit starting at word aFirst (longest spelling first): its book spelling and the number of
// words it takes; 0 when none.
int UnitAt(const QList<TWord>& aWords, qsizetype aFirst, QString& aUnit) {
  // Starting with the longest lets "xícara de café" win over "xícara". With no words left the
  // count starts at 0 and nothing is found.
  for (int lCount = std::min<int>(Index().MostWords, int(aWords.size() - aFirst)); lCount >= 1; --lCount) {
    QStringList lParts;
    for (qsizetype i = aFirst; i < aFirst + lCount; ++i) lParts << aWords[i].Text;
    const QString lWritten = lParts.join(u' ');
    const int lRow = RowOfWritten(lWritten);
    if (lRow < 0) continue;
    // A spelling that differs from the book's only in case or accents is kept as written
    // ("Xicara"); another one is replaced ("cups" gives "xícara").
    aUnit = FoldedText(lWritten) == FoldedText(BookUnit(lRow)) ? lWritten : BookUnit(lRow);
    return lCount;
  }
  return 0;
}

// The rest of the line from word aFirst, a leading "de" or "of" dropped when aAfterUnit.
QString NameFrom(const QString& aLine, const QList<TWord>& aWords, qsizetype aFirst, bool aAfterUnit) {
  // The link word is dropped only when another word follows it, so that a name is left.
  if (aAfterUnit && aFirst + 1 < aWords.size()) {
    const QString lLink = aWords[aFirst].Text.toLower();
    if (lLink == u"de" || lLink == u"of") ++aFirst;
  }
  // Cut from the line itself, not joined from the words, which keeps the spacing inside the name.
  return aFirst < aWords.size() ? aLine.mid(aWords[aFirst].Start).trimmed() : QString();
}

}  // namespace

QString FoldedText(const QString& aText) {
  bool lAscii = true;
  for (QChar lChar : aText) lAscii = lAscii && lChar.unicode() < 0x80;
  if (lAscii) return aText.toLower();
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

namespace {

// The text of words aFirst to aFirst + aCount - 1 of the line, with its own spacing.
QString WordsText(const QString& aLine, const QList<TWord>& aWords, qsizetype aFirst, qsizetype aCount) {
  const TWord& lLast = aWords[aFirst + aCount - 1];
  return aLine.mid(aWords[aFirst].Start, lLast.Start + lLast.Text.size() - aWords[aFirst].Start);
}

// A quantity or a range in the first aCount words from aFirst. aHigh: the range's upper end.
// What a word of a quantity or a range may be: digits and their marks, or the words between.
bool QuantityLike(const QString& aWord) {
  static const QString kMarks = QStringLiteral("0123456789/⁄.,-–½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞");
  if (aWord == u"e" || aWord == u"and" || aWord == u"a" || aWord == u"to") return true;
  for (QChar lChar : aWord) {
    if (!kMarks.contains(lChar)) return false;
  }
  return true;
}

TQuantityRead QuantityWords(const QString& aLine, const QList<TWord>& aWords, qsizetype aFirst, qsizetype aCount,
                            TIngredientText& aResult, QString& aHigh) {
  for (qsizetype i = aFirst; i < aFirst + aCount; ++i) {
    if (!QuantityLike(aWords[i].Text)) return TQuantityRead::NotQuantity;
  }
  const QString lText = WordsText(aLine, aWords, aFirst, aCount);
  aHigh.clear();
  TQuantityRead lRead = ReadQuantityOf(lText, aResult.Quantity);
  if (lRead == TQuantityRead::NotQuantity) lRead = ReadRange(lText, aResult.Quantity, aHigh);
  if (lRead == TQuantityRead::TooBig) {
    aResult.Quantity = 0;
    aResult.TooBig = true;
    aResult.Written = lText;
  }
  return lRead;
}

const QRegularExpression& GluedQuantity() {
  static const QRegularExpression kGlued(QStringLiteral("^([0-9]+(?:[.,][0-9]+)?[½⅓⅔¼¾⅛⅜⅝⅞]?)(\\D.*)$"));
  return kGlued;
}

QString WithHigh(const QString& aHigh, const QString& aName) {
  return aHigh.isEmpty() ? aName : QStringLiteral("a %1 %2").arg(aHigh, aName);
}

// "Molho de tomate 200 gramas", "Manteiga 100g": the quantity and unit after the name.
bool QuantityAfterName(const QString& aLine, const QList<TWord>& aWords, TIngredientText& aResult) {
  const qsizetype lCount = aWords.size();
  const auto lMatch = GluedQuantity().match(aWords.back().Text);
  const int lGluedRow = lMatch.hasMatch() ? RowOfWritten(lMatch.captured(2)) : -1;
  if (lGluedRow >= 0 && lCount > 1) {
    TIngredientText lResult;
    if (ReadQuantityOf(lMatch.captured(1), lResult.Quantity) != TQuantityRead::Read) return false;
    lResult.Unit =
        FoldedText(lMatch.captured(2)) == FoldedText(BookUnit(lGluedRow)) ? lMatch.captured(2) : BookUnit(lGluedRow);
    lResult.Name = WordsText(aLine, aWords, 0, lCount - 1).trimmed();
    aResult = lResult;
    return true;
  }
  for (int lUnitWords = std::min<int>(Index().MostWords, int(lCount) - 2); lUnitWords >= 1; --lUnitWords) {
    QString lUnit;
    if (UnitAt(aWords, lCount - lUnitWords, lUnit) != lUnitWords) continue;
    for (int lQuantityWords = std::min<int>(3, int(lCount - lUnitWords) - 1); lQuantityWords >= 1; --lQuantityWords) {
      TIngredientText lResult;
      QString lHigh;
      const qsizetype lFirst = lCount - lUnitWords - lQuantityWords;
      if (QuantityWords(aLine, aWords, lFirst, lQuantityWords, lResult, lHigh) == TQuantityRead::NotQuantity) continue;
      lResult.Unit = lUnit;
      lResult.Name = WithHigh(lHigh, WordsText(aLine, aWords, 0, lFirst).trimmed());
      aResult = lResult;
      return true;
    }
  }
  return false;
}

// "pitada de sal", "dente de alho": a unit of more than one letter, "de" or "of", then the name;
// how a line with a unit and no quantity is written.
bool UnitFirst(const QString& aLine, const QList<TWord>& aWords, TIngredientText& aResult) {
  QString lUnit;
  const int lCount = UnitAt(aWords, 0, lUnit);
  if (lCount == 0 || lCount + 1 >= aWords.size() || lUnit.size() < 2) return false;
  const QString lLink = aWords[lCount].Text.toLower();
  if (lLink != u"de" && lLink != u"of") return false;
  aResult.Unit = lUnit;
  aResult.Name = NameFrom(aLine, aWords, lCount, true);
  return true;
}

// A list's bullet before the line: "- 1 cup sugar", "• 2 ovos".
QString WithoutBullet(const QString& aLine) {
  const QString lLine = aLine.trimmed();
  static const QString kBullets = QStringLiteral("-–—*•·");
  if (lLine.size() > 2 && kBullets.contains(lLine[0]) && lLine[1].isSpace()) return lLine.mid(2).trimmed();
  return lLine;
}

}  // namespace

TIngredientText ReadIngredientText(const QString& aText) {
  TIngredientText lResult;
  const QString aLine = WithoutBullet(aText);
  const QList<TWord> lWords = Words(aLine);
  if (lWords.isEmpty()) return lResult;
  // The quantity: a range or a whole with its fraction take up to five words ("1 1/2 a 2"), else
  // fewer; a unit may be glued to it ("100g", "1½kg").
  qsizetype lNext = 0;
  QString lHigh;
  for (int lCount = std::min<int>(5, int(lWords.size())); lCount >= 1 && lNext == 0; --lCount) {
    if (QuantityWords(aLine, lWords, 0, lCount, lResult, lHigh) != TQuantityRead::NotQuantity) lNext = lCount;
  }
  if (lNext == 0) {
    const auto lGlued = GluedQuantity().match(lWords[0].Text);
    const int lRow = lGlued.hasMatch() ? RowOfWritten(lGlued.captured(2)) : -1;
    if (lRow >= 0 && lWords.size() > 1 && ReadQuantity(lGlued.captured(1), lResult.Quantity)) {
      lResult.Unit = FoldedText(lGlued.captured(2)) == FoldedText(BookUnit(lRow)) ? lGlued.captured(2) : BookUnit(lRow);
      lResult.Name = NameFrom(aLine, lWords, 1, true);
      return lResult;
    }
    lResult = TIngredientText();
    if (QuantityAfterName(aLine, lWords, lResult) || UnitFirst(aLine, lWords, lResult)) return lResult;
    lResult = TIngredientText();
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
    lResult.Name = lNext < lWords.size() ? NameFrom(aLine, lWords, lNext, false) : QString();
  }
  lResult.Name = WithHigh(lHigh, lResult.Name);
  return lResult;
}

bool SplitUnitWord(QString& aName, QString& aUnit) {
  const QList<TWord> lWords = Words(aName);
  QString lUnit;
  const int lCount = UnitAt(lWords, 0, lUnit);
  QString lField;
  // Splits only units without an abbreviation: the others have their own field in a MealMaster
  // row, so "grande" at the start of a name is left there. "copo de leite" gives "copo" and
  // "leite"; "copo" alone stays a name.
  if (lCount == 0 || lCount >= lWords.size() || MealMasterOfUnit(lUnit, lField)) return false;
  aUnit = lUnit;
  aName = NameFrom(aName, lWords, lCount, true);
  return true;
}

QString IngredientText(double aQuantity, const QString& aUnit, const QString& aName) {
  QStringList lParts;
  const QString lQuantity = QuantityText(aQuantity);
  if (!lQuantity.isEmpty()) lParts << lQuantity;
  // A range's upper end right after the unit, where reading the line looks for it ("1 xícara a 2 farinha").
  static const QRegularExpression kRangeEnd(QStringLiteral("^a \\d"));
  if (!aUnit.isEmpty()) {
    lParts << aUnit;
    if (!kRangeEnd.match(aName).hasMatch()) lParts << QStringLiteral("de");
  }
  lParts << aName;
  return lParts.join(u' ');
}
