// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/MealMaster.h"

#include "exchange/Quantity.h"
#include "exchange/TextFile.h"
#include "exchange/Units.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>

namespace {

enum class TFraming { Mmmmm, Dashes };
// In the order a recipe passes through them. Within a recipe oPart moves only forward, and a part
// may be skipped.
enum class TPart { Outside, Header, Ingredients, Directions, Notes };

constexpr int kNameColumn = 11;         // where the name starts in an ingredient column
constexpr int kNameWidth = 28;          // what a column holds of it before a continuation line
const int kSecondColumns[] = {41, 40};  // where the second column of a two-column list starts

// Sets aFraming only when it returns true. A bare "-----" is not enough to start a recipe, because
// in that framing the same line ends one.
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
  // StartsRecipe alone would take a heading such as "MMMMM-----FROSTING-----" for a new recipe, so
  // the program's name must be in the line as well.
  TFraming lFraming;
  return StartsRecipe(aLine, lFraming) && aLine.contains(QStringLiteral("meal-master"), Qt::CaseInsensitive);
}

QStringView RightTrimmed(QStringView aLine) {
  qsizetype lEnd = aLine.size();
  while (lEnd > 0 && aLine[lEnd - 1].isSpace()) --lEnd;
  return aLine.left(lEnd);
}

// The end lines stand at the first column: an indented "MMMMM" is text a writer kept from being one.
bool EndsRecipe(QStringView aLine, TFraming aFraming) {
  const QStringView lLine = RightTrimmed(aLine);
  if (aFraming == TFraming::Mmmmm) return lLine == u"MMMMM";
  if (lLine.size() < 5) return false;
  for (QChar lChar : lLine) {
    if (lChar != u'-') return false;
  }
  return true;
}

// "MMMMM-----FROSTING-----", "----FROSTING----": the heading's text; an empty text for a bare
// "MMMMM-----" rule. False for anything else, and for a line that does not start at the first
// column. Read by hand, not by a pattern: a pattern with a lazy middle between two runs of dashes
// backtracks over every dash of a long line, once for every character before it.
bool Heading(QStringView aRaw, QString& aText) {
  const QStringView lLine = RightTrimmed(aRaw);
  if (lLine.isEmpty() || (lLine[0] != u'-' && lLine[0] != u'M')) return false;
  QStringView lRest = lLine;
  if (lLine.startsWith(u"MMMMM")) {
    lRest = lLine.mid(5);
    if (lRest.isEmpty() || lRest[0] != u'-') return false;
    qsizetype lDash = 0;
    while (lDash < lRest.size() && lRest[lDash] == u'-') ++lDash;
    if (lDash == lRest.size()) {
      aText.clear();
      return true;
    }
  }
  qsizetype lLead = 0;
  while (lLead < lRest.size() && lRest[lLead] == u'-') ++lLead;
  qsizetype lTrail = 0;
  while (lTrail < lRest.size() - lLead && lRest[lRest.size() - 1 - lTrail] == u'-') ++lTrail;
  if (lLead < 2 || lTrail < 2) return false;
  const QStringView lMiddle = lRest.mid(lLead, lRest.size() - lLead - lTrail).trimmed();
  if (lMiddle.isEmpty()) return false;
  aText = lMiddle.toString();
  return true;
}

// What a reader takes for the framing when it stands at the first column.
bool IsFraming(QStringView aLine) {
  TFraming lFraming;
  QString lText;
  const QString lLine = aLine.toString();
  return StartsRecipe(lLine, lFraming) || EndsRecipe(aLine, TFraming::Mmmmm) || EndsRecipe(aLine, TFraming::Dashes) ||
         Heading(aLine, lText);
}

qsizetype Indentation(QStringView aLine) {
  qsizetype lLead = 0;
  while (lLead < aLine.size() && aLine[lLead] == u' ') ++lLead;
  return lLead;
}

// A line of text the writer moved one blank in so that it would not read as the framing.
bool IsKeptFromFraming(QStringView aLine) { return aLine.startsWith(u' ') && IsFraming(aLine.mid(Indentation(aLine))); }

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

// The quantity field: a quantity, or a range whose upper end goes before the name ("a 2").
TQuantityRead QuantityField(QStringView aField, TIngredientText& aLine, QString& aHigh) {
  aHigh.clear();
  const TQuantityRead lRead = ReadQuantityOf(aField, aLine.Quantity);
  if (lRead != TQuantityRead::NotQuantity) return lRead;
  return ReadRange(aField, aLine.Quantity, aHigh);
}

