// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading test fixtures and showing a recipe's lines as one comparable text.

#include "catalogue/uReceita.h"
#include "exchange/TextFile.h"

#include "QtPrint.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

inline QByteArray FixtureBytes(const char* aName) {
  QFile lFile(QStringLiteral(MEXOLAR_FIXTURES "/") + QString::fromUtf8(aName));
  EXPECT_TRUE(lFile.open(QIODevice::ReadOnly)) << aName;
  return lFile.readAll();
}

// "1.5 xícara Farinha | 3 - Ovos": quantity, unit ("-" for none) and name of every line, in order.
inline QString LinesOf(const TReceita& aReceita) {
  QStringList lLines;
  for (const auto& lLine : aReceita.LstIngrediente()) {
    lLines << QStringLiteral("%1 %2 %3")
                  .arg(QString::number(lLine->Quantidade()),
                       lLine->Unidade().isEmpty() ? QStringLiteral("-") : lLine->Unidade(), lLine->Descricao());
  }
  return lLines.join(QStringLiteral(" | "));
}

// aRead raises EFormatError naming aFile and aLine, its reason holding aWhy.
template <typename TRead>
void ExpectFormatError(TRead aRead, const QString& aFile, int aLine, const QString& aWhy) {
  try {
    aRead();
    ADD_FAILURE() << "no error; expected line " << aLine << ": " << aWhy.toStdString();
  } catch (const EFormatError& lError) {
    EXPECT_EQ(lError.File(), aFile);
    EXPECT_EQ(lError.Line(), aLine) << lError.what();
    EXPECT_TRUE(lError.Why().contains(aWhy)) << lError.what();
    const QString lStart =
        aLine > 0 ? QStringLiteral("%1, linha %2: ").arg(aFile).arg(aLine) : aFile + QStringLiteral(": ");
    EXPECT_TRUE(lError.Message().startsWith(lStart)) << lError.what();
  }
}
