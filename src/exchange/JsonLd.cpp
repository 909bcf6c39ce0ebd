// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/JsonLd.h"

#include "exchange/ImagensReceita.h"
#include "exchange/TextFile.h"
#include "exchange/Units.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// Reads schema.org recipes from JSON-LD and writes them back. TJsonLdStream cuts the input into
// elements, CollectRecipeObjects finds the objects that pass this test on "@type" (one name or an
// array of them), and RecipeOfJsonLd turns each into a recipe handed to the caller's sink, or into
// a LeftOut entry with the reason. Counters travel in one TReadStats through all the helpers.
// Writing goes the other way through JsonLdOfRecipe, with DurationIso undoing DurationText.
bool IsRecipe(const QJsonObject& aObject) {
  const QJsonValue lType = aObject.value(QStringLiteral("@type"));
  const QJsonArray lTypes = lType.isArray() ? lType.toArray() : QJsonArray{lType};
  for (const QJsonValue& lOne : lTypes) {
    const QString lName = lOne.toString();
    if (lName == u"Recipe" || lName == u"schema:Recipe" || lName.endsWith(QStringLiteral("schema.org/Recipe")))
      return true;
  }
  return false;
}

namespace {

// Named entities cooking sites use: the markup's own, fractions and punctuation; the accented
// letters are made below from their base letter and accent.
const QHash<QString, QString>& NamedEntities() {
  // Built once, on the first call, and shared afterwards; callers get a reference to the static
  // table.
  static const QHash<QString, QString> kEntities = [] {
    QHash<QString, QString> lEntities = {
        {QStringLiteral("amp"), QStringLiteral("&")},    {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},     {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},   {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("frac12"), QStringLiteral("½")}, {QStringLiteral("frac14"), QStringLiteral("¼")},
        {QStringLiteral("frac34"), QStringLiteral("¾")}, {QStringLiteral("frac13"), QStringLiteral("⅓")},
        {QStringLiteral("frac23"), QStringLiteral("⅔")}, {QStringLiteral("frac18"), QStringLiteral("⅛")},
        {QStringLiteral("frac38"), QStringLiteral("⅜")}, {QStringLiteral("frac58"), QStringLiteral("⅝")},
        {QStringLiteral("frac78"), QStringLiteral("⅞")}, {QStringLiteral("deg"), QStringLiteral("°")},
        {QStringLiteral("ordm"), QStringLiteral("º")},   {QStringLiteral("ordf"), QStringLiteral("ª")},
        {QStringLiteral("copy"), QStringLiteral("©")},   {QStringLiteral("reg"), QStringLiteral("®")},
        {QStringLiteral("trade"), QStringLiteral("™")},  {QStringLiteral("hellip"), QStringLiteral("…")},
        {QStringLiteral("ndash"), QStringLiteral("–")},  {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("lsquo"), QStringLiteral("‘")},  {QStringLiteral("rsquo"), QStringLiteral("’")},
        {QStringLiteral("ldquo"), QStringLiteral("“")},  {QStringLiteral("rdquo"), QStringLiteral("”")},
        {QStringLiteral("laquo"), QStringLiteral("«")},  {QStringLiteral("raquo"), QStringLiteral("»")},
        {QStringLiteral("bull"), QStringLiteral("•")},   {QStringLiteral("middot"), QStringLiteral("·")},
        {QStringLiteral("times"), QStringLiteral("×")},  {QStringLiteral("szlig"), QStringLiteral("ß")},
        {QStringLiteral("euro"), QStringLiteral("€")},   {QStringLiteral("iexcl"), QStringLiteral("¡")},
        {QStringLiteral("iquest"), QStringLiteral("¿")},
    };
    const struct {
      const char* Name;
      char16_t Mark;
    } kMarks[] = {{"acute", 0x0301}, {"grave", 0x0300}, {"circ", 0x0302}, {"tilde", 0x0303},
                  {"uml", 0x0308},   {"cedil", 0x0327}, {"ring", 0x030A}};
    for (const char* lBase : {"a", "e", "i", "o", "u", "y", "n", "c", "A", "E", "I", "O", "U", "Y", "N", "C"}) {
      for (const auto& lMark : kMarks) {
        // The base letter and its combining mark are composed by NFC: "c" with U+0327 becomes the
        // single "ç", stored as "ccedil". A pair with no composed form, such as "c" with the grave
        // mark, stays two units long and is not stored.
        const QString lLetter =
            (QString::fromLatin1(lBase) + QChar(lMark.Mark)).normalized(QString::NormalizationForm_C);
        if (lLetter.size() == 1)
          lEntities.insert(QString::fromLatin1(lBase) + QString::fromLatin1(lMark.Name), lLetter);
      }
    }
    return lEntities;
  }();
  return kEntities;
}

// Decodes one level of entities in a single pass; what it produces is not looked at again, so
// "&amp;lt;" gives "&lt;" here and WithoutEntities calls again for the rest.
QString DecodedOnce(const QString& aText) {
  QString lOut;
  lOut.reserve(aText.size());
  qsizetype i = 0;
  while (i < aText.size()) {
    const qsizetype lAmp = aText.indexOf(u'&', i);
    if (lAmp < 0) {
      lOut += QStringView(aText).mid(i);
      break;
    }
    lOut += QStringView(aText).mid(i, lAmp - i);
    const qsizetype lSemi = aText.indexOf(u';', lAmp + 1);
    QString lChar;
    // The name must have 1 to 9 characters, which keeps a loose "&" from pairing with a semicolon
    // far along the text. In "&ccedil;" the distance is 7.
    if (lSemi > lAmp + 1 && lSemi - lAmp <= 10) {
      const QString lName = aText.mid(lAmp + 1, lSemi - lAmp - 1);
      if (lName.startsWith(u'#')) {
        bool lOk = false;
        const uint lCode = lName.size() > 1 && (lName[1] == u'x' || lName[1] == u'X') ? lName.mid(2).toUInt(&lOk, 16)
                                                                                      : lName.mid(1).toUInt(&lOk, 10);
        // Zero, the surrogate range and codes above the last Unicode one leave lChar empty, so
        // such a reference stays in the text as written.
        if (lOk && lCode > 0 && lCode <= 0x10FFFF && (lCode < 0xD800 || lCode >= 0xE000)) {
          const char32_t lWide = lCode;
          lChar = QString::fromUcs4(&lWide, 1);
        }
      } else {
        lChar = NamedEntities().value(lName);
      }
    }
    // Only the "&" is copied and the scan resumes right after it, because a real entity may start
    // before the semicolon found. In "a & b &lt; c" the first try reads the name " b &lt", fails,
    // and the next round still decodes "&lt;".
    if (lChar.isEmpty()) {
      lOut += u'&';
      i = lAmp + 1;
    } else {
      lOut += lChar;
      i = lSemi + 1;
    }
  }
  return lOut;
}

// The texts of a file as the book keeps them: entities decoded, stray control characters out.
QString CleanText(const QString& aText, TReadStats& aStats) {
  // Entities go first, so that a control character written as a numeric reference is also removed
  // and counted.
  const QString lDecoded = WithoutEntities(aText);
  const QString lClean = WithoutControls(lDecoded);
  aStats.DroppedControls += int(lDecoded.size() - lClean.size());
  return lClean;
}

// A text, a number, or the texts of an array.
QStringList Texts(const QJsonValue& aValue, TReadStats& aStats) {
  if (aValue.isString()) return {CleanText(aValue.toString(), aStats)};
  // A whole number comes out with no decimals: 6 gives "6", 2.5 gives "2.5". Objects, booleans and
  // null give an empty list.
  if (aValue.isDouble()) return {QString::number(aValue.toDouble())};
  QStringList lTexts;
  if (aValue.isArray()) {
    for (const QJsonValue& lItem : aValue.toArray()) lTexts << Texts(lItem, aStats);
  }
  return lTexts;
}

// recipeYield: texts, numbers, and QuantitativeValue objects ({"value": 6, "unitText": "porções"}).
QStringList Yields(const QJsonValue& aValue, TReadStats& aStats) {
  if (aValue.isObject()) {
    const QJsonObject lObject = aValue.toObject();
    // Only the number is kept: {"value": 6, "unitText": "porções"} gives "6". maxValue serves when
    // there is no "value" member.
    const QJsonValue lValue = lObject.contains(QStringLiteral("value")) ? lObject.value(QStringLiteral("value"))
                                                                        : lObject.value(QStringLiteral("maxValue"));
    return Texts(lValue, aStats);
  }
  if (aValue.isArray()) {
    QStringList lTexts;
    for (const QJsonValue& lItem : aValue.toArray()) lTexts << Yields(lItem, aStats);
    return lTexts;
  }
  return Texts(aValue, aStats);
}

QStringList TextLines(const QString& aText) {
  QString lText = aText;
  // The pair is replaced before the lone "\r"; the other order would turn one "\r\n" into two line
  // breaks. An empty text still gives one empty line.
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lText.replace(u'\r', u'\n');
  return lText.split(u'\n');
}

// Steps as text, HowToStep and HowToDirection by their text, HowToSection by its name and then
// its steps.
void InstructionLines(const QJsonValue& aValue, QStringList& aLines, TReadStats& aStats) {
  if (aValue.isString()) {
    aLines << TextLines(CleanText(aValue.toString(), aStats));
  } else if (aValue.isArray()) {
    for (const QJsonValue& lItem : aValue.toArray()) InstructionLines(lItem, aLines, aStats);
  } else if (aValue.isObject()) {
    const QJsonObject lObject = aValue.toObject();
    // A section is known by its itemListElement and not by its @type. The name comes out before
    // the recursion so that it heads its own steps; sections inside sections work the same way.
    if (lObject.contains(QStringLiteral("itemListElement"))) {
      if (lObject.value(QStringLiteral("name")).isString())
        aLines << CleanText(lObject.value(QStringLiteral("name")).toString(), aStats);
      InstructionLines(lObject.value(QStringLiteral("itemListElement")), aLines, aStats);
    } else {
      // The name stands in for a step that has no "text" member.
      const QJsonValue lText = lObject.contains(QStringLiteral("text")) ? lObject.value(QStringLiteral("text"))
                                                                        : lObject.value(QStringLiteral("name"));
      InstructionLines(lText, aLines, aStats);
    }
  }
}

// "Para a cobertura:", "----FROSTING----": a heading, not an ingredient.
bool IsHeading(const QString& aLine) {
  if (aLine.endsWith(u':')) return true;
  // Four characters at least, so that the opening and closing dashes do not overlap: "---" would
  // otherwise pass as a heading.
  return aLine.size() >= 4 && aLine.startsWith(QStringLiteral("--")) && aLine.endsWith(QStringLiteral("--"));
}

// Runs parallel to the labels in TimeLabel: the same index must mean the same time in both, since
// reading and writing pair them by position.
const QString kTimeKeys[] = {QStringLiteral("prepTime"), QStringLiteral("cookTime"), QStringLiteral("totalTime")};

const QString& TimeLabel(int aIndex) {
  static const QString kLabels[] = {kTimePrep, kTimeCook, kTimeTotal};
  return kLabels[aIndex];
}

// The JSON text of one element of the file, parsed; EFormatError at its line when it is broken.
QJsonDocument Parsed(const QByteArray& aUtf8, const QString& aFile, int aLine) {
  QJsonParseError lError;
  const QJsonDocument lDocument = QJsonDocument::fromJson(aUtf8, &lError);
  if (lError.error != QJsonParseError::NoError)
    throw EFormatError(aFile, aLine + int(aUtf8.left(lError.offset).count('\n')),
                       QStringLiteral("o JSON não se lê (%1)").arg(lError.errorString()));
  return lDocument;
}

// Reads the file's JSON a value at a time: the elements of the top array, or of the top object's
// @graph, are cut out of the byte stream by their brackets and parsed one by one, so no more than
// one of them is in memory. The top object's other members are kept and read at the end (a page
// whose mainEntity is the recipe, or the recipe itself).
class TJsonLdStream {
public:
  // The device, the sink and the statistics are held by reference and must outlive the reader.
  TJsonLdStream(QIODevice& aDevice, const QString& aFile, const TRecipeSink& aSink, TReadStats& aStats)
      : oDevice(aDevice), oFile(aFile), oSink(aSink), oStats(aStats), oDecoder(aFile) {}

