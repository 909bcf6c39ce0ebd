// SPDX-License-Identifier: GPL-3.0-or-later
// The ingredient register's statements: insert, alteration, the browser's search and the picker's
// lists, on a real database.
#include "DatabaseFixture.h"
#include "data/uDBConfiguration.h"

#include <QLocale>

#include <algorithm>

namespace {

// Runs the register's statements against a real database and judges each from up to three sides:
// the SQL text the static builders of TDBConfig give, the rows read back with plain queries, and
// the boxes collected in Messages. SetUp prepares the fixture and only then connects, so a test
// body can go straight to DB(). The tests count rows in Ingrediente and so rely on the table
// holding nothing but what they put there. Searches fill a set owned by the test, while the
// picker's lists are appended to string lists the test passes in.
class TIngredientesTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
  // Asked of the singleton at every call and not kept in a field, so no test holds a pointer from
  // before the instance was destroyed and made again.
  TDBConfig* DB() { return TDBConfig::GetInstance(); }
};

TEST_F(TIngredientesTest, InsertIsTheWorkedStatementAndStoresTheRow) {
  // The builder needs neither an instance nor a row, so the text is compared letter for letter
  // before anything runs: 3.5 must come out as 3.50.
  const QString lSql = TDBConfig::SaveIngredienteSQL(QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5);
  EXPECT_EQ(lSql, QStringLiteral("Insert into Ingrediente (Nome, Unidade, Preco) values ('Açúcar', 'kg', 3.50)"));
  EXPECT_TRUE(DB()->SaveIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5));
  EXPECT_TRUE(Messages.isEmpty());
  const auto lRows = Rows(QStringLiteral("select Nome, Unidade, Preco from Ingrediente"));
  // An assertion that stops the test, because the lines after it index lRows[0].
  ASSERT_EQ(lRows.size(), 1);
  EXPECT_EQ(lRows[0][0].toString(), QStringLiteral("Açúcar"));
  EXPECT_EQ(lRows[0][1].toString(), QStringLiteral("kg"));
  EXPECT_DOUBLE_EQ(lRows[0][2].toDouble(), 3.5);
}

TEST_F(TIngredientesTest, AlterationIsTheWorkedStatementAndChangesOnlyThatRow) {
  EXPECT_EQ(TDBConfig::AlterIngredienteSQL(7, QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5),
            QStringLiteral("Update Ingrediente set Nome = 'Açúcar', Unidade = 'kg', Preco = 3.50 where ID = 7"));
  // The ID is given by hand so that the row is the 7 of the statement compared above.
  Exec(QStringLiteral("insert into Ingrediente (ID, Nome, Unidade, Preco) values (7, 'Acucar', 'g', 1)"));
  // A second row, which an update without its where clause would overwrite as well.
  const int lOther = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), 2);
  EXPECT_TRUE(DB()->AlterIngrediente(7, QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5));
  EXPECT_TRUE(Messages.isEmpty());
  // Row 7 comes first under the descending order only as long as the ID generated for Sal is below
  // 7.
  const auto lRows = Rows(QStringLiteral("select ID, Nome, Unidade, Preco from Ingrediente order by ID desc"));
  ASSERT_EQ(lRows.size(), 2);
  EXPECT_EQ(lRows[0], (QVector<QVariant>{7, QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5}));
  EXPECT_EQ(lRows[1], (QVector<QVariant>{lOther, QStringLiteral("Sal"), QStringLiteral("g"), 2.0}));
}

