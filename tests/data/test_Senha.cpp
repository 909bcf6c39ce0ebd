// SPDX-License-Identifier: GPL-3.0-or-later
// The stored form of a password: a salted Argon2id string that verifies the typed text only.
#include "data/Senha.h"

#include <gtest/gtest.h>

namespace {

TEST(Senha, TheEmptyPasswordIsTheEmptyText) {
  EXPECT_TRUE(HashSenha(QString()).isEmpty());
  EXPECT_TRUE(HashSenha(QStringLiteral("")).isEmpty());
}

TEST(Senha, EveryHashHasItsOwnSaltAndVerifiesOnlyTheTypedText) {
  const QString lSenha = QStringLiteral("coração 123");
  const QString lFirst = HashSenha(lSenha);
  const QString lSecond = HashSenha(lSenha);
  for (const QString& lHash : {lFirst, lSecond}) {
    EXPECT_TRUE(lHash.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << qPrintable(lHash);
    EXPECT_LE(lHash.size(), 128) << "Senha is VARCHAR(128)";
    EXPECT_FALSE(lHash.contains(QStringLiteral("coração")));
  }
  EXPECT_NE(lFirst, lSecond) << "a new salt for every hash";
  EXPECT_TRUE(VerifySenha(lFirst, lSenha));
  EXPECT_TRUE(VerifySenha(lSecond, lSenha));
  // The accented letters count: the same text without them is another password.
  EXPECT_FALSE(VerifySenha(lFirst, QStringLiteral("coracao 123")));
  EXPECT_FALSE(VerifySenha(lFirst, QString()));
}

TEST(Senha, AnEmptyOrMalformedStoredFormVerifiesNothing) {
  EXPECT_FALSE(VerifySenha(QString(), QString()));
  EXPECT_FALSE(VerifySenha(QString(), QStringLiteral("x")));
  EXPECT_FALSE(VerifySenha(QStringLiteral("segredo"), QStringLiteral("segredo")));
  EXPECT_FALSE(VerifySenha(QStringLiteral("$argon2id$") + QString(200, QLatin1Char('a')), QStringLiteral("x")));
}

}  // namespace