  void Read() {
    // The first Fill loads the window, and a UTF-8 byte order mark is stepped over, as Peek would
    // hand its first byte back as the start of a value.
    if (Fill() && oBuffer.startsWith("\xEF\xBB\xBF")) oPos = 3;
    const int lFirst = Peek();
    if (lFirst == '[') {
      Take();
      Elements();
    } else if (lFirst == '{') {
      Take();
      Members();
    } else {
      Broken(QStringLiteral("o arquivo não começa por \"{\" nem por \"[\""));
    }
    // After a complete value only blanks may follow. When the sink has stopped the reading, the
    // rest of the file is unread and this test would fail on good text.
    if (oGoOn && Peek() >= 0) Broken(QStringLiteral("há texto depois do fim do JSON"));
    oStats.Encoding = oDecoder.Encoding();
    oStats.DroppedControls += oDecoder.DroppedControls();
    // A stop asked for by the sink, or a single recipe read, is a success even if others were left
    // out. Otherwise the reading raises, with the first refusal's line and reason when there was
    // one.
    if (!oGoOn || oRead > 0) return;
    if (!oStats.LeftOut.empty())
      throw EFormatError(
          oFile, oStats.LeftOut.front().Line,
          QStringLiteral("nenhuma receita do arquivo se lê; a primeira: %1").arg(oStats.LeftOut.front().Why));
    throw EFormatError(oFile, 1, QStringLiteral("nenhum objeto Recipe (schema.org) no arquivo"));
  }

private:
  [[noreturn]] void Broken(const QString& aWhy) {
    // At the end of the file oLine may have run past trailing blank lines, so the last token's
    // line is named instead.
    throw EFormatError(oFile, oAtEnd ? oTokenLine : oLine, QStringLiteral("o JSON não se lê (%1)").arg(aWhy));
  }