// One ingredient column: quantity, unit, name in their columns. aContinued: a "-" line that goes
// on with the name above; aText then keeps the line's text as written.
bool IngredientColumn(QStringView aText, TIngredientText& aLine, bool& aContinued, QString& aWritten) {
  if (aText.size() > 7 && aText[7] != u' ') return false;
  if (aText.size() > 10 && aText[10] != u' ') return false;
  const QString lName = aText.mid(kNameColumn).trimmed().toString();
  const QStringView lQuantity = aText.left(7).trimmed();
  if (lName.isEmpty()) return false;
  TIngredientText lLine;
  QString lHigh;
  if (!lQuantity.isEmpty()) {
    const TQuantityRead lRead = QuantityField(lQuantity, lLine, lHigh);
    if (lRead == TQuantityRead::NotQuantity) return false;
    if (lRead == TQuantityRead::TooBig) {
      lLine.TooBig = true;
      lLine.Written = lQuantity.toString();
    }
  }
  if (!UnitOfMealMaster(aText.mid(8, 2), lLine.Unit)) return false;
  aContinued = lQuantity.isEmpty() && aText.mid(8, 2).trimmed().isEmpty() && lName.startsWith(u'-');
  aWritten = lName;
  lLine.Name = aContinued ? lName.mid(1).trimmed() : lName;
  // A unit MealMaster has no abbreviation for travels in the name ("copo de leite").
  if (!aContinued && lLine.Unit.isEmpty()) SplitUnitWord(lLine.Name, lLine.Unit);
  if (!lHigh.isEmpty()) lLine.Name = QStringLiteral("a %1 %2").arg(lHigh, lLine.Name);
  aLine = lLine;
  return true;
}

struct TColumnItem {
  TIngredientText Line;
  bool Continued = false;
  QString Written;  // the name field as written, for a continuation with nothing to go on
};

// An ingredient line in one column, in two (both columns given back), or in the second column
// alone (aRightOnly).
bool IngredientRow(const QString& aLine, QList<TColumnItem>& aItems, bool& aRightOnly) {
  aItems.clear();
  aRightOnly = false;
  for (int lStart : kSecondColumns) {
    if (aLine.size() <= lStart + kNameColumn || aLine[lStart - 1] != u' ') continue;
    TColumnItem lLeft, lRight;
    const QStringView lLeftText = QStringView(aLine).left(lStart);
    if (!IngredientColumn(QStringView(aLine).mid(lStart), lRight.Line, lRight.Continued, lRight.Written)) continue;
    if (lLeftText.trimmed().isEmpty()) {
      aItems = {lRight};
      aRightOnly = true;
      return true;
    }
    if (IngredientColumn(lLeftText, lLeft.Line, lLeft.Continued, lLeft.Written)) {
      aItems = {lLeft, lRight};
      return true;
    }
  }
  TColumnItem lItem;
  if (!IngredientColumn(aLine, lItem.Line, lItem.Continued, lItem.Written)) return false;
  aItems = {lItem};
  return true;
}

// A line laid out as an ingredient, with a quantity, that still is none (a unit no table knows).
bool IngredientShaped(const QString& aLine) {
  if (aLine.size() <= kNameColumn || aLine[7] != u' ' || aLine.mid(kNameColumn).trimmed().isEmpty()) return false;
  const QStringView lQuantity = QStringView(aLine).left(7).trimmed();
  TIngredientText lLine;
  QString lHigh;
  return !lQuantity.isEmpty() && QuantityField(lQuantity, lLine, lHigh) != TQuantityRead::NotQuantity;
}

// The lines without the indentation all of them share; a line a writer kept from the framing
// loses its one blank instead, and does not count.
QStringList Unindented(QStringList aLines, const QList<bool>& aKept) {
  qsizetype lIndent = -1;
  for (qsizetype i = 0; i < aLines.size(); ++i) {
    const QString& lLine = aLines[i];
    if (aKept[i] || lLine.trimmed().isEmpty()) continue;
    qsizetype lLead = 0;
    while (lLead < lLine.size() && lLine[lLead].isSpace()) ++lLead;
    lIndent = lIndent < 0 ? lLead : std::min(lIndent, lLead);
  }
  for (qsizetype i = 0; i < aLines.size(); ++i) {
    QString& lLine = aLines[i];
    if (aKept[i])
      lLine = lLine.mid(1);
    else
      lLine = lLine.trimmed().isEmpty() ? QString() : lLine.mid(std::max<qsizetype>(lIndent, 0));
  }
  return aLines;
}

