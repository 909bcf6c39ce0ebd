// SPDX-License-Identifier: GPL-3.0-or-later
// The prices the cost windows read: every ingredient's identifier and price in hundredths.
#include "DatabaseFixture.h"
#include "data/uDBConfiguration.h"

namespace {

class TPrecosTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
};

TEST_F(TPrecosTest, EveryIngredientWithItsPriceInHundredths) {
  const int lFuba = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"), 1.25);
  const int lSal = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), 0);
  // The largest price turns into 123456789 hundredths, which still fits a 32-bit integer, so
  // neither the cents nor the high digits may get lost on the way.
  const int lCaro = AddIngrediente(QStringLiteral("Açafrão"), QStringLiteral("g"), 1234567.89);
  // The insert names no price at all, unlike Sal with its explicit 0. The result must still hold
  // an entry for this ingredient, with 0 as its price.
  const int lVazio =
      Scalar(QStringLiteral("insert into Ingrediente (Nome, Unidade) values ('Água', 'l') returning ID")).toInt();
  EXPECT_EQ(TDBConfig::GetInstance()->GetPrecosIngredientes(),
            (TPrecos{{lFuba, 125}, {lSal, 0}, {lCaro, 123456789}, {lVazio, 0}}));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TPrecosTest, AnEmptyRegisterGivesNoPrices) {
  EXPECT_TRUE(TDBConfig::GetInstance()->GetPrecosIngredientes().isEmpty());
}

}  // namespace
