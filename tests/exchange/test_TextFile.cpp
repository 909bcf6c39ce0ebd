// SPDX-License-Identifier: GPL-3.0-or-later
// Encodings of recipe files and the errors that name the file and the line.
#include "exchange/TextFile.h"

#include "RecipeProbe.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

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
       "lixo \x01",
       "UTF-8", "fim"},  // DOS end of file
  };
  for (const auto& lCase : lCases) {
    const TTextLines lText = DecodeText(lCase.Bytes, QStringLiteral("f.mmf"));
    EXPECT_EQ(lText.Encoding, U(lCase.Encoding)) << lCase.Text;
    EXPECT_EQ(lText.Lines.join(u'|'), U(lCase.Text));
  }
}

TEST(TTextFile, EveryLineBreakSplits) {
  const TTextLines lText = DecodeText("a\r\nb\nc\rd\n", QStringLiteral("f.mmf"));
  EXPECT_EQ(lText.Lines, QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(WithCrLf(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(TTextFile, ControlCharactersStopWithFileAndLine) {
  const struct {
    QByteArray Bytes;
    int Line;
  } lCases[] = {
      {QByteArray("ok\nbad\0x", 8), 2},
      {"ok\nok\n\x81", 3},                   // a byte CP1252 leaves undefined
      {QByteArray("\xFF\xFEM\0M\0", 6), 1},  // UTF-16
      {"line\x07", 1},
  };
  for (const auto& lCase : lCases)
    ExpectFormatError([&] { DecodeText(lCase.Bytes, QStringLiteral("livro.mmf")); }, QStringLiteral("livro.mmf"),
                      lCase.Line, QStringLiteral("caractere de controle"));
}

}  // namespace
