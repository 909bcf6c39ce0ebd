// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QIODevice;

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

// The lines of a text file, the encoding they were found in and the stray control characters left
// out of them.
struct TTextLines {
  QStringList Lines;
  QString Encoding;  // "UTF-8", "Latin-1/CP1252", or UTF-8 with some lines in Latin-1/CP1252
  int DroppedControls = 0;
};

inline const QString kEncodingUtf8 = QStringLiteral("UTF-8");
inline const QString kEncodingCp1252 = QStringLiteral("Latin-1/CP1252");

// Decodes the lines of one file as they come. Each line is UTF-8 when its bytes are valid UTF-8,
// else CP1252 (which covers Latin-1's printable characters): files pieced together from several
// sources hold both, and one stray byte must not turn every accent of the others into two
// characters. Control characters other than the tab and the form feed are stray bytes of old
// archives and are left out, counted; a NUL is not: the file is binary or UTF-16, and EFormatError
// names its line.
class TLineDecoder {
public:
  explicit TLineDecoder(const QString& aFile) : oFile(aFile) {}

  // One line's bytes without the line end.
  QString Line(QByteArrayView aBytes, int aNumber);

  // Bytes of several lines (JSON text) as clean UTF-8: each line decoded as Line does, the line
  // breaks kept; aFirstLine is the number of the first.
  QByteArray Utf8(QByteArrayView aBytes, int aFirstLine);

  // Counts the stray control characters a reader leaves out on its own (a JSON escape).
  void CountDropped(int aCount) { oDropped += aCount; }

  QString Encoding() const;
  int DroppedControls() const { return oDropped; }

private:
  QString oFile;
  int oUtf8Lines = 0;    // lines holding characters beyond ASCII, valid UTF-8
  int oCp1252Lines = 0;  // lines that are not valid UTF-8
  int oDropped = 0;
};

// A file's lines in a window of bounded size, whatever the size of the file. Line ends are CR LF,
// LF or CR; Ctrl-Z, which DOS editors put at the end of every file, also ends a line, so archives
// made by putting such files end to end read on past it. A byte-order mark at the start is skipped.
class TLineReader {
public:
  explicit TLineReader(QIODevice& aDevice) : oDevice(aDevice) {}

  // The next line's bytes (valid until the next call); false at the end of the file.
  bool Next(QByteArrayView& aLine);
  int Number() const { return oNumber; }  // of the line Next gave last

private:
  bool Fill();

  QIODevice& oDevice;
  QByteArray oBuffer;
  qsizetype oPos = 0;
  int oNumber = 0;
  bool oStarted = false;
  bool oEnd = false;
};

// The lines of aBytes decoded as TLineDecoder does.
TTextLines DecodeText(const QByteArray& aBytes, const QString& aFile);

// The text without control characters other than line breaks and tabs: what a file we write must
// not hold, for no reader takes it back.
QString WithoutControls(const QString& aText);

// The text with every line break (CR LF, LF or CR) as CR LF, the way the book keeps its texts.
QString WithCrLf(const QString& aText);