TEST_F(TIngredientesTest, AlteringAnIdentifierNoRowHasShowsTheBoxAndGivesFalse) {
  const int lId = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), 2);
  // An ID 100 past the only row matches nothing. The update itself is valid SQL, so the failure
  // shows as false and one error box, not as an exception.
  EXPECT_FALSE(DB()->AlterIngrediente(lId + 100, QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(Messages[0].Caption, ApplicationTitle());
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Não foi possível alterar Ingrediente."));
  EXPECT_EQ(Scalar(QStringLiteral("select Nome from Ingrediente")).toString(), QStringLiteral("Sal"));
}

TEST_F(TIngredientesTest, AValueTheDatabaseRefusesReachesTheCallerWithoutABox) {
  // The name column holds 100 characters, so 101 are refused by the database and not cut to fit.
  EXPECT_THROW(DB()->SaveIngrediente(QString(101, QLatin1Char('x')), QStringLiteral("kg"), 1), EDatabaseError);
  // The table is still empty here, so an accepted update would match no row and show the box of
  // the test above. The exception together with an empty Messages tells a refused value from a
  // missing row.
  EXPECT_THROW(DB()->AlterIngrediente(1, QStringLiteral("Sal"), QStringLiteral("kg"), 1e20), EDatabaseError);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Ingrediente")).toInt(), 0);
}

TEST_F(TIngredientesTest, AQuoteInNameOrUnitIsStoredIntactAndFound) {
  // Each quote inside a value is doubled, so D'água travels as 'D''água' and the literal does not
  // end after the D.
  EXPECT_EQ(TDBConfig::SaveIngredienteSQL(QStringLiteral("D'água"), QStringLiteral("copo d'água"), 1),
            QStringLiteral("Insert into Ingrediente (Nome, Unidade, Preco) values ('D''água', 'copo d''água', 1.00)"));
  ASSERT_TRUE(DB()->SaveIngrediente(QStringLiteral("D'água"), QStringLiteral("copo d'água"), 1));
  AddIngrediente(QStringLiteral("Água"), QStringLiteral("l"));
  EXPECT_EQ(Scalar(QStringLiteral("select Unidade from Ingrediente where Nome = 'D''água'")).toString(),
            QStringLiteral("copo d'água"));
  TSimpleDataSet lSet;
  // The search text needs the same doubling as a stored value. Água is there to be left out: it
  // holds the á but not the D and quote before it.
  EXPECT_TRUE(DB()->SearchIngredientes(&lSet, QStringLiteral("D'á")));
  EXPECT_EQ(SortedNames(lSet), QStringList{QStringLiteral("D'água")});

  const int lId = Scalar(QStringLiteral("select ID from Ingrediente where Nome = 'D''água'")).toInt();
  // A unit that is a lone quote is the tightest case: the literal becomes four quotes in a row and
  // must read back as one.
  ASSERT_TRUE(DB()->AlterIngrediente(lId, QStringLiteral("Pão d'alho"), QStringLiteral("'"), 1));
  EXPECT_EQ(Rows(QStringLiteral("select Nome, Unidade from Ingrediente where ID = %1").arg(lId)),
            (QList<QVector<QVariant>>{{QStringLiteral("Pão d'alho"), QStringLiteral("'")}}));
}

TEST_F(TIngredientesTest, SearchMatchesAnyPartOfTheNameIgnoringCaseAndAccents) {
  // Kept in the order SortedNames gives, as the expected lists below must be too: the query has no
  // order by, so the order of its rows cannot be relied on.
  const QStringList lAll = {QStringLiteral("100% cacau"),       QStringLiteral("Açúcar"),
                            QStringLiteral("Farinha de trigo"), QStringLiteral("Leite"),
                            QStringLiteral("Ovo_caipira"),      QStringLiteral("Sal"),
                            QStringLiteral("Sal grosso")};
  for (const QString& lNome : lAll) AddIngrediente(lNome, QStringLiteral("un"));
  // Each text goes between two percent signs. With a%o the pattern is %a%o%, an a with an o
  // somewhere after it: Farinha de trigo and Sal grosso have that, while 100% cacau has no letter
  // o at all.
  const struct {
    const char* Busca;
    QStringList Expected;
  } lCases[] = {
      {"", lAll},
      {" ", {QStringLiteral("100% cacau"), QStringLiteral("Farinha de trigo"), QStringLiteral("Sal grosso")}},
      {"acu", {QStringLiteral("Açúcar")}},
      {"AÇÚ", {QStringLiteral("Açúcar")}},
      {"sal", {QStringLiteral("Sal"), QStringLiteral("Sal grosso")}},
      // The pattern characters keep their meaning: none of these texts stands in any name as typed.
      {"a%o", {QStringLiteral("Farinha de trigo"), QStringLiteral("Sal grosso")}},
      {"S_l", {QStringLiteral("Sal"), QStringLiteral("Sal grosso")}},
      {"o_c", {QStringLiteral("Ovo_caipira")}},
      {"0%c", {QStringLiteral("100% cacau")}},
      {"nada", {}},
  };
  // One set serves all the cases, so each search must also replace the rows of the one before.
  TSimpleDataSet lSet;
  for (const auto& c : lCases) {
    const QString lBusca = QString::fromUtf8(c.Busca);
    EXPECT_TRUE(DB()->SearchIngredientes(&lSet, lBusca));
    EXPECT_EQ(lSet.CommandText(), TDBConfig::SearchIngredientesSQL(lBusca)) << c.Busca;
    EXPECT_EQ(SortedNames(lSet), c.Expected) << c.Busca;
  }
}

TEST_F(TIngredientesTest, SearchTextsAreTheWorkedQueries) {
  EXPECT_EQ(TDBConfig::SearchIngredientesSQL(QString()), QStringLiteral("Select * from Ingrediente"));
  EXPECT_EQ(TDBConfig::SearchIngredientesSQL(QStringLiteral("açu")),
            QStringLiteral("Select * from Ingrediente where Nome like '%açu%'"));
  // A space is a search like any other: trimming it would give the query without a where and list
  // the whole register.
  EXPECT_EQ(TDBConfig::SearchIngredientesSQL(QStringLiteral(" ")),
            QStringLiteral("Select * from Ingrediente where Nome like '% %'"));
}

TEST_F(TIngredientesTest, SearchBindsTheCallersSetAndReopensIt) {
  AddIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"), 3.5);
  AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"), 2);
  TSQLConnection lElsewhere;  // never opened: a set left on it could not run
  TSimpleDataSet lSet;
  // Binding the set to the wrong connection first makes the check below prove that the search
  // itself moves it to the book's connection.
  lSet.SetConnection(&lElsewhere);
  EXPECT_TRUE(DB()->SearchIngredientes(&lSet, QStringLiteral("sal")));
  EXPECT_EQ(lSet.Connection(), &Connection);
  EXPECT_TRUE(lSet.Active());
  for (const char* lColumn : {"ID", "NOME", "UNIDADE", "PRECO"})
    EXPECT_GE(lSet.FindField(QString::fromLatin1(lColumn)), 0) << lColumn;
  // An open set is closed first, or the second search would leave the first one's rows.
  EXPECT_TRUE(DB()->SearchIngredientes(&lSet, QString()));
  EXPECT_EQ(SortedNames(lSet), (QStringList{QStringLiteral("Açúcar"), QStringLiteral("Sal")}));
  // Deleted behind the set's back, so the row can leave the set only if Refresh queries the
  // database again.
  Exec(QStringLiteral("delete from Ingrediente where Nome = 'Sal'"));
  lSet.Refresh();
  EXPECT_EQ(SortedNames(lSet), QStringList{QStringLiteral("Açúcar")}) << "a refresh runs the same search again";
}

TEST_F(TIngredientesTest, PriceIsWrittenWithTwoDecimalsAndAPointInAnyLocale) {
  // Stored is the value of the two-decimal text, not of Preco: 1.999 is written as 2.00 and reads
  // back as 2.
  const struct {
    double Preco;
    const char* Text;
    double Stored;
  } lCases[] = {
      {2.5, "2.50", 2.5},          {0, "0.00", 0},     {-0.75, "-0.75", -0.75}, {-3, "-3.00", -3},
      {1234.5, "1234.50", 1234.5}, {1.999, "2.00", 2}, {3.333, "3.33", 3.33},
  };
  // Saved takes the default locale when lRestore is built, so it must stand before the loop that
  // changes it. The destructor puts it back even when an ASSERT leaves the test early, and later
  // tests keep their locale.
  struct TRestoreLocale {
    QLocale Saved;
    ~TRestoreLocale() { QLocale::setDefault(Saved); }
  } lRestore;
  // Brazil and Germany write a decimal comma, so a price formatted by the default locale would
  // give 2,50 and split into two values in the SQL.
  for (const QLocale& lLocale :
       {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Hindi, QLocale::India)}) {
    QLocale::setDefault(lLocale);
    for (const auto& c : lCases) {
      // Locale and price together make each of the 28 names unique, which the lookup of the ID by
      // name depends on.
      const QString lName = lLocale.name() + QLatin1Char(' ') + QString::fromLatin1(c.Text);
      const QString lSql = TDBConfig::SaveIngredienteSQL(lName, QStringLiteral("kg"), c.Preco);
      EXPECT_TRUE(lSql.endsWith(QStringLiteral("'kg', ") + QString::fromLatin1(c.Text) + QLatin1Char(')')))
          << qPrintable(lSql);
      ASSERT_TRUE(DB()->SaveIngrediente(lName, QStringLiteral("kg"), c.Preco));
      const int lId =
          Scalar(QStringLiteral("select ID from Ingrediente where Nome = %1").arg(TDBConfig::QuotedStr(lName))).toInt();
      const QString lAlter = TDBConfig::AlterIngredienteSQL(lId, lName, QStringLiteral("kg"), c.Preco);
      // The " where" after the price pins its end, so extra decimals would fail too.
      EXPECT_TRUE(lAlter.contains(QStringLiteral("Preco = ") + QString::fromLatin1(c.Text) + QStringLiteral(" where")))
          << qPrintable(lAlter);
      // The set list has commas of its own, so only the text after "Preco = " is searched for one.
      EXPECT_FALSE(lAlter.section(QStringLiteral("Preco = "), 1).contains(QLatin1Char(','))) << qPrintable(lAlter);
      ASSERT_TRUE(DB()->AlterIngrediente(lId, lName, QStringLiteral("kg"), c.Preco));
      EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select Preco from Ingrediente where ID = %1").arg(lId)).toDouble(),
                       c.Stored)
          << qPrintable(lName);
    }
  }
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TIngredientesTest, ComboListsAreAppendedInNameOrderAndStayParallel) {
  // Added out of name order, with farinha in lower case: it must land between Açúcar and Ovo,
  // where an order by character code would put it after Sal.
  const int lSal = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
  const int lAcucar = AddIngrediente(QStringLiteral("Açúcar"), QStringLiteral("kg"));
  const int lFarinha = AddIngrediente(QStringLiteral("farinha"), QStringLiteral("xícara"));
  // Leaving Unidade out stores NULL, the case the last check of this test reads.
  const int lSemUnidade = Scalar(QStringLiteral("insert into Ingrediente (Nome) values ('Ovo') returning ID")).toInt();
  // Each list starts with one item, and the call is made twice: 1 + 4 + 4 = 9 items show that the
  // lists are added to and never cleared.
  QStringList lNomes = {QStringLiteral("antes")}, lUnidades = {QStringLiteral("u")}, lIds = {QStringLiteral("0")};
  DB()->SearchIngForCombo(lNomes, lUnidades, lIds);
  DB()->SearchIngForCombo(lNomes, lUnidades, lIds);
  const QStringList lOnceNomes = {QStringLiteral("Açúcar"), QStringLiteral("farinha"), QStringLiteral("Ovo"),
                                  QStringLiteral("Sal")};
  const QStringList lOnceUnidades = {QStringLiteral("kg"), QStringLiteral("xícara"), QString(), QStringLiteral("g")};
  const QStringList lOnceIds = {QString::number(lAcucar), QString::number(lFarinha), QString::number(lSemUnidade),
                                QString::number(lSal)};
  EXPECT_EQ(lNomes, QStringList{QStringLiteral("antes")} + lOnceNomes + lOnceNomes);
  EXPECT_EQ(lUnidades, QStringList{QStringLiteral("u")} + lOnceUnidades + lOnceUnidades);
  EXPECT_EQ(lIds, QStringList{QStringLiteral("0")} + lOnceIds + lOnceIds);
  // Index 3 is Ovo: the item from before, then Açúcar and farinha, come ahead of it. Skipping the
  // NULL would shift every later unit against its name and ID.
  EXPECT_TRUE(lUnidades[3].isEmpty()) << "a NULL unit is the empty text";
}

TEST_F(TIngredientesTest, ComboListsOfAnEmptyTableStayAsTheyWere) {
  QStringList lNomes, lUnidades, lIds;
  DB()->SearchIngForCombo(lNomes, lUnidades, lIds);
  EXPECT_TRUE(lNomes.isEmpty() && lUnidades.isEmpty() && lIds.isEmpty());
  // Filled lists as well as empty ones, since a call that cleared its lists would pass the check
  // above.
  lNomes = {QStringLiteral("Sal")};
  lUnidades = {QStringLiteral("g")};
  lIds = {QStringLiteral("3")};
  DB()->SearchIngForCombo(lNomes, lUnidades, lIds);
  EXPECT_EQ(lNomes, QStringList{QStringLiteral("Sal")});
  EXPECT_EQ(lUnidades, QStringList{QStringLiteral("g")});
  EXPECT_EQ(lIds, QStringList{QStringLiteral("3")});
}

}  // namespace