  // More bytes into the window; what is before aKeep is no longer needed.
  bool Fill(qsizetype* aKeep = nullptr) {
    if (oEnd) return false;
    // Without aKeep the bytes before oPos are dropped; Value passes its start, so a value still
    // being scanned stays whole in the window, which grows by up to 1 MiB a call. Removal shifts
    // the buffer: oPos and *aKeep are corrected here, while the caller must rebase its other
    // indexes.
    const qsizetype lDrop = aKeep ? *aKeep : oPos;
    if (lDrop > 0) {
      oBuffer.remove(0, lDrop);
      oPos -= lDrop;
      if (aKeep) *aKeep = 0;
    }
    constexpr qint64 kWindow = 1 << 20;
    const qsizetype lHad = oBuffer.size();
    oBuffer.resize(lHad + kWindow);
    const qint64 lRead = oDevice.read(oBuffer.data() + lHad, kWindow);
    oBuffer.resize(lHad + std::max<qint64>(lRead, 0));
    if (lRead <= 0) oEnd = true;
    return lRead > 0;
  }

  // The next byte that is not a blank, not taken; -1 at the end. Stray control bytes between
  // values are left out as they are in texts.
  int Peek() {
    // Blanks are consumed and their line breaks counted, so on return oLine is the line of the
    // byte given back. Calling it again without taking that byte changes nothing.
    for (;;) {
      while (oPos < oBuffer.size()) {
        const auto lByte = static_cast<unsigned char>(oBuffer[oPos]);
        if (lByte == '\n') {
          ++oLine;
        } else if (lByte == 0) {
          oDecoder.Line(QByteArrayView("\0", 1), oLine);  // raises: the file is binary
        } else if (lByte == ' ' || lByte == '\t' || lByte == '\r') {
        } else if (lByte > 0x20 && lByte != 0x7F) {
          return lByte;
        } else {
          oDecoder.CountDropped(1);
        }
        ++oPos;
      }
      if (!Fill()) {
        oAtEnd = true;
        return -1;
      }
    }
  }