QString TrimmedEnd(const QString& aLine) { return RightTrimmed(aLine).toString(); }

class TMealMasterReader {
public:
  TMealMasterReader(const QString& aFile, const TRecipeSink& aSink, TReadStats& aStats)
      : oFile(aFile), oSink(aSink), oStats(aStats) {}

  // False when the sink wants no more.
  bool Line(int aNumber, const QString& aLine) {
    if (oPart == TPart::Outside) {
      if (StartsRecipe(aLine, oFraming)) Begin(aNumber);
      return true;
    }
    if (EndsRecipe(aLine, oFraming)) return Finish();
    if (IsHeaderLine(aLine)) {
      // The recipe before was never closed: it is left out, and this one read on its own.
      LeaveOut(
          QStringLiteral("a receita que começa nesta linha não termina antes da seguinte, na linha %1").arg(aNumber));
      StartsRecipe(aLine, oFraming);
      Begin(aNumber);
      return true;
    }
    QString lName, lValue;
    switch (oPart) {
      case TPart::Header:
        if (aLine.trimmed().isEmpty()) return true;
        if (HeaderField(aLine, lName, lValue)) {
          if (lName == u"title")
            oFields.Title = lValue;
          else if (lName == u"categories")
            oFields.Categories = lValue.split(u',');
          else
            oFields.Yield = lValue;
          return true;
        }
        oPart = TPart::Ingredients;
        [[fallthrough]];
      case TPart::Ingredients:
        if (Ingredient(aLine)) return true;
        FlushColumns();
        PendingToDirections();
        oPart = TPart::Directions;
        [[fallthrough]];
      case TPart::Directions:
        if (IsKeptFromFraming(aLine)) {
          Text(oFields.Directions, oDirectionsKept, aLine, true);
        } else if (NotesMarker(aLine, lValue)) {
          oPart = TPart::Notes;
          if (!lValue.isEmpty()) Text(oFields.Notes, oNotesKept, lValue, false);
        } else if (Heading(aLine, lValue)) {
          if (!lValue.isEmpty()) Text(oFields.Directions, oDirectionsKept, lValue, false);
        } else {
          Text(oFields.Directions, oDirectionsKept, TrimmedEnd(aLine), false);
        }
        return true;
      case TPart::Notes:
        Text(oFields.Notes, oNotesKept, TrimmedEnd(aLine), IsKeptFromFraming(aLine));
        return true;
      case TPart::Outside:
        return true;
    }
    return true;
  }

  // The file's end: a recipe still open was never closed.
  void End() {
    if (oPart != TPart::Outside)
      LeaveOut(QStringLiteral("a receita que começa nesta linha não termina (falta a linha \"%1\")")
                   .arg(oFraming == TFraming::Mmmmm ? QStringLiteral("MMMMM") : QStringLiteral("-----")));
    if (oRead > 0) return;
    if (!oStats.LeftOut.empty())
      throw EFormatError(
          oFile, oStats.LeftOut.front().Line,
          QStringLiteral("nenhuma receita do arquivo se lê; a primeira: %1").arg(oStats.LeftOut.front().Why));
    throw EFormatError(oFile, 1, QStringLiteral("nenhuma receita MealMaster no arquivo"));
  }

private:
  void Begin(int aNumber) {
    oPart = TPart::Header;
    oStart = aNumber;
    oFields = TRecipeFields();
    oDirectionsKept.clear();
    oNotesKept.clear();
    oLeft.clear();
    oRight.clear();
    oPending = false;
    oPendingBlanks.clear();
  }

  static void Text(QStringList& aLines, QList<bool>& aKept, const QString& aLine, bool aIsKept) {
    aLines << aLine;
    aKept << aIsKept;
  }

