// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TextFile.h"

#include <QBuffer>
#include <QIODevice>

// Turns the raw bytes of a recipe file into clean text lines, and tidies text. TLineReader cuts a
// device's bytes into lines, TLineDecoder makes a QString of each while it counts encodings and
// dropped controls, and DecodeText runs the two over bytes already in memory. Those counts cover
// only the lines decoded so far, so they are asked for after the last one. Failures travel as
// EFormatError, whose what() holds file, line and reason together in UTF-8.
EFormatError::EFormatError(const QString& aFile, int aLine, const QString& aWhy)
    : std::runtime_error((aLine > 0 ? QStringLiteral("%1, linha %2: %3").arg(aFile).arg(aLine).arg(aWhy)
                                    : QStringLiteral("%1: %2").arg(aFile, aWhy))
                             .toStdString()),
      oFile(aFile),
      oLine(aLine),
      oWhy(aWhy) {}

QString EFormatError::Message() const { return QString::fromStdString(what()); }

namespace {

// CP1252's characters for the bytes 0x80 to 0x9F; zero where the code page defines none.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// One byte gives exactly one character, so the size is known beforehand. Bytes outside 0x80 to
// 0x9F keep their value as code point, as in Latin-1; 0x80 becomes U+20AC.
QString FromCp1252(QByteArrayView aBytes) {
  QString lText(aBytes.size(), Qt::Uninitialized);
  QChar* lOut = lText.data();
  for (char lByte : aBytes) {
    const auto lCode = static_cast<unsigned char>(lByte);
    char16_t lChar = lCode;
    // An undefined byte becomes a C1 control character, which is then left out as a stray byte.
    if (lCode >= 0x80 && lCode < 0xA0 && kCp1252High[lCode - 0x80] != 0) lChar = kCp1252High[lCode - 0x80];
    *lOut++ = QChar(lChar);
  }
  return lText;
}

// CR and LF count as foreign here, because a line arrives without its end; WithoutControls has to
// exempt them itself.
bool IsForeignControl(char16_t aCode) {
  if (aCode == u'\t' || aCode == u'\f') return false;
  return aCode < 0x20 || aCode == 0x7F || (aCode >= 0x80 && aCode < 0xA0);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(QByteArrayView aBytes) {
  const auto* lByte = reinterpret_cast<const unsigned char*>(aBytes.data());
  const auto* lEnd = lByte + aBytes.size();
  while (lByte < lEnd) {
    const unsigned lLead = *lByte;
    if (lLead < 0x80) {
      ++lByte;
      continue;
    }
    // lMore is the number of continuation bytes and lMin the smallest code point that needs that
    // length: C0 80 decodes to 0, below 0x80, and is refused as overlong.
    int lMore = 0;
    unsigned lMin = 0, lCode = 0;
    if ((lLead & 0xE0) == 0xC0) {
      lMore = 1, lMin = 0x80, lCode = lLead & 0x1F;
    } else if ((lLead & 0xF0) == 0xE0) {
      lMore = 2, lMin = 0x800, lCode = lLead & 0x0F;
    } else if ((lLead & 0xF8) == 0xF0) {
      lMore = 3, lMin = 0x10000, lCode = lLead & 0x07;
    } else {
      return false;
    }
    // A sequence cut short by the end of the bytes is refused before the loop below can read past
    // them.
    if (lEnd - lByte <= lMore) return false;
    for (int i = 1; i <= lMore; ++i) {
      if ((lByte[i] & 0xC0) != 0x80) return false;
      lCode = (lCode << 6) | (lByte[i] & 0x3F);
    }
    if (lCode < lMin || lCode > 0x10FFFF || (lCode >= 0xD800 && lCode < 0xE000)) return false;
    lByte += lMore + 1;
  }
  return true;
}

QString ControlName(unsigned aCode) { return QStringLiteral("0x%1").arg(aCode, 2, 16, QLatin1Char('0')); }

}  // namespace

QString TLineDecoder::Line(QByteArrayView aBytes, int aNumber) {
  bool lHigh = false, lControl = false;
  for (char lByte : aBytes) {
    const auto lCode = static_cast<unsigned char>(lByte);
    if (lCode >= 0x80)
      lHigh = true;
    else if (lCode < 0x20 || lCode == 0x7F) {
      if (lCode == 0)
        throw EFormatError(
            oFile, aNumber,
            QStringLiteral("o arquivo não é texto em UTF-8, Latin-1 ou CP1252 (caractere de controle %1)")
                .arg(ControlName(0)));
      if (IsForeignControl(lCode)) lControl = true;
    }
  }
  // Plain ASCII moves neither counter, so a file of nothing else is reported as UTF-8.
  if (!lHigh && !lControl) return QString::fromLatin1(aBytes);
  QString lText;
  if (!lHigh) {
    lText = QString::fromLatin1(aBytes);
  } else if (IsUtf8(aBytes)) {
    lText = QString::fromUtf8(aBytes);
    ++oUtf8Lines;
  } else {
    lText = FromCp1252(aBytes);
    ++oCp1252Lines;
  }
  // UTF-8 may carry C1 controls of its own, so the text is looked at, not the bytes.
  qsizetype lOut = 0;
  // The kept characters are packed in place: lOut never runs ahead of i, so nothing unread is
  // overwritten.
  QChar* lData = lText.data();
  for (qsizetype i = 0; i < lText.size(); ++i) {
    if (IsForeignControl(lData[i].unicode())) {
      ++oDropped;
      continue;
    }
    lData[lOut++] = lData[i];
  }
  lText.truncate(lOut);
  return lText;
}

// A clean block takes a fast path and adds one to oUtf8Lines whatever its number of lines, which
// is enough because Encoding only asks whether that count is zero. Any other block goes line by
// line through Line, so a NUL raises the error with its own line number.
QByteArray TLineDecoder::Utf8(QByteArrayView aBytes, int aFirstLine) {
  bool lControl = false, lHigh = false;
  unsigned lBefore = 0;
  for (char lByte : aBytes) {
    const auto lCode = static_cast<unsigned char>(lByte);
    lHigh = lHigh || lCode >= 0x80;
    // C1 controls in UTF-8 are 0xC2 followed by 0x80 to 0x9F.
    lControl = lControl || (lCode < 0x20 && lCode != '\n' && lCode != '\r' && lCode != '\t') || lCode == 0x7F ||
               (lBefore == 0xC2 && lCode >= 0x80 && lCode < 0xA0);
    lBefore = lCode;
  }
  // Valid UTF-8 without controls goes as it is.
  if (!lControl && (!lHigh || IsUtf8(aBytes))) {
    if (lHigh) ++oUtf8Lines;
    return aBytes.toByteArray();
  }
  QByteArray lOut;
  lOut.reserve(aBytes.size());
  int lNumber = aFirstLine;
  qsizetype lStart = 0;
  while (lStart <= aBytes.size()) {
    qsizetype lEnd = aBytes.indexOf('\n', lStart);
    if (lEnd < 0) lEnd = aBytes.size();
    QByteArrayView lLine = aBytes.sliced(lStart, lEnd - lStart);
    // The CR is set aside and put back afterwards, since Line would drop it and count it as a
    // stray control.
    const bool lCr = lLine.endsWith('\r');
    if (lCr) lLine.chop(1);
    lOut += Line(lLine, lNumber).toUtf8();
    if (lCr) lOut += '\r';
    if (lEnd < aBytes.size()) lOut += '\n';
    lStart = lEnd + 1;
    ++lNumber;
  }
  return lOut;
}

QString TLineDecoder::Encoding() const {
  if (oCp1252Lines == 0) return kEncodingUtf8;
  if (oUtf8Lines == 0) return kEncodingCp1252;
  return QStringLiteral("UTF-8, com %1 em %2")
      .arg(oCp1252Lines == 1 ? QStringLiteral("1 linha") : QStringLiteral("%1 linhas").arg(oCp1252Lines),
           kEncodingCp1252);
}

// Drops the bytes already handed out, which invalidates the view Next gave last, and appends up to
// 1 MiB. The unread rest is kept, so a line longer than the window makes the buffer grow. A read
// error ends the input just as the end of the file does.
bool TLineReader::Fill() {
  if (oEnd) return false;
  constexpr qint64 kWindow = 1 << 20;
  if (oPos > 0) {
    oBuffer.remove(0, oPos);
    oPos = 0;
  }
  const qsizetype lHad = oBuffer.size();
  oBuffer.resize(lHad + kWindow);
  const qint64 lRead = oDevice.read(oBuffer.data() + lHad, kWindow);
  oBuffer.resize(lHad + std::max<qint64>(lRead, 0));
  if (lRead <= 0) oEnd = true;
  return lRead > 0;
}

bool TLineReader::Next(QByteArrayView& aLine) {
  if (!oStarted) {
    oStarted = true;
    // A read may deliver fewer bytes than asked, so it is repeated until the three of a byte-order
    // mark are there or the input ends.
    while (oBuffer.size() < 3 && Fill()) {}
    if (oBuffer.startsWith("\xEF\xBB\xBF")) oPos = 3;
  }
  qsizetype lScan = oPos;
  for (;;) {
    const char* lData = oBuffer.constData();
    const qsizetype lSize = oBuffer.size();
    for (qsizetype i = lScan; i < lSize; ++i) {
      const char lByte = lData[i];
      if (lByte != '\n' && lByte != '\r' && lByte != '\x1A') continue;
      // A CR at the window's edge may be the first half of CR LF.
      if (lByte == '\r' && i + 1 == lSize && !oEnd) break;
      const qsizetype lNext = lByte == '\r' && i + 1 < lSize && lData[i + 1] == '\n' ? i + 2 : i + 1;
      aLine = QByteArrayView(lData + oPos, i - oPos);
      oPos = lNext;
      ++oNumber;
      return true;
    }
    // A last line without a line end is still given; after a final line break there is no extra
    // empty line.
    if (oEnd) {
      if (oPos >= oBuffer.size()) return false;
      aLine = QByteArrayView(oBuffer.constData() + oPos, oBuffer.size() - oPos);
      oPos = oBuffer.size();
      ++oNumber;
      return true;
    }
    // What is left moves to the front of the window; the scan goes on where it stopped.
    lScan = oBuffer.size() - oPos;
    // lScan counts from the front because Fill removes the first oPos bytes: with oPos 100 and
    // size 1000 the scan resumes at 900. A CR held back at the edge is looked at again, at 899,
    // together with the byte after it.
    if (!oBuffer.isEmpty() && oBuffer.back() == '\r') --lScan;
    Fill();
  }
}

TTextLines DecodeText(const QByteArray& aBytes, const QString& aFile) {
  QBuffer lBuffer;
  lBuffer.setData(aBytes);
  lBuffer.open(QIODevice::ReadOnly);
  TLineReader lReader(lBuffer);
  TLineDecoder lDecoder(aFile);
  TTextLines lResult;
  QByteArrayView lLine;
  while (lReader.Next(lLine)) lResult.Lines << lDecoder.Line(lLine, lReader.Number());
  lResult.Encoding = lDecoder.Encoding();
  lResult.DroppedControls = lDecoder.DroppedControls();
  return lResult;
}

QString WithoutControls(const QString& aText) {
  QString lText;
  lText.reserve(aText.size());
  for (QChar lChar : aText) {
    const char16_t lCode = lChar.unicode();
    if (lCode == u'\r' || lCode == u'\n' || !IsForeignControl(lCode)) lText += lChar;
  }
  return lText;
}

QString WithCrLf(const QString& aText) {
  QString lText = aText;
  // CR LF must shrink to LF first, or its CR would become a second line break. "a\r\nb\rc" turns
  // into "a\nb\nc" before each LF is widened.
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lText.replace(u'\r', u'\n');
  lText.replace(u'\n', QStringLiteral("\r\n"));
  return lText;
}