  // Call it after Peek, when oPos is on the mark to be taken.
  void Take() {
    oTokenLine = oLine;
    ++oPos;
  }

  // The bytes of the value starting here: a string, a number or word, an object or an array.
  QByteArray Value() {
    if (Peek() < 0) Broken(QStringLiteral("o arquivo termina no meio"));
    oTokenLine = oLine;
    qsizetype lStart = oPos;
    qsizetype i = oPos;
    int lDepth = 0;
    bool lString = false, lEscape = false;
    const char lFirst = oBuffer[i];
    // Numbers, true, false and null have no closing mark, so they end at the first comma, closing
    // bracket or blank, which is left in the buffer.
    const bool lWord = lFirst != '{' && lFirst != '[' && lFirst != '"';
    if (lFirst == '}' || lFirst == ']' || lFirst == ',' || lFirst == ':')
      Broken(QStringLiteral("falta um valor antes de \"%1\"").arg(QChar(lFirst)));
    for (;;) {
      for (; i < oBuffer.size(); ++i) {
        const char lByte = oBuffer[i];
        if (lByte == '\n') ++oLine;
        if (lWord) {
          if (lByte == ',' || lByte == '}' || lByte == ']' || lByte == ' ' || lByte == '\n' || lByte == '\r' ||
              lByte == '\t') {
            // The break is not part of the word, and Peek will meet and count it again.
            if (lByte == '\n') --oLine;
            return Cut(lStart, i);
          }
          continue;
        }
        // Brackets inside a string must not change the depth, and an escaped quote must not close
        // it: in "a\"}" neither the inner quote nor the brace counts.
        if (lString) {
          if (lEscape)
            lEscape = false;
          else if (lByte == '\\')
            lEscape = true;
          else if (lByte == '"') {
            lString = false;
            // At depth zero the string is the value itself; deeper, it is a key or a member of the
            // object being cut.
            if (lDepth == 0) return Cut(lStart, i + 1);
          }
          continue;
        }
        if (lByte == '"') {
          lString = true;
        } else if (lByte == '{' || lByte == '[') {
          ++lDepth;
        } else if (lByte == '}' || lByte == ']') {
          // Only the depth is followed, with no check that "{" closes with "}"; a mismatch inside
          // an element is found when Parsed reads it.
          if (--lDepth == 0) return Cut(lStart, i + 1);
        }
      }
      // Fill moves the value's start to the front of the buffer, so the scan position is kept as a
      // distance: start 900 and i 1000 become 0 and 100.
      const qsizetype lOffset = i - lStart;
      if (!Fill(&lStart)) {
        // A word may end with the file. It is returned whole, and the caller's next Peek discovers
        // any bracket still missing.
        if (lWord) return Cut(lStart, oBuffer.size());
        oAtEnd = true;
        Broken(QStringLiteral("o arquivo termina no meio"));
      }
      i = lStart + lOffset;
    }
  }

