// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A recipe file that cannot be read or written: the message names the file and the line (none
// when the line is 0: the file as a whole).
class EFormatError : public std::runtime_error {
public:
  EFormatError(const QString& aFile, int aLine, const QString& aWhy);
  QString File() const { return oFile; }
  int Line() const { return oLine; }
  QString Why() const { return oWhy; }
  QString Message() const;

private:
  QString oFile;
  int oLine;
  QString oWhy;
};

// The lines of a text file and the encoding it was found in.
struct TTextLines {
  QStringList Lines;
  QString Encoding;  // "UTF-8" or "Latin-1/CP1252"
};

inline const QString kEncodingUtf8 = QStringLiteral("UTF-8");
inline const QString kEncodingCp1252 = QStringLiteral("Latin-1/CP1252");

// Decodes as UTF-8 when the bytes are valid UTF-8 (a byte-order mark is skipped), else as CP1252,
// which old MealMaster files use and which covers Latin-1's printable characters. Line breaks may
// be CR LF, LF or CR. Raises EFormatError at the first line holding a NUL or another control
// character, which no recipe text holds: the file is binary or in an encoding we do not read.
TTextLines DecodeText(const QByteArray& aBytes, const QString& aFile);

// The text with every line break (CR LF, LF or CR) as CR LF, the way the book keeps its texts.
QString WithCrLf(const QString& aText);
