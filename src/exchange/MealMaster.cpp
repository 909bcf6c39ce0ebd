// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/MealMaster.h"

#include "exchange/Quantity.h"
#include "exchange/TextFile.h"
#include "exchange/Units.h"

#include <QRegularExpression>

namespace {

enum class TFraming { Mmmmm, Dashes };
enum class TPart { Outside, Header, Ingredients, Directions, Notes };

constexpr int kNameColumn = 11;         // where the name starts in an ingredient column
constexpr int kNameWidth = 28;          // what a column holds of it before a continuation line
const int kSecondColumns[] = {41, 40};  // where the second column of a two-column list starts

bool StartsRecipe(const QString& aLine, TFraming& aFraming) {
  if (aLine.startsWith(QStringLiteral("MMMMM-"))) {
    aFraming = TFraming::Mmmmm;
    return true;
  }
  if (aLine.startsWith(QStringLiteral("-----")) && aLine.contains(QStringLiteral("meal-master"), Qt::CaseInsensitive)) {
    aFraming = TFraming::Dashes;
    return true;
  }
  return false;
}

// A new recipe's header line inside a recipe: the one before was never closed.
bool IsHeaderLine(const QString& aLine) {
  TFraming lFraming;
  return StartsRecipe(aLine, lFraming) && aLine.contains(QStringLiteral("meal-master"), Qt::CaseInsensitive);
}

bool EndsRecipe(const QString& aLine, TFraming aFraming) {
  static const QRegularExpression kDashes(QStringLiteral("^-{5,}$"));
  const QStringView lLine = QStringView(aLine).trimmed();
  if (aFraming == TFraming::Mmmmm) return lLine == u"MMMMM";
  return lLine.startsWith(u'-') && kDashes.match(lLine.toString()).hasMatch();
}

// "MMMMM-----FROSTING-----", "----FROSTING----": the heading's text; an empty text for a bare
// "MMMMM-----" rule. False for anything else.
bool Heading(const QString& aLine, QString& aText) {
  static const QRegularExpression kHeading(QStringLiteral("^(?:MMMMM)?-{2,}\\s*([^-].*?)\\s*-{2,}$"));
  static const QRegularExpression kRule(QStringLiteral("^MMMMM-+$"));
  // Most lines are neither: both patterns start with a dash or with the M of "MMMMM".
  const QStringView lView = QStringView(aLine).trimmed();
  if (lView.isEmpty() || (lView[0] != u'-' && lView[0] != u'M')) return false;
  const QString lLine = lView.toString();
  if (kRule.match(lLine).hasMatch()) {
    aText.clear();
    return true;
  }
  const auto lMatch = kHeading.match(lLine);
  if (!lMatch.hasMatch()) return false;
  aText = lMatch.captured(1);
  return true;
}

bool HeaderField(const QString& aLine, QString& aName, QString& aValue) {
  static const QRegularExpression kField(QStringLiteral("^\\s*(Title|Categories|Yield|Servings)\\s*:\\s*(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
  if (!aLine.contains(u':')) return false;
  const auto lMatch = kField.match(aLine);
  if (!lMatch.hasMatch()) return false;
  aName = lMatch.captured(1).toLower();
  aValue = lMatch.captured(2).trimmed();
  return true;
}

bool NotesMarker(const QString& aLine, QString& aRest) {
  static const QRegularExpression kMarker(QStringLiteral("^\\s*(?:Observações|Notes)\\s*:\\s*(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
  if (!aLine.contains(u':')) return false;
  const auto lMatch = kMarker.match(aLine);
  if (!lMatch.hasMatch()) return false;
  aRest = lMatch.captured(1);
  return true;
}

// One ingredient column: quantity, unit, name in their columns. aContinued: a "-" line that goes
// on with the name above.
bool IngredientColumn(QStringView aText, TIngredientText& aLine, bool& aContinued) {
  if (aText.size() > 7 && aText[7] != u' ') return false;
  if (aText.size() > 10 && aText[10] != u' ') return false;
  const QString lName = aText.mid(kNameColumn).trimmed().toString();
  const QStringView lQuantity = aText.left(7).trimmed();
  if (lName.isEmpty()) return false;
  TIngredientText lLine;
  if (!lQuantity.isEmpty() && !ReadQuantity(lQuantity, lLine.Quantity)) return false;
  if (!UnitOfMealMaster(aText.mid(8, 2), lLine.Unit)) return false;
  aContinued = lQuantity.isEmpty() && aText.mid(8, 2).trimmed().isEmpty() && lName.startsWith(u'-');
  lLine.Name = aContinued ? lName.mid(1).trimmed() : lName;
  // A unit MealMaster has no abbreviation for travels in the name ("copo de leite").
  if (!aContinued && lLine.Unit.isEmpty()) SplitUnitWord(lLine.Name, lLine.Unit);
  aLine = lLine;
  return true;
}

struct TColumnItem {
  TIngredientText Line;
  bool Continued = false;
};

// An ingredient line in one column, or in two (both columns given back).
bool IngredientRow(const QString& aLine, QList<TColumnItem>& aItems) {
  aItems.clear();
  for (int lStart : kSecondColumns) {
    if (aLine.size() <= lStart + kNameColumn || aLine[lStart - 1] != u' ') continue;
    TColumnItem lLeft, lRight;
    if (IngredientColumn(QStringView(aLine).left(lStart), lLeft.Line, lLeft.Continued) &&
        IngredientColumn(QStringView(aLine).mid(lStart), lRight.Line, lRight.Continued)) {
      aItems = {lLeft, lRight};
      return true;
    }
  }
  TColumnItem lItem;
  if (!IngredientColumn(aLine, lItem.Line, lItem.Continued)) return false;
  aItems = {lItem};
  return true;
}

// Goes on with a name, or starts a line when there is none to go on with.
void AddToColumn(std::vector<TIngredientText>& aColumn, const TColumnItem& aItem) {
  if (aItem.Continued && !aColumn.empty())
    aColumn.back().Name += u' ' + aItem.Line.Name;
  else
    aColumn.push_back(aItem.Line);
}

// The directions without the indentation all their lines share.
QStringList Unindented(QStringList aLines) {
  qsizetype lIndent = -1;
  for (const QString& lLine : aLines) {
    if (lLine.trimmed().isEmpty()) continue;
    qsizetype lLead = 0;
    while (lLead < lLine.size() && lLine[lLead].isSpace()) ++lLead;
    lIndent = lIndent < 0 ? lLead : std::min(lIndent, lLead);
  }
  for (QString& lLine : aLines)
    lLine = lLine.trimmed().isEmpty() ? QString() : lLine.mid(std::max<qsizetype>(lIndent, 0));
  return aLines;
}

class TMealMasterReader {
public:
  TMealMasterReader(const QString& aFile) : oFile(aFile) {}

  TRecipeFile Read(const QByteArray& aBytes) {
    const TTextLines lText = DecodeText(aBytes, oFile);
    oResult.Encoding = lText.Encoding;
    for (qsizetype i = 0; i < lText.Lines.size(); ++i) Line(int(i) + 1, lText.Lines[i]);
    if (oPart != TPart::Outside)
      throw EFormatError(oFile, oStart,
                         QStringLiteral("a receita que começa nesta linha não termina (falta a linha \"%1\")")
                             .arg(oFraming == TFraming::Mmmmm ? QStringLiteral("MMMMM") : QStringLiteral("-----")));
    if (oResult.Recipes.empty()) throw EFormatError(oFile, 1, QStringLiteral("nenhuma receita MealMaster no arquivo"));
    return std::move(oResult);
  }

private:
  void Line(int aNumber, const QString& aRaw) {
    const QString lLine = aRaw;
    if (oPart == TPart::Outside) {
      if (StartsRecipe(lLine, oFraming)) {
        oPart = TPart::Header;
        oStart = aNumber;
        oFields = TRecipeFields();
      }
      return;
    }
    if (EndsRecipe(lLine, oFraming)) {
      Finish();
      return;
    }
    if (IsHeaderLine(lLine))
      throw EFormatError(oFile, oStart,
                         QStringLiteral("a receita que começa nesta linha não termina antes da "
                                        "seguinte, na linha %1")
                             .arg(aNumber));
    QString lName, lValue;
    switch (oPart) {
      case TPart::Header:
        if (lLine.trimmed().isEmpty()) return;
        if (HeaderField(lLine, lName, lValue)) {
          if (lName == u"title")
            oFields.Title = lValue;
          else if (lName == u"categories")
            oFields.Categories = lValue.split(u',');
          else
            oFields.Yield = lValue;
          return;
        }
        oPart = TPart::Ingredients;
        [[fallthrough]];
      case TPart::Ingredients:
        if (Ingredient(lLine)) return;
        FlushColumns();
        oPart = TPart::Directions;
        [[fallthrough]];
      case TPart::Directions:
        if (NotesMarker(lLine, lValue)) {
          oPart = TPart::Notes;
          if (!lValue.isEmpty()) oFields.Notes << lValue;
        } else if (Heading(lLine, lValue)) {
          if (!lValue.isEmpty()) oFields.Directions << lValue;
        } else {
          oFields.Directions << TrimmedEnd(lLine);
        }
        return;
      case TPart::Notes:
        oFields.Notes << TrimmedEnd(lLine);
        return;
      case TPart::Outside:
        return;
    }
  }

  // A line of the ingredient list: blank, heading or ingredient row. False for the first line of
  // the directions.
  bool Ingredient(const QString& aLine) {
    QString lHeading;
    if (aLine.trimmed().isEmpty()) {
      FlushColumns();
      return true;
    }
    if (Heading(aLine, lHeading)) {
      FlushColumns();
      if (!lHeading.isEmpty()) {
        oFields.Moved << lHeading;
        ++oResult.MovedLines;
      }
      return true;
    }
    QList<TColumnItem> lItems;
    if (!IngredientRow(aLine, lItems)) return false;
    AddToColumn(oLeft, lItems[0]);
    if (lItems.size() > 1) AddToColumn(oRight, lItems[1]);
    return true;
  }

  // A two-column list reads down the first column, then down the second.
  void FlushColumns() {
    for (auto* lColumn : {&oLeft, &oRight}) {
      for (TIngredientText& lLine : *lColumn) oFields.Lines.push_back(std::move(lLine));
      lColumn->clear();
    }
  }

  void Finish() {
    FlushColumns();
    oFields.Directions = Unindented(oFields.Directions);
    oFields.Notes = Unindented(oFields.Notes);
    oResult.Recipes.push_back({MakeRecipe(std::move(oFields)), oStart});
    oFields = TRecipeFields();
    oPart = TPart::Outside;
  }

  static QString TrimmedEnd(const QString& aLine) {
    qsizetype lEnd = aLine.size();
    while (lEnd > 0 && aLine[lEnd - 1].isSpace()) --lEnd;
    return aLine.left(lEnd);
  }

  QString oFile;
  TRecipeFile oResult;
  TPart oPart = TPart::Outside;
  TFraming oFraming = TFraming::Mmmmm;
  int oStart = 0;
  TRecipeFields oFields;
  std::vector<TIngredientText> oLeft, oRight;
};

// A name in pieces that fit the column, broken at blanks.
QStringList NamePieces(const QString& aName) {
  QStringList lPieces;
  QString lPiece;
  for (const QString& lWord : aName.split(u' ')) {
    if (!lPiece.isEmpty() && lPiece.size() + 1 + lWord.size() > kNameWidth) {
      lPieces << lPiece;
      lPiece = lWord;
    } else {
      lPiece = lPiece.isEmpty() ? lWord : lPiece + u' ' + lWord;
    }
  }
  lPieces << lPiece;
  return lPieces;
}

QStringList TextLines(const QString& aText) {
  QString lText = aText;
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lText.replace(u'\r', u'\n');
  return lText.isEmpty() ? QStringList() : lText.split(u'\n');
}

}  // namespace

TRecipeFile ReadMealMaster(const QByteArray& aBytes, const QString& aFile) {
  return TMealMasterReader(aFile).Read(aBytes);
}

QByteArray WriteMealMaster(const QList<const TReceita*>& aRecipes) {
  QString lOut;
  lOut.reserve(aRecipes.size() * 1024);
  const auto lLine = [&lOut](const QString& aText) {
    lOut += aText;
    lOut += u'\n';
  };
  for (const TReceita* lReceita : aRecipes) {
    lLine(QStringLiteral("MMMMM----------------Meal-Master recipe exported by Mexolar-----------------"));
    lLine(QString());
    lLine(QStringLiteral("      Title: ") + lReceita->Titulo().simplified());
    lLine(QStringLiteral(" Categories: ") + lReceita->Categoria().simplified());
    lLine(QStringLiteral("   Servings: ") + QString::number(lReceita->Rendimeneto()));
    lLine(QString());
    for (const auto& lIngrediente : lReceita->LstIngrediente()) {
      QString lUnit;
      QString lName = lIngrediente->Descricao().simplified();
      if (!MealMasterOfUnit(lIngrediente->Unidade(), lUnit))
        lName = lIngrediente->Unidade().simplified() + QStringLiteral(" de ") + lName;
      const QStringList lPieces = NamePieces(lName);
      lLine(QuantityText(lIngrediente->Quantidade()).rightJustified(7) + u' ' + lUnit.leftJustified(2) + u' ' +
            lPieces[0]);
      for (qsizetype i = 1; i < lPieces.size(); ++i) lLine(QString(kNameColumn, u' ') + u'-' + lPieces[i]);
    }
    if (lReceita->LstIngrediente().Count() > 0) lLine(QString());
    for (const QString& lText : TextLines(lReceita->Preparo())) lLine(lText);
    const QStringList lNotes = TextLines(lReceita->Obs());
    if (!lNotes.isEmpty()) {
      lLine(QString());
      lLine(QStringLiteral("Observações:"));
      for (const QString& lText : lNotes) lLine(lText);
    }
    lLine(QString());
    lLine(QStringLiteral("MMMMM"));
    lLine(QString());
  }
  return lOut.toUtf8();
}