  QByteArray Cut(qsizetype aStart, qsizetype aEnd) {
    // The position moves past the value before the copy is returned; the copy stays good when Fill
    // later drops these bytes.
    oPos = aEnd;
    return oBuffer.mid(aStart, aEnd - aStart);
  }

  void Expect(char aByte, const QString& aWhat) {
    if (Peek() != aByte) Broken(QStringLiteral("falta %1").arg(aWhat));
    Take();
  }

  // After "[": each element on its own.
  void Elements() {
    if (Peek() == ']') {
      Take();
      return;
    }
    while (oGoOn) {
      // Passes the blanks first, so that lLine is where the element starts and not where the comma
      // before it was. After a trailing comma Value finds "]" and raises.
      Peek();
      const int lLine = oLine;
      Element(Value(), lLine);
      const int lNext = Peek();
      if (lNext == ']') {
        Take();
        return;
      }
      if (lNext != ',') Broken(QStringLiteral("falta \",\" ou \"]\""));
      Take();
    }
  }

  // After the top "{": the @graph's elements as they come, the other members kept for the end.
  void Members() {
    // Rebuilds the top object without its @graph: {"@context": "x", "@graph": [], "name": "y"}
    // leaves {"@context":"x","name":"y"}, parsed as one more element after the loop.
    QByteArray lRest = "{";
    // Saved now because each later token overwrites oTokenLine.
    const int lTopLine = oTokenLine;
    if (Peek() == '}') {
      Take();
    } else {
      while (oGoOn) {
        if (Peek() != '"') Broken(QStringLiteral("falta o nome de um campo"));
        const QByteArray lKey = Value();
        Expect(':', QStringLiteral("\":\""));
        const int lNext = Peek();
        // The key is compared with its quotes, since Value returns the raw bytes. An array is
        // walked element by element instead of being cut whole, which is what keeps a large @graph
        // out of memory.
        if (lKey == "\"@graph\"" && lNext == '[') {
          Take();
          Elements();
        } else if (lKey == "\"@graph\"" && lNext == '{') {
          const int lLine = oLine;  // Peek has gone past the blanks
          Element(Value(), lLine);
        } else {
          // A size above 1 means that a member already follows the opening brace, so a comma is
          // due.
          if (lRest.size() > 1) lRest += ',';
          lRest += lKey + ':' + Value();
        }
        const int lAfter = Peek();
        if (lAfter == '}') {
          Take();
          break;
        }
        if (lAfter != ',') Broken(QStringLiteral("falta \",\" ou \"}\""));
        Take();
      }
    }
    if (oGoOn) Element(lRest + '}', lTopLine);
  }

