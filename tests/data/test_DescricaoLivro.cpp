// SPDX-License-Identifier: GPL-3.0-or-later
// Where the book is, as the status bar says it, and whether anybody else may change it: a file
// opened by the default engine is this program's alone.
#include "DatabaseFixture.h"

#include "data/uDBConfiguration.h"
#include "platform/db/EngineMode.h"

namespace {

class TDescricaoLivroTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
};

TEST_F(TDescricaoLivroTest, AFileOpenedByThisProgramAloneIsNamedAndNotShared) {
  EXPECT_FALSE(EmbeddedEngineShared()) << "the default engine keeps a file to one process";
  EXPECT_FALSE(TDBConfig::GetInstance()->LivroNoServidor());
  EXPECT_EQ(TDBConfig::GetInstance()->DescricaoLivro(), QStringLiteral("Livro: ") + DatabaseFile());
  // Read once a session: a new session reads it again.
  Connection.Close();
  Connect();
  EXPECT_EQ(TDBConfig::GetInstance()->DescricaoLivro(), QStringLiteral("Livro: ") + DatabaseFile());
}

}  // namespace
