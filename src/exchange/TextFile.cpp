// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TextFile.h"

#include <QStringDecoder>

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

QString FromCp1252(const QByteArray& aBytes) {
  QString lText(aBytes.size(), Qt::Uninitialized);
  QChar* lOut = lText.data();
  for (char lByte : aBytes) {
    const auto lCode = static_cast<unsigned char>(lByte);
    char16_t lChar = lCode;
    // An undefined byte becomes a C1 control character, which the check below refuses.
    if (lCode >= 0x80 && lCode < 0xA0 && kCp1252High[lCode - 0x80] != 0) lChar = kCp1252High[lCode - 0x80];
    *lOut++ = QChar(lChar);
  }
  return lText;
}

bool IsForeignControl(QChar aChar) {
  const char16_t lCode = aChar.unicode();
  if (lCode == u'\t' || lCode == u'\f') return false;
  return lCode < 0x20 || lCode == 0x7F || (lCode >= 0x80 && lCode < 0xA0);
}

}  // namespace

TTextLines DecodeText(const QByteArray& aBytes, const QString& aFile) {
  TTextLines lResult;
  QByteArray lBytes = aBytes;
  if (lBytes.startsWith("\xEF\xBB\xBF")) lBytes.remove(0, 3);
  // DOS editors ended a text file with Ctrl-Z; what follows it is not text.
  const qsizetype lEof = lBytes.indexOf('\x1A');
  if (lEof >= 0) lBytes.truncate(lEof);
  QStringDecoder lUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString lText = lUtf8.decode(lBytes);
  lResult.Encoding = kEncodingUtf8;
  if (lUtf8.hasError()) {
    lText = FromCp1252(lBytes);
    lResult.Encoding = kEncodingCp1252;
  }
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lText.replace(u'\r', u'\n');
  lResult.Lines = lText.split(u'\n');
  if (lResult.Lines.size() > 1 && lResult.Lines.last().isEmpty()) lResult.Lines.removeLast();
  for (qsizetype i = 0; i < lResult.Lines.size(); ++i) {
    for (QChar lChar : lResult.Lines[i]) {
      if (IsForeignControl(lChar))
        throw EFormatError(aFile, static_cast<int>(i) + 1,
                           QStringLiteral("o arquivo não é texto em UTF-8, Latin-1 ou CP1252 "
                                          "(caractere de controle %1)")
                               .arg(QStringLiteral("0x%1").arg(lChar.unicode(), 2, 16, QLatin1Char('0'))));
    }
  }
  return lResult;
}

QString WithCrLf(const QString& aText) {
  QString lText = aText;
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lText.replace(u'\r', u'\n');
  lText.replace(u'\n', QStringLiteral("\r\n"));
  return lText;
}