  void Element(const QByteArray& aBytes, int aLine) {
    // Plain strings, numbers and words in the array cannot hold a recipe and are skipped without
    // parsing.
    if (!oGoOn || aBytes.isEmpty() || (aBytes[0] != '{' && aBytes[0] != '[')) return;
    const QJsonDocument lDocument = Parsed(oDecoder.Utf8(aBytes, aLine), oFile, aLine);
    QList<QJsonObject> lRecipes;
    CollectRecipeObjects(lDocument.isArray() ? QJsonValue(lDocument.array()) : QJsonValue(lDocument.object()),
                         lRecipes);
    for (const QJsonObject& lObject : lRecipes) {
      QString lRefused;
      std::unique_ptr<TReceita> lReceita = RecipeOfJsonLd(lObject, oStats, lRefused);
      if (!lReceita) {
        // RecipeOfJsonLd has already read this name into oStats; the scratch object keeps its
        // dropped controls from being counted twice.
        TReadStats lScratch;
        oStats.LeftOut.push_back(
            {Texts(lObject.value(QStringLiteral("name")), lScratch).value(0).simplified(), aLine, lRefused});
        continue;
      }
      ++oRead;
      // The sink takes ownership of the recipe. Its false clears oGoOn, which ends the loops of
      // Elements and Members as well.
      if (!oSink({std::move(lReceita), aLine, ImageReferences(lObject.value(QStringLiteral("image")))})) {
        oGoOn = false;
        return;
      }
    }
  }

  QIODevice& oDevice;
  QString oFile;
  const TRecipeSink& oSink;
  TReadStats& oStats;
  TLineDecoder oDecoder;
  QByteArray oBuffer;
  qsizetype oPos = 0;
  int oLine = 1;
  int oTokenLine = 1;  // where the last value or mark taken was: a file cut short is named there
  int oRead = 0;
  bool oEnd = false;
  // Differs from oEnd, which says the device has no more to give while the window may still hold
  // unread bytes; this one is set when the scan itself runs out, and Broken picks its line by it.
  bool oAtEnd = false;
  bool oGoOn = true;
};

}  // namespace

QString WithoutEntities(const QString& aText) {
  QString lText = aText;
  // Sites encode twice ("&amp;ccedil;"); three rounds undo any text a site could mean.
  for (int i = 0; i < 3 && lText.contains(u'&'); ++i) {
    const QString lOnce = DecodedOnce(lText);
    // A literal "&", as in "sal & alho", comes back unchanged, and further rounds would do
    // nothing.
    if (lOnce == lText) break;
    lText = lOnce;
  }
  return lText;
}

// "PT1H30M" gives "1 h 30 min" and "P2DT0H" gives "2 dias": zero parts are dropped, and when
// nothing remains the result is "0 min". Values are not carried over, so "PT90M" stays "90 min".
// What the pattern does not cover, weeks or fractions for instance, is returned as it came.
QString DurationText(const QString& aIso) {
  static const QRegularExpression kIso(QStringLiteral("^P(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$"));
  const QString lIso = aIso.trimmed();
  const auto lMatch = kIso.match(lIso);
  // Every part of the pattern is optional, so a bare "P", "PT" or "P1DT" matches too and must be
  // turned away here.
  if (!lMatch.hasMatch() || lIso == u"P" || lIso.endsWith(u'T')) return aIso;
  const QString lUnits[] = {QStringLiteral("dia"), QStringLiteral("h"), QStringLiteral("min"), QStringLiteral("s")};
  QStringList lParts;
  for (int i = 0; i < 4; ++i) {
    const QString lNumber = lMatch.captured(i + 1);
    if (lNumber.isEmpty() || lNumber.toLongLong() == 0) continue;
    const QString lUnit = i == 0 && lNumber.toLongLong() != 1 ? QStringLiteral("dias") : lUnits[i];
    lParts << QString::number(lNumber.toLongLong()) + u' ' + lUnit;
  }
  return lParts.isEmpty() ? QStringLiteral("0 min") : lParts.join(u' ');
}

// Takes the texts DurationText makes back to ISO: "1 dia 2 h" gives "P1DT2H" and "0 min" gives
// "PT0M". Free text such as "cerca de 1 h" does not match and is returned unchanged.
QString DurationIso(const QString& aText) {
  static const QRegularExpression kText(
      QStringLiteral("^(?:(\\d+) dias?)? ?(?:(\\d+) h)? ?(?:(\\d+) min)? ?(?:(\\d+) s)?$"));
  const auto lMatch = kText.match(aText);
  // The pattern also matches an empty text or lone spaces, which would come out as a bare "P".
  if (!lMatch.hasMatch() || aText.trimmed().isEmpty() || aText != aText.trimmed()) return aText;
  QString lIso = QStringLiteral("P");
  if (!lMatch.captured(1).isEmpty()) lIso += lMatch.captured(1) + u'D';
  QString lTime;
  const char16_t lLetters[] = {u'H', u'M', u'S'};
  for (int i = 0; i < 3; ++i) {
    if (!lMatch.captured(i + 2).isEmpty()) lTime += lMatch.captured(i + 2) + QChar(lLetters[i]);
  }
  // The "T" is written only when a time part follows, as "P2D" must not end in one.
  if (!lTime.isEmpty()) lIso += u'T' + lTime;
  return lIso;
}