  // A line of the ingredient list: blank, heading, ingredient row or a line shaped as one that
  // does not read (to the preparation). False for the first line of the directions.
  bool Ingredient(const QString& aLine) {
    QString lHeading;
    if (aLine.trimmed().isEmpty()) {
      FlushColumns();
      if (oPending) oPendingBlanks << aLine;
      return true;
    }
    if (Heading(aLine, lHeading)) {
      FlushColumns();
      Pending();
      if (!lHeading.isEmpty()) Moved(lHeading, kMovedHeading);
      return true;
    }
    // An indented heading is one when ingredients follow it; before the directions it is their
    // first line, as a writer keeps a line of text from reading as the framing.
    const qsizetype lIndent = Indentation(aLine);
    if (lIndent > 0 && Heading(QStringView(aLine).mid(lIndent), lHeading)) {
      FlushColumns();
      Pending();
      oPending = true;
      oPendingLine = aLine;
      oPendingText = lHeading;
      return true;
    }
    QList<TColumnItem> lItems;
    bool lRightOnly = false;
    if (IngredientRow(aLine, lItems, lRightOnly)) {
      Pending();
      if (lRightOnly) {
        AddToColumn(oRight, lItems[0]);
      } else {
        AddToColumn(oLeft, lItems[0]);
        if (lItems.size() > 1) AddToColumn(oRight, lItems[1]);
      }
      return true;
    }
    if (IngredientShaped(aLine)) {
      Pending();
      Moved(aLine.trimmed(), kMovedUnread);
      return true;
    }
    return false;
  }

  // The indented heading held back was one: ingredients follow it.
  void Pending() {
    if (!oPending) return;
    if (!oPendingText.isEmpty()) Moved(oPendingText, kMovedHeading);
    oPending = false;
    oPendingBlanks.clear();
  }

  // The line held back starts the directions.
  void PendingToDirections() {
    if (!oPending) return;
    Text(oFields.Directions, oDirectionsKept, TrimmedEnd(oPendingLine), IsKeptFromFraming(oPendingLine));
    for (const QString& lBlank : oPendingBlanks) Text(oFields.Directions, oDirectionsKept, TrimmedEnd(lBlank), false);
    oPending = false;
    oPendingBlanks.clear();
  }

  void Moved(const QString& aText, const QString& aWhy) {
    oFields.Moved << aText;
    oStats.Moved(aWhy);
  }

  // Goes on with a name; a continuation with no name above it in its column is text, "-" and all.
  void AddToColumn(std::vector<TIngredientText>& aColumn, const TColumnItem& aItem) {
    if (!aItem.Continued)
      aColumn.push_back(aItem.Line);
    else if (!aColumn.empty())
      aColumn.back().Name += u' ' + aItem.Line.Name;
    else
      Moved(aItem.Written, kMovedOrphan);
  }

  // A two-column list reads down the first column, then down the second.
  void FlushColumns() {
    for (auto* lColumn : {&oLeft, &oRight}) {
      for (TIngredientText& lLine : *lColumn) oFields.Lines.push_back(std::move(lLine));
      lColumn->clear();
    }
  }

  bool Finish() {
    FlushColumns();
    PendingToDirections();
    oFields.Directions = Unindented(oFields.Directions, oDirectionsKept);
    oFields.Notes = Unindented(oFields.Notes, oNotesKept);
    oPart = TPart::Outside;
    const QString lRefused = RefusedFields(oFields);
    if (!lRefused.isEmpty()) {
      oStats.LeftOut.push_back({oFields.Title.simplified(), oStart, lRefused});
      return true;
    }
    ++oRead;
    return oSink({MakeRecipe(std::move(oFields)), oStart});
  }

  void LeaveOut(const QString& aWhy) {
    oStats.LeftOut.push_back({oFields.Title.simplified(), oStart, aWhy});
    oPart = TPart::Outside;
  }

  QString oFile;
  const TRecipeSink& oSink;
  TReadStats& oStats;
  TPart oPart = TPart::Outside;
  TFraming oFraming = TFraming::Mmmmm;
  int oStart = 0;
  int oRead = 0;
  TRecipeFields oFields;
  QList<bool> oDirectionsKept, oNotesKept;
  std::vector<TIngredientText> oLeft, oRight;
  bool oPending = false;  // an indented heading waits for the next line to say what it is
  QString oPendingLine, oPendingText;
  QStringList oPendingBlanks;  // blank lines after it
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
  // Splitting an empty text would give one empty line, and the writer would then add a notes
  // section with nothing in it.
  return lText.isEmpty() ? QStringList() : lText.split(u'\n');
}

// A line of the preparation or the notes as written: one blank in when a reader would take it for
// the framing, no control character no reader takes back.
QString KeptText(const QString& aLine) {
  const QString lLine = WithoutControls(aLine);
  return IsFraming(QStringView(lLine).mid(Indentation(lLine))) ? u' ' + lLine : lLine;
}

