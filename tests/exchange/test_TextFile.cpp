// SPDX-License-Identifier: GPL-3.0-or-later
// Encodings of recipe files and the errors that name the file and the line.
#include "exchange/TextFile.h"

#include "RecipeProbe.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Checks the step before any recipe format is read: turning bytes into lines of text. DecodeText
// picks UTF-8 or Latin-1/CP1252, splits the lines and reports the encoding it used; control
// characters end the read with an error that names file and line.
QString U(const char* aText) { return QString::fromUtf8(aText); }

TEST(TTextFile, FindsTheEncoding) {
  const struct {
    QByteArray Bytes;
    const char* Encoding;
    const char* Text;
  } lCases[] = {
      {"A\xC3\xA7\xC3\xBA"
       "car",
       "UTF-8", "Açúcar"},
      {"\xEF\xBB\xBF"
       "P\xC3\xA3o",
       "UTF-8", "Pão"},
      {"A\xE7\xFA"
       "car",
       "Latin-1/CP1252", "Açúcar"},
      {"\x93"
       "aspas\x94 \x80 5",
       "Latin-1/CP1252", "“aspas” € 5"},
      {"plain", "UTF-8", "plain"},
      {"fim\x1A"
       "mais",
       "UTF-8", "fim|mais"},  // DOS end of file: the next file put after it goes on
      {"A\xC3\xA7\xC3\xBA"
       "car\nP\xE3o\nMa\xC3\xA7\xC3\xA3",
       "UTF-8, com 1 linha em Latin-1/CP1252", "Açúcar|Pão|Maçã"},  // one stray byte costs its line only
  };
  for (const auto& lCase : lCases) {
    const TTextLines lText = DecodeText(lCase.Bytes, QStringLiteral("f.mmf"));
    EXPECT_EQ(lText.Encoding, U(lCase.Encoding)) << lCase.Text;
    EXPECT_EQ(lText.Lines.join(u'|'), U(lCase.Text));
  }
}

TEST(TTextFile, EveryLineBreakSplits) {
  // CR LF counts as one break, and the break at the end adds no empty fifth line.
  const TTextLines lText = DecodeText("a\r\nb\nc\rd\n", QStringLiteral("f.mmf"));
  EXPECT_EQ(lText.Lines, QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(WithCrLf(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(TTextFile, BinaryFilesStopWithFileAndLine) {
  const struct {
    QByteArray Bytes;
    int Line;
  } lCases[] = {
      {QByteArray("ok\nbad\0x", 8), 2},
      {QByteArray("\xFF\xFEM\0M\0", 6), 1},  // UTF-16
      {QByteArray("ok\r\nok\r\x1A\x1A\0\0", 11), 5},
  };
  for (const auto& lCase : lCases)
    ExpectFormatError([&] { DecodeText(lCase.Bytes, QStringLiteral("livro.mmf")); }, QStringLiteral("livro.mmf"),
                      lCase.Line, QStringLiteral("caractere de controle 0x00"));
}

// Old archives hold stray control bytes; a text keeps everything but them, and they are counted.
TEST(TTextFile, StrayControlBytesAreLeftOutAndCounted) {
  const struct {
    QByteArray Bytes;
    const char* Text;
    int Dropped;
  } lCases[] = {
      {"ok\nok\n\x81", "ok|ok|", 1},  // a byte CP1252 leaves undefined
      {"line\x07", "line", 1},
      {"A\x14\x14\x14 b\x1B[0m\x7F", "A b[0m", 5},
      {"tab\tand\fform feed", "tab\tand\fform feed", 0},
      {"\xC2\x85next line, in UTF-8", "next line, in UTF-8", 1},  // a C1 control written in UTF-8
  };
  for (const auto& lCase : lCases) {
    const TTextLines lText = DecodeText(lCase.Bytes, QStringLiteral("f.mmf"));
    EXPECT_EQ(lText.Lines.join(u'|'), U(lCase.Text)) << lCase.Text;
    EXPECT_EQ(lText.DroppedControls, lCase.Dropped) << lCase.Text;
  }
  const QString lControls = QString(QChar(0)) + u'a' + QChar(0x1B) + u'b' + QChar(0x07) + QStringLiteral("\r\nc\td");
  EXPECT_EQ(WithoutControls(lControls), QStringLiteral("ab\r\nc\td"));
}

// Lines of any length, CR LF split across the reader's window, and Ctrl-Z as a line end.
TEST(TTextFile, TheWindowSplitsLinesWhereverTheyFall) {
  QByteArray lBytes;
  QStringList lExpected;
  for (int i = 0; i < 3000; ++i) {
    const QByteArray lLine = QByteArray(i * 37 % 1500, char('a' + i % 26));
    lBytes += lLine + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    lExpected << QString::fromLatin1(lLine);
  }
  const TTextLines lText = DecodeText(lBytes, QStringLiteral("f.mmf"));
  ASSERT_EQ(lText.Lines.size(), lExpected.size());
  EXPECT_EQ(lText.Lines, lExpected);
}

}  // namespace