void CollectRecipeObjects(const QJsonValue& aValue, QList<QJsonObject>& aRecipes) {
  if (aValue.isArray()) {
    for (const QJsonValue& lItem : aValue.toArray()) CollectRecipeObjects(lItem, aRecipes);
  } else if (aValue.isObject()) {
    const QJsonObject lObject = aValue.toObject();
    if (IsRecipe(lObject)) {
      aRecipes << lObject;
      // A recipe is not searched further, so one nested inside it is not collected on its own.
      // Other objects are followed only through the two keys below.
      return;
    }
    for (const QString& lKey : {QStringLiteral("@graph"), QStringLiteral("mainEntity")}) {
      if (lObject.contains(lKey)) CollectRecipeObjects(lObject.value(lKey), aRecipes);
    }
  }
}

std::unique_ptr<TReceita> RecipeOfJsonLd(const QJsonObject& aRecipe, TReadStats& aStats, QString& aRefused) {
  static const QRegularExpression kDigit(QStringLiteral("\\d"));
  TRecipeFields lFields;
  lFields.Title = Texts(aRecipe.value(QStringLiteral("name")), aStats).value(0);
  for (const QString& lYield : Yields(aRecipe.value(QStringLiteral("recipeYield")), aStats)) {
    // Sites often list several yields; the first with a digit is taken, so ["porções", "8
    // porções"] gives the second. With no digit anywhere Yield is left as it was.
    if (lYield.contains(kDigit)) {
      lFields.Yield = lYield;
      break;
    }
  }
  lFields.Categories = Texts(aRecipe.value(QStringLiteral("recipeCategory")), aStats);
  QJsonValue lIngredients = aRecipe.value(QStringLiteral("recipeIngredient"));
  // The fallback depends on the field being absent: an empty recipeIngredient still wins over
  // "ingredients".
  if (lIngredients.isUndefined()) lIngredients = aRecipe.value(QStringLiteral("ingredients"));
  for (const QString& lItem : Texts(lIngredients, aStats)) {
    for (const QString& lRaw : TextLines(lItem)) {
      const QString lLine = lRaw.trimmed();
      if (lLine.isEmpty()) continue;
      // A heading goes to Moved, and is counted, instead of being parsed as an ingredient with a
      // quantity.
      if (IsHeading(lLine)) {
        lFields.Moved << lLine;
        aStats.Moved(kMovedHeading);
      } else {
        lFields.Lines.push_back(ReadIngredientText(lLine));
      }
    }
  }
  InstructionLines(aRecipe.value(QStringLiteral("recipeInstructions")), lFields.Directions, aStats);
  for (const QString& lNote : Texts(aRecipe.value(QStringLiteral("description")), aStats))
    lFields.Notes << TextLines(lNote);
  for (int i = 0; i < 3; ++i) {
    const QString lTime = Texts(aRecipe.value(kTimeKeys[i]), aStats).value(0).trimmed();
    if (!lTime.isEmpty()) lFields.Times << TimeLabel(i) + QStringLiteral(": ") + DurationText(lTime);
  }
  // Checked before the fields are moved into the recipe. A null result comes with a reason in
  // aRefused, which Element puts in LeftOut.
  aRefused = RefusedFields(lFields);
  if (!aRefused.isEmpty()) return nullptr;
  return MakeRecipe(std::move(lFields));
}

TRecipeFile ReadJsonLd(const QByteArray& aBytes, const QString& aFile) {
  QBuffer lBuffer;
  lBuffer.setData(aBytes);
  lBuffer.open(QIODevice::ReadOnly);
  TRecipeFile lFile;
  // Only the statistics part of lFile is assigned; assigning the whole would not keep the recipes
  // the sink pushes into it during the call. The sink returns true each time, so the file is read
  // to its end.
  static_cast<TReadStats&>(lFile) = ReadJsonLdStream(lBuffer, aFile, [&lFile](TRecipeRead&& aRead) {
    lFile.Recipes.push_back(std::move(aRead));
    return true;
  });
  return lFile;
}