void WriteRecipe(const TReceita& aReceita, QString& aOut) {
  const auto lLine = [&aOut](const QString& aText) {
    aOut += aText;
    aOut += u'\n';
  };
  const TNotesParts lNotes = SplitNotes(WithoutControls(aReceita.Obs()));
  QStringList lCategories = {WithoutControls(aReceita.Categoria()).simplified()};
  lCategories << lNotes.Categories;
  lLine(QStringLiteral("MMMMM----------------Meal-Master recipe exported by Mexolar-----------------"));
  lLine(QString());
  lLine(QStringLiteral("      Title: ") + WithoutControls(aReceita.Titulo()).simplified());
  lLine(QStringLiteral(" Categories: ") + lCategories.join(QStringLiteral(", ")));
  lLine(QStringLiteral("   Servings: ") + QString::number(aReceita.Rendimeneto()));
  lLine(QString());
  for (const auto& lIngrediente : aReceita.LstIngrediente()) {
    QString lUnit;
    QString lName = WithoutControls(lIngrediente->Descricao()).simplified();
    if (!MealMasterOfUnit(lIngrediente->Unidade(), lUnit))
      lName = WithoutControls(lIngrediente->Unidade()).simplified() + QStringLiteral(" de ") + lName;
    const QStringList lPieces = NamePieces(lName);
    lLine(QuantityText(lIngrediente->Quantidade()).rightJustified(7) + u' ' + lUnit.leftJustified(2) + u' ' +
          lPieces[0]);
    for (qsizetype i = 1; i < lPieces.size(); ++i) lLine(QString(kNameColumn, u' ') + u'-' + lPieces[i]);
  }
  if (aReceita.LstIngrediente().Count() > 0) lLine(QString());
  for (const QString& lText : TextLines(aReceita.Preparo())) lLine(KeptText(lText));
  // The further categories are in "Categories:" now; the rest of the notes as they stand.
  QStringList lNoteLines = lNotes.Notes;
  if (!lNoteLines.isEmpty() && !lNotes.Times.isEmpty()) lNoteLines << QString();
  lNoteLines << lNotes.Times;
  if (!lNoteLines.isEmpty()) {
    lLine(QString());
    lLine(QStringLiteral("Observações:"));
    for (const QString& lText : lNoteLines) lLine(KeptText(lText));
  }
  lLine(QString());
  lLine(QStringLiteral("MMMMM"));
  lLine(QString());
}

}  // namespace

TReadStats ReadMealMasterStream(QIODevice& aFile, const QString& aName, const TRecipeSink& aSink) {
  TReadStats lStats;
  TLineReader lReader(aFile);
  TLineDecoder lDecoder(aName);
  TMealMasterReader lRead(aName, aSink, lStats);
  QByteArrayView lBytes;
  bool lGoOn = true;
  while (lGoOn && lReader.Next(lBytes)) lGoOn = lRead.Line(lReader.Number(), lDecoder.Line(lBytes, lReader.Number()));
  if (lGoOn) lRead.End();
  lStats.Encoding = lDecoder.Encoding();
  lStats.DroppedControls = lDecoder.DroppedControls();
  return lStats;
}

TRecipeFile ReadMealMaster(const QByteArray& aBytes, const QString& aFile) {
  QBuffer lBuffer;
  lBuffer.setData(aBytes);
  lBuffer.open(QIODevice::ReadOnly);
  TRecipeFile lFile;
  static_cast<TReadStats&>(lFile) = ReadMealMasterStream(lBuffer, aFile, [&lFile](TRecipeRead&& aRead) {
    lFile.Recipes.push_back(std::move(aRead));
    return true;
  });
  return lFile;
}

bool WriteMealMasterTo(const QList<const TReceita*>& aRecipes, QIODevice& aFile) {
  QString lOut;
  for (qsizetype i = 0; i < aRecipes.size(); ++i) {
    WriteRecipe(*aRecipes[i], lOut);
    // A few hundred recipes a write: the window stays small and the writes few.
    if (lOut.size() > (1 << 18) || i + 1 == aRecipes.size()) {
      const QByteArray lBytes = lOut.toUtf8();
      if (aFile.write(lBytes) != lBytes.size()) return false;
      lOut.clear();
    }
  }
  return true;
}

QByteArray WriteMealMaster(const QList<const TReceita*>& aRecipes) {
  QBuffer lBuffer;
  lBuffer.open(QIODevice::WriteOnly);
  WriteMealMasterTo(aRecipes, lBuffer);
  return lBuffer.data();
}