TReadStats ReadJsonLdStream(QIODevice& aFile, const QString& aName, const TRecipeSink& aSink) {
  TReadStats lStats;
  // The reader lives for this statement alone and fills lStats by reference. An EFormatError
  // passes through to the caller, after the sink may already have received recipes.
  TJsonLdStream(aFile, aName, aSink, lStats).Read();
  return lStats;
}

QJsonObject JsonLdOfRecipe(const TReceita& aReceita) {
  const TNotesParts lNotes = SplitNotes(WithoutControls(aReceita.Obs()));
  QJsonObject lRecipe;
  lRecipe.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
  lRecipe.insert(QStringLiteral("name"), WithoutControls(aReceita.Titulo()));
  const QString lCategory = WithoutControls(aReceita.Categoria());
  // The recipe's own category goes first. It is a plain text when alone and an array when the
  // notes hold others, two shapes that Texts reads alike.
  if (lNotes.Categories.isEmpty()) {
    lRecipe.insert(QStringLiteral("recipeCategory"), lCategory);
  } else {
    QJsonArray lCategories{lCategory};
    for (const QString& lOther : lNotes.Categories) lCategories.append(lOther);
    lRecipe.insert(QStringLiteral("recipeCategory"), lCategories);
  }
  lRecipe.insert(QStringLiteral("recipeYield"), QString::number(aReceita.Rendimeneto()));
  QJsonArray lIngredients;
  for (const auto& lIngrediente : aReceita.LstIngrediente())
    lIngredients.append(WithoutControls(
        IngredientText(lIngrediente->Quantidade(), lIngrediente->Unidade(), lIngrediente->Descricao())));
  lRecipe.insert(QStringLiteral("recipeIngredient"), lIngredients);
  const QString lPreparo = WithoutControls(aReceita.Preparo());
  // Splitting and joining again leaves "\n" as the only line break, whatever the stored text used.
  if (!lPreparo.isEmpty()) lRecipe.insert(QStringLiteral("recipeInstructions"), TextLines(lPreparo).join(u'\n'));
  if (!lNotes.Notes.isEmpty()) lRecipe.insert(QStringLiteral("description"), lNotes.Notes.join(u'\n'));
  for (const QString& lTime : lNotes.Times) {
    for (int i = 0; i < 3; ++i) {
      const QString lLabel = TimeLabel(i) + QStringLiteral(": ");
      // The reverse of the times in RecipeOfJsonLd: the label chooses the key and what follows it
      // is converted. If two lines carry the same label, the later one replaces the earlier.
      if (lTime.startsWith(lLabel)) lRecipe.insert(kTimeKeys[i], DurationIso(lTime.mid(lLabel.size())));
    }
  }
  return lRecipe;
}

bool WriteJsonLdTo(const QList<const TReceita*>& aRecipes, QIODevice& aFile) {
  return WriteJsonLdTo(aRecipes, aFile, {});
}

bool WriteJsonLdTo(const QList<const TReceita*>& aRecipes, QIODevice& aFile, const TFotosDe& aFotos) {
  QByteArray lOut = "{\n    \"@context\": \"https://schema.org\",\n    \"@graph\": [";
  for (qsizetype i = 0; i < aRecipes.size(); ++i) {
    QJsonObject lRecipe = JsonLdOfRecipe(*aRecipes[i]);
    // An empty aFotos, as the shorter overload passes, means that no recipe gets an "image".
    if (aFotos)
      if (const QJsonValue lImage = ImageValue(aFotos(*aRecipes[i])); !lImage.isUndefined())
        lRecipe.insert(QStringLiteral("image"), lImage);
    QByteArray lObject = QJsonDocument(lRecipe).toJson(QJsonDocument::Indented);
    lObject.chop(1);  // its last line break
    lObject.replace("\n", "\n        ");
    lOut += i == 0 ? "\n        " : ",\n        ";
    lOut += lObject;
    // A few hundred recipes a write: the window stays small and the writes few.
    if (lOut.size() > (1 << 18)) {
      // A short write counts as a failure and ends the export at once, with earlier blocks already
      // in the file. The buffer is flushed past 262144 bytes, and the last block goes out with the
      // closing brackets.
      if (aFile.write(lOut) != lOut.size()) return false;
      lOut.clear();
    }
  }
  lOut += "\n    ]\n}\n";
  return aFile.write(lOut) == lOut.size();
}

QByteArray WriteJsonLd(const QList<const TReceita*>& aRecipes) {
  QBuffer lBuffer;
  lBuffer.open(QIODevice::WriteOnly);
  WriteJsonLdTo(aRecipes, lBuffer);
  return lBuffer.data();
}
