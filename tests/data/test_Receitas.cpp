// SPDX-License-Identifier: GPL-3.0-or-later
// Recipes in the database: loading the catalogue, saving, rewriting and deleting.
#include "DatabaseFixture.h"
#include "PlainRows.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QDate>

namespace {

// The tests compare these texts in full with the message box, so a change of wording in the
// database layer has to be repeated here. The first belongs to a rewrite that finds no recipe, the
// second to a deletion that finds none.
const QString kGravacao = QStringLiteral("Não foi possível realizar a gravação da Receita.");
const QString kExclusao = QStringLiteral("Não foi possível realizar a exclusão da Receita.");

// Seeds two people and three ingredients for each test and keeps their generated identifiers,
// since tests must not assume particular numbers. Recipes are then either written directly with
// InsertReceita and read through the catalogue, or written through TDBConfig and read back with
// plain SQL, so that one side checks the other. Many tests count whole tables, so they rely on
// starting without recipes or lines.
class TReceitasTest : public TDatabaseFixture {
protected:
  // The base set-up comes first, then the connection, and the register rows last because they are
  // written to the connected database.
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    oAna = AddResponsavel(QStringLiteral("Ana Luíza"));
    oBeto = AddResponsavel(QStringLiteral("Beto"));
    oFuba = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"));
    oOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
    oLeite = AddIngrediente(QStringLiteral("Leite"), QStringLiteral("l"));
  }

  TDBConfig* Db() { return TDBConfig::GetInstance(); }

  // A recipe row written directly; an explicit ID when aID is not 0.
  int InsertReceita(const QString& aTitulo, int aResponsavel, const QString& aData = QStringLiteral("2011-03-07"),
                    int aID = 0) {
    // Tests that set nothing else depend on these fixed values: the text expected from ShowReceita
    // for "Sem linhas" contains the yield 6, "Doces", "Mexa." and "Frio.". A change here must be
    // carried over to them.
    return AddReceita({.Titulo = aTitulo,
                       .Categoria = QStringLiteral("Doces"),
                       .Responsavel = aResponsavel,
                       .Rendimento = 6,
                       .Preparo = QStringLiteral("Mexa."),
                       .Obs = QStringLiteral("Frio."),
                       .DtCadastro = QDate::fromString(aData, Qt::ISODate),
                       .ID = aID});
  }
  // The argument is placed right behind "from", so it has to begin with a table name. With a table
  // name alone it counts the rows of every recipe, which is how the tests notice stray lines.
  int Count(const QString& aWhere) { return Scalar(QStringLiteral("select count(*) from ") + aWhere).toInt(); }
  // The stored lines of a recipe as "ingredient:quantity" with the quantity as the database writes it.
  QStringList StoredLinhas(int aReceita) {
    // Casting to text in the query makes the comparison exact: 2.5 comes back as "2.50", with no
    // floating-point tolerance. Sorting by ID makes the list follow the order of saving, as long
    // as the sequence hands out the line identifiers.
    QStringList lLinhas;
    for (const auto& r : Rows(QStringLiteral("select INGREDIENTES_ID, cast(QUANTIDADE as varchar(20)) from "
                                             "ReceitaFinal where RECEITA_ID = %1 order by ID")
                                  .arg(aReceita)))
      lLinhas << r[0].toString() + QLatin1Char(':') + r[1].toString();
    return lLinhas;
  }
  QString Id(int aID) { return QString::number(aID); }

  // Zero until SetUp fills them. A zero passed as the person to InsertReceita stands for a recipe
  // without one, so these must not be used before the seeding.
  int oAna = 0, oBeto = 0, oFuba = 0, oOvo = 0, oLeite = 0;
};

// ---------------------------------------------------------------------------------------------
// Loading

TEST_F(TReceitasTest, LoadFillsEveryMemberFromItsColumn) {
  const int lID = InsertReceita(QStringLiteral("Bolo de fubá"), oAna);
  // The new values differ from those InsertReceita writes, so a member filled from the wrong
  // column would show. The line break is assembled from ascii_char(13) and ascii_char(10) inside
  // the SQL text and must come back as "\r\n".
  Exec(QStringLiteral("update Receita set Quantidade = 12, Categoria = 'Dôces', "
                      "Preparo = 'Misture tudo.' || ascii_char(13) || ascii_char(10) || 'Asse.', Obs = 'Sirva morno.' "
                      "where ID = %1")
           .arg(lID));
  AddLinha(lID, {oFuba, 2.5});

  TReceitaMain lMain;
  EXPECT_TRUE(Db()->CarregaReceitas(&lMain));

  ASSERT_EQ(lMain.ListReceitas().Count(), 1);
  const TReceita* r = lMain.ListReceitas()[0];
  EXPECT_EQ(r->ID(), lID);
  EXPECT_EQ(r->Titulo(), QStringLiteral("Bolo de fubá"));
  // The member is a date with a time, and a stored day without a time is expected as midnight.
  EXPECT_EQ(r->DtCadastro(), QDateTime(QDate(2011, 3, 7), QTime(0, 0)));
  EXPECT_EQ(r->Responsavel(), QStringLiteral("Ana Luíza"));
  // The yield is read from the column Quantidade of Receita, which has the same name as the
  // quantity column of the lines; 12 is the recipe's value and 2.5 the line's.
  EXPECT_EQ(r->Rendimeneto(), 12);
  EXPECT_EQ(r->Categoria(), QStringLiteral("Dôces"));
  EXPECT_EQ(r->Preparo(), QStringLiteral("Misture tudo.\r\nAsse."));
  EXPECT_EQ(r->Obs(), QStringLiteral("Sirva morno."));
  ASSERT_EQ(r->LstIngrediente().Count(), 1);
  const TIngrediente* i = r->LstIngrediente()[0];
  EXPECT_EQ(i->Descricao(), QStringLiteral("Fubá"));
  EXPECT_EQ(i->Unidade(), QStringLiteral("xícara"));
  EXPECT_DOUBLE_EQ(i->Quantidade(), 2.5);
  // The line carries the identifier of the ingredient in the register, not that of its own row in
  // ReceitaFinal.
  EXPECT_EQ(i->ID(), oFuba);
}

// A recipe saved without lines is in the book with an empty line list; one whose person is
// missing still gives no row, since every recipe shows its person's name.
TEST_F(TReceitasTest, ARecipeWithoutLinesLoadsAndOneWithoutAPersonStaysOut) {
  const int lComLinhas = InsertReceita(QStringLiteral("Com linhas"), oAna);
  const int lSemLinhas = InsertReceita(QStringLiteral("Sem linhas"), oBeto);
  const int lSemPessoa = InsertReceita(QStringLiteral("Sem pessoa"), 0);
  AddLinha(lComLinhas, {oOvo, 1});
  // The recipe without a person gets a line too, so that its absence from the catalogue can come
  // from the missing person alone.
  AddLinha(lSemPessoa, {oOvo, 1});

  TReceitaMain lMain;
  EXPECT_TRUE(Db()->CarregaReceitas(&lMain));
  ASSERT_EQ(lMain.ListReceitas().Count(), 2);
  EXPECT_EQ(lMain.ListReceitas()[0]->Titulo(), QStringLiteral("Com linhas"));
  EXPECT_EQ(lMain.ListReceitas()[0]->LstIngrediente().Count(), 1);
  const TReceita* r = lMain.ListReceitas()[1];
  EXPECT_EQ(r->ID(), lSemLinhas);
  EXPECT_EQ(r->Titulo(), QStringLiteral("Sem linhas"));
  EXPECT_EQ(r->Responsavel(), QStringLiteral("Beto"));
  EXPECT_EQ(r->Rendimeneto(), 6);
  EXPECT_EQ(r->Preparo(), QStringLiteral("Mexa."));
  EXPECT_EQ(r->LstIngrediente().Count(), 0);
  // The text gives the date as day, month and year. With no ingredients, the category is followed
  // by an empty line and then directly by the preparation.
  EXPECT_EQ(lMain.ShowReceita(QStringLiteral("Sem linhas")),
            QStringLiteral("Sem linhas\r\n07/03/2011\r\nBeto\r\n6\r\nDoces\r\n\r\nMexa.\r\nFrio.\r\n"));
  EXPECT_EQ(Count(QStringLiteral("Receita")), 3) << "the row without a person stays in the table";
}

TEST_F(TReceitasTest, AnEmptyBookLoadsAsAnEmptyCatalogue) {
  TReceitaMain lMain;
  // Finding nothing counts as success: the result is true, so a caller has to look at the list to
  // learn that the book is empty.
  EXPECT_TRUE(Db()->CarregaReceitas(&lMain));
  EXPECT_EQ(lMain.ListReceitas().Count(), 0);
}

// Lines stand in the order they were stored, which is the order of their identifiers, also when
// the rows lie in the table in another order.
TEST_F(TReceitasTest, LinesStandInTheOrderOfTheirIdentifiers) {
  const struct {
    const char* Caso;
    QList<int> LineIDs;  // explicit identifiers in the order inserted; none: the sequence's
  } kCasos[] = {
      {"entered one after the other", {}},
      {"identifiers stored downwards", {903, 902, 901}},
      {"identifiers stored out of order", {912, 910, 911}},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.Caso);
    // The cases share one database, so each begins by clearing it. The lines go before the recipes
    // they refer to.
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    const int lID = InsertReceita(QStringLiteral("Bolo de fubá"), oAna);
    const int lOutra = InsertReceita(QStringLiteral("Outra"), oAna);
    const QList<int> lIngredientes = {oFuba, oOvo, oLeite};
    for (int i = 0; i < lIngredientes.size(); ++i) {
      // A line of another recipe between them, so that a recipe's lines are not stored together.
      AddLinha(lOutra, {oLeite, 1});
      // value(i) gives 0 when the list has no such position, so the first case passes 0 for each
      // line and leaves the numbering to the sequence.
      AddLinha(lID, {lIngredientes[i], 1, c.LineIDs.value(i)});
    }
    // The expected order is asked from the database by line identifier instead of being written
    // out. With 903, 902, 901 it is Leite, Ovo, Fubá; with 912, 910, 911 it is Ovo, Leite, Fubá.
    // The loaded names must match that and not the order of insertion.
    QStringList lEsperado;
    for (const auto& lRow : Rows(QStringLiteral("select I.Nome from ReceitaFinal RF join Ingrediente I on "
                                                "I.ID = RF.INGREDIENTES_ID where RF.RECEITA_ID = %1 order by RF.ID")
                                     .arg(lID)))
      lEsperado << lRow[0].toString();
    TReceitaMain lMain;
    Db()->CarregaReceitas(&lMain);
    // "Outra" is in the catalogue as well, so the recipe is looked up by its identifier and not by
    // a fixed position.
    const TReceita* r = lMain.ListReceitas()[lMain.IndexOfReceita(lID)];
    QStringList lNomes;
    for (const auto& i : r->LstIngrediente()) lNomes << i->Descricao();
    EXPECT_EQ(lNomes, lEsperado);
  }
}

TEST_F(TReceitasTest, LinesOfOneNameMergeIntoTheFirstAndNamesDifferingInCaseStayApart) {
  const int lGema = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("gema"));  // a second "Ovo" of the register
  const int lMinusculo = AddIngrediente(QStringLiteral("ovo"), QStringLiteral("un"));
  const int lID = InsertReceita(QStringLiteral("Omelete"), oAna);
  // The line with the unit "gema" is stored first on purpose, because the first line of a name
  // decides the unit and identifier of the merged one. The lowercase "ovo" stands between the
  // lines to be merged, so merging has to work across a line that stays apart.
  AddLinha(lID, {lGema, 0.5});
  AddLinha(lID, {lMinusculo, 4});
  AddLinha(lID, {oOvo, 2});
  AddLinha(lID, {oOvo, 1.25});
  AddLinha(lID, {oLeite, 0.2});

  TReceitaMain lMain;
  Db()->CarregaReceitas(&lMain);
  ASSERT_EQ(lMain.ListReceitas().Count(), 1);
  const TReceita* r = lMain.ListReceitas()[0];
  ASSERT_EQ(r->LstIngrediente().Count(), 3);
  const TIngrediente* lOvo = r->LstIngrediente()[r->IndexOfIngrediente(QStringLiteral("Ovo"))];
  // The three "Ovo" lines add up to 0.5 + 2 + 1.25 = 3.75. The amounts are added although the
  // first is in "gema" and the others in "un"; the name alone decides, and no unit is converted.
  // With "ovo" and Leite left apart, five stored lines become three.
  EXPECT_DOUBLE_EQ(lOvo->Quantidade(), 3.75);
  // The merged line keeps the unit and identifier of the first stored "Ovo" line, and its place.
  EXPECT_EQ(r->IndexOfIngrediente(QStringLiteral("Ovo")), 0);
  EXPECT_EQ(lOvo->ID(), lGema);
  EXPECT_EQ(lOvo->Unidade(), QStringLiteral("gema"));
  QStringList lNomes;
  for (const auto& i : r->LstIngrediente()) lNomes << i->Descricao();
  EXPECT_EQ(lNomes, (QStringList{QStringLiteral("Ovo"), QStringLiteral("ovo"), QStringLiteral("Leite")}));
  const int lPos = r->IndexOfIngrediente(QStringLiteral("ovo"));
  ASSERT_GE(lPos, 0);
  EXPECT_DOUBLE_EQ(r->LstIngrediente()[lPos]->Quantidade(), 4.0);
  EXPECT_EQ(r->LstIngrediente()[lPos]->ID(), lMinusculo);
}

TEST_F(TReceitasTest, RecipesStandInAscendingIdWhateverOrderTheyWereStoredIn) {
  // The explicit identifiers are stored as 30, 10, 20, so neither the order of insertion nor its
  // reverse would give the expected 10, 20, 30.
  for (int lID : {30, 10, 20}) {
    InsertReceita(QStringLiteral("Receita %1").arg(lID), oAna, QStringLiteral("2020-01-01"), lID);
    AddLinha(lID, {oOvo, 1});
  }
  // This line is stored after those of recipes 30 and 20, yet it must join the first line of
  // recipe 10 instead of starting a second entry for that recipe.
  AddLinha(10, {oLeite, 1});  // a later line of an earlier recipe
  TReceitaMain lMain;
  Db()->CarregaReceitas(&lMain);
  QList<int> lIDs;
  for (const auto& r : lMain.ListReceitas()) lIDs << r->ID();
  EXPECT_EQ(lIDs, (QList<int>{10, 20, 30}));
  EXPECT_EQ(lMain.ListReceitas()[0]->LstIngrediente().Count(), 2);
}

TEST_F(TReceitasTest, LoadingTwiceGivesTheSameCatalogueWithoutDuplicates) {
  // Two recipes share the title "Pão". Equal ingredient names merge within a recipe, but equal
  // titles do not, so three recipes are expected.
  for (const char* lTitulo : {"Pão", "Pão", "Bolo"}) {
    const int lID = InsertReceita(QString::fromUtf8(lTitulo), oBeto);
    AddLinha(lID, {oOvo, 1});
    AddLinha(lID, {oFuba, 2});
  }
  TReceitaMain lMain;
  Db()->CarregaReceitas(&lMain);
  // A title that occurs twice has to lead to the same recipe after each load. The text and
  // identifier found now are kept and compared after the second load into the same object.
  const QString lPrimeira = lMain.ShowReceita(QStringLiteral("Pão"));
  const int lPrimeiroID = lMain.GetIDReceita(QStringLiteral("Pão"));
  // Loading again must replace the contents. If it appended, there would be six recipes, and if it
  // added the lines again to the existing recipes, the text kept above would change.
  Db()->CarregaReceitas(&lMain);
  EXPECT_EQ(lMain.ListReceitas().Count(), 3);
  for (const auto& r : lMain.ListReceitas()) EXPECT_EQ(r->LstIngrediente().Count(), 2);
  EXPECT_EQ(lMain.ShowReceita(QStringLiteral("Pão")), lPrimeira);
  EXPECT_EQ(lMain.GetIDReceita(QStringLiteral("Pão")), lPrimeiroID);
}

TEST_F(TReceitasTest, AFailedQueryLeavesTheCatalogueEmptyAndReachesTheCaller) {
  const int lID = InsertReceita(QStringLiteral("Bolo"), oAna);
  AddLinha(lID, {oOvo, 1});
  TReceitaMain lMain;
  Db()->CarregaReceitas(&lMain);
  // The catalogue must hold something before the failure; otherwise the empty list at the end
  // would prove nothing about the old contents being dropped.
  ASSERT_EQ(lMain.ListReceitas().Count(), 1);
  // Closing the connection makes the next query fail. The error is expected as an exception and
  // without a message box, so reporting it is up to the caller.
  Connection.Close();
  EXPECT_THROW(Db()->CarregaReceitas(&lMain), EDatabaseError);
  EXPECT_EQ(lMain.ListReceitas().Count(), 0);
  EXPECT_TRUE(Messages.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST_F(TReceitasTest, SaveWritesTheRecipeAndOneLinePerRowUnderTheNewIdentifier) {
  // With a recipe already in the table, the new identifier has to be a further one, and the
  // highest identifier afterwards must belong to the recipe just saved.
  const int lOutra = InsertReceita(QStringLiteral("Outra"), oBeto);
  TPlainRows lRows;
  // Each row gives the quantity as shown on screen, the unit, the name and the ingredient's
  // identifier, in that order. The quantity has a decimal comma and has to be converted before it
  // is stored.
  lRows.Add(QStringLiteral("2,50"), QStringLiteral("xícara"), QStringLiteral("Fubá"), oFuba)
      .Add(QStringLiteral("3,00"), QStringLiteral("un"), QStringLiteral("Ovo"), oOvo)
      .Add(QStringLiteral("0,50"), QStringLiteral("l"), QStringLiteral("Leite"), oLeite);
  EXPECT_TRUE(Db()->SaveReceita(lRows, QStringLiteral("Bolo de fubá"), QStringLiteral("12"), Id(oAna),
                                QStringLiteral("Dôces"), QStringLiteral("Misture.\r\nAsse."),
                                QStringLiteral("Morno.")));
  EXPECT_TRUE(Messages.isEmpty());

  const int lNova = Scalar(QStringLiteral("select max(ID) from Receita")).toInt();
  EXPECT_GT(lNova, lOutra);
  // The work data set stays open on the row the insert gave back.
  ASSERT_TRUE(Db()->DataSet()->Active());
  EXPECT_EQ(Db()->DataSet()->FieldByName(QStringLiteral("ID")).AsInteger(), lNova);

  const auto lReceita = Rows(QStringLiteral("select Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, "
                                            "Responsavel from Receita where ID = %1")
                                 .arg(lNova));
  ASSERT_EQ(lReceita.size(), 1);
  EXPECT_EQ(lReceita[0][0].toString(), QStringLiteral("Bolo de fubá"));
  // SaveReceita takes no date as an argument; the registration date is the day of saving.
  EXPECT_EQ(lReceita[0][1].toDateTime().date(), QDate::currentDate());
  EXPECT_EQ(lReceita[0][2].toInt(), 12);
  EXPECT_EQ(lReceita[0][3].toString(), QStringLiteral("Dôces"));
  EXPECT_EQ(lReceita[0][4].toString(), QStringLiteral("Misture.\r\nAsse."));
  EXPECT_EQ(lReceita[0][5].toString(), QStringLiteral("Morno."));
  EXPECT_EQ(lReceita[0][6].toInt(), oAna);
  // The rows are compared in the order they were added, and "2,50" must have become 2.50. The
  // count of the whole table after this shows that no line went to the other recipe.
  EXPECT_EQ(StoredLinhas(lNova), (QStringList{Id(oFuba) + QStringLiteral(":2.50"), Id(oOvo) + QStringLiteral(":3.00"),
                                              Id(oLeite) + QStringLiteral(":0.50")}));
  EXPECT_EQ(Count(QStringLiteral("ReceitaFinal")), 3);
}

TEST_F(TReceitasTest, QuantityCaptionsAreReadWithTheDecimalComma) {
  // A caption that cannot be read is stored as zero and does not stop the save. The point is not
  // accepted, neither as decimal sign in "2.50" nor as thousands separator in "1.234,50", so both
  // give 0.00. The third decimal is rounded: 1234,567 becomes 1234.57.
  const struct {
    const char* Caption;
    const char* Stored;
  } lCases[] = {
      {"2,50", "2.50"}, {"0,5", "0.50"},  {"1234,567", "1234.57"}, {"7", "7.00"},   {"-1,25", "-1.25"}, {"abc", "0.00"},
      {"", "0.00"},     {"2.50", "0.00"}, {"1.234,50", "0.00"},    {"nan", "0.00"}, {"inf", "0.00"},
  };
  TPlainRows lRows;
  // All captions are saved as lines of one recipe and with the same ingredient. Rows are not
  // merged on saving, so stored line i belongs to case i.
  for (const auto& c : lCases)
    lRows.Add(QString::fromLatin1(c.Caption), QStringLiteral("g"), QStringLiteral("Fubá"), oFuba);
  ASSERT_TRUE(Db()->SaveReceita(lRows, QStringLiteral("Quantidades"), QStringLiteral("1"), Id(oAna),
                                QStringLiteral("Doces"), QString(), QString()));
  const QStringList lStored = StoredLinhas(Scalar(QStringLiteral("select max(ID) from Receita")).toInt());
  // The sizes are asserted before the loop because it uses the position in the stored list as an
  // index into the case table.
  ASSERT_EQ(lStored.size(), int(std::size(lCases)));
  for (int i = 0; i < lStored.size(); ++i)
    EXPECT_EQ(lStored[i], Id(oFuba) + QLatin1Char(':') + QLatin1String(lCases[i].Stored)) << lCases[i].Caption;
}

TEST_F(TReceitasTest, AQuoteInEveryTextSurvivesSaveRewriteAndLoad) {
  const QString lTitulo = QStringLiteral("Mãe d'água");
  const QString lCategoria = QStringLiteral("D'oces");
  // Pairs of quotes inside the text must come back as pairs, which a conversion that halves or
  // doubles them would spoil. The notes consist of a single quote and nothing else.
  const QString lPreparo = QStringLiteral("Use 'a' e ''b''.\r\nDepois'");
  const QString lObs = QStringLiteral("'");
  TPlainRows lRows{{QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Ovo"), Id(oOvo)}};
  ASSERT_TRUE(Db()->SaveReceita(lRows, lTitulo, QStringLiteral("3"), Id(oAna), lCategoria, lPreparo, lObs));
  TReceitaMain lMain;
  Db()->CarregaReceitas(&lMain);
  ASSERT_EQ(lMain.ListReceitas().Count(), 1);
  const TReceita* r = lMain.ListReceitas()[0];
  EXPECT_EQ(r->Titulo(), lTitulo);
  EXPECT_EQ(r->Categoria(), lCategoria);
  EXPECT_EQ(r->Preparo(), lPreparo);
  EXPECT_EQ(r->Obs(), lObs);

  // The texts change places, so each column receives another pattern of quotes than it had on
  // saving, and the title now begins with one. The person and the yield change as well, to show
  // that the whole row was rewritten.
  ASSERT_TRUE(Db()->UpdateReceita(lRows, lObs + lTitulo, QStringLiteral("4"), Id(oBeto), lPreparo, lCategoria, lTitulo,
                                  r->ID()));
  Db()->CarregaReceitas(&lMain);
  // The recipe is taken again from the reloaded list; the pointer from before the load is not used
  // any further.
  r = lMain.ListReceitas()[0];
  EXPECT_EQ(r->Titulo(), lObs + lTitulo);
  EXPECT_EQ(r->Categoria(), lPreparo);
  EXPECT_EQ(r->Preparo(), lCategoria);
  EXPECT_EQ(r->Obs(), lTitulo);
  EXPECT_EQ(r->Responsavel(), QStringLiteral("Beto"));
  EXPECT_EQ(r->Rendimeneto(), 4);
}

TEST_F(TReceitasTest, SaveWithAnEmptyListStoresTheRecipeAloneAndTwoEqualRowsStayTwoLines) {
  ASSERT_TRUE(Db()->SaveReceita(TPlainRows(), QStringLiteral("Vazia"), QStringLiteral("1"), Id(oAna),
                                QStringLiteral("Doces"), QString(), QString()));
  EXPECT_EQ(Count(QStringLiteral("Receita")), 1);
  EXPECT_EQ(Count(QStringLiteral("ReceitaFinal")), 0);
  TReceitaMain lMain;
  Db()->CarregaReceitas(&lMain);
  ASSERT_EQ(lMain.ListReceitas().Count(), 1) << "a recipe without lines is loaded";
  EXPECT_EQ(lMain.ListReceitas()[0]->LstIngrediente().Count(), 0);

  // Both rows name the same ingredient. They are stored as two lines, and the merging happens on
  // loading, where 1 + 2 gives the 3.0 expected below.
  TPlainRows lRows{{QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Ovo"), Id(oOvo)},
                   {QStringLiteral("2,00"), QStringLiteral("un"), QStringLiteral("Ovo"), Id(oOvo)}};
  ASSERT_TRUE(Db()->SaveReceita(lRows, QStringLiteral("Dobrada"), QStringLiteral("1"), Id(oAna),
                                QStringLiteral("Doces"), QString(), QString()));
  EXPECT_EQ(Count(QStringLiteral("ReceitaFinal")), 2);
  Db()->CarregaReceitas(&lMain);
  ASSERT_EQ(lMain.ListReceitas().Count(), 2);
  // Recipes stand in ascending identifier, so the one saved second is at position 1.
  ASSERT_EQ(lMain.ListReceitas()[1]->LstIngrediente().Count(), 1);
  EXPECT_DOUBLE_EQ(lMain.ListReceitas()[1]->LstIngrediente()[0]->Quantidade(), 3.0);
}

TEST_F(TReceitasTest, ATextThatIsNoWholeNumberStopsTheSaveBeforeAnythingIsWritten) {
  const struct {
    const char* Rendimento;
    const char* Responsavel;
    const char* Ingrediente;
    const char* Message;
  } lCases[] = {
      {"", "R", "I", "'' is not a valid integer value"},
      {"12a", "R", "I", "'12a' is not a valid integer value"},
      {" 12", "R", "I", "' 12' is not a valid integer value"},
      {"1,5", "R", "I", "'1,5' is not a valid integer value"},
      {"99999999999", "R", "I", "'99999999999' is not a valid integer value"},
      {"12", "", "I", "'' is not a valid integer value"},
      {"12", "Ana", "I", "'Ana' is not a valid integer value"},
      {"12", "R", "", "'' is not a valid integer value"},
      {"12", "R", "x1", "'x1' is not a valid integer value"},
  };
  for (const auto& c : lCases) {
    const QString lResp =
        QString::fromLatin1(c.Responsavel) == QStringLiteral("R") ? Id(oAna) : QString::fromLatin1(c.Responsavel);
    const QString lIng =
        QString::fromLatin1(c.Ingrediente) == QStringLiteral("I") ? Id(oOvo) : QString::fromLatin1(c.Ingrediente);
    // The faulty ingredient is in the second row, so the first row alone would be fit to store.
    // The empty tables checked below show that it was not kept.
    TPlainRows lRows{{QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Leite"), Id(oLeite)},
                     {QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Ovo"), lIng}};
    // The exception is caught by hand because its text is compared too. Getting past the call
    // without an exception has to be reported explicitly, or the case would pass unnoticed.
    try {
      Db()->SaveReceita(lRows, QStringLiteral("Bolo"), QString::fromLatin1(c.Rendimento), lResp,
                        QStringLiteral("Doces"), QString(), QString());
      ADD_FAILURE() << "no conversion error for " << c.Message;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
    }
    EXPECT_EQ(Count(QStringLiteral("Receita")), 0) << c.Message;
    EXPECT_EQ(Count(QStringLiteral("ReceitaFinal")), 0) << c.Message;
    EXPECT_FALSE(Connection.InTransaction()) << c.Message;
  }
  EXPECT_TRUE(Messages.isEmpty());
  // After the failed attempts the same connection must still be able to save. Signs are allowed in
  // whole numbers: "-3" is stored as -3, with no check that a yield is positive, and a plus before
  // the person's identifier is accepted.
  TPlainRows lRows{{QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Ovo"), Id(oOvo)}};
  EXPECT_TRUE(Db()->SaveReceita(lRows, QStringLiteral("Bolo"), QStringLiteral("-3"), QStringLiteral("+") + Id(oAna),
                                QStringLiteral("Doces"), QString(), QString()));
  EXPECT_EQ(Scalar(QStringLiteral("select Quantidade from Receita")).toInt(), -3);
}

TEST_F(TReceitasTest, ASaveThatTheDatabaseStopsLeavesNothing) {
  const QString lLongo(20000, QLatin1Char('x'));  // longer than a literal may be
  const struct {
    const char* Name;
    QString Responsavel;
    int Ingrediente;
    QString Preparo;
  } lCases[] = {
      {"a line whose ingredient does not exist", Id(oAna), 99999, QString()},
      {"a responsible person who does not exist", QStringLiteral("99999"), oOvo, QString()},
      {"a preparation longer than a literal", Id(oAna), oOvo, lLongo},
  };
  for (const auto& c : lCases) {
    // The first line is valid and the second may fail, so a save that is stopped late must also
    // take back the recipe row and the line written before it. The open transaction is checked as
    // well, since one left behind would reach into the next case.
    TPlainRows lRows{{QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Ovo"), Id(oOvo)},
                     {QStringLiteral("2,00"), QStringLiteral("un"), QStringLiteral("X"), Id(c.Ingrediente)}};
    EXPECT_THROW(Db()->SaveReceita(lRows, QStringLiteral("Bolo"), QStringLiteral("1"), c.Responsavel,
                                   QStringLiteral("Doces"), c.Preparo, QString()),
                 EDatabaseError)
        << c.Name;
    EXPECT_EQ(Count(QStringLiteral("Receita")), 0) << c.Name;
    EXPECT_EQ(Count(QStringLiteral("ReceitaFinal")), 0) << c.Name;
    EXPECT_FALSE(Connection.InTransaction()) << c.Name;
  }
  EXPECT_TRUE(Messages.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Rewriting

TEST_F(TReceitasTest, RewriteReplacesEveryLineUpdatesTheRowAndKeepsTheRegistrationDate) {
  // The date lies in the past, so a rewrite that set today's date, as saving does, would be
  // noticed.
  const int lID = InsertReceita(QStringLiteral("Bolo"), oAna, QStringLiteral("2011-03-07"));
  AddLinha(lID, {oFuba, 2});
  AddLinha(lID, {oOvo, 3});
  const int lOutra = InsertReceita(QStringLiteral("Outra"), oAna);
  // The other recipe uses an ingredient that is also in the recipe being rewritten. Removing lines
  // by ingredient instead of by recipe would damage it.
  AddLinha(lOutra, {oOvo, 1});

  TPlainRows lRows;
  // The list adds Leite, changes the amount of Ovo and moves Fubá to the end. The stored lines
  // must follow this new order, which works because they are written afresh and get new
  // identifiers.
  lRows.Add(QStringLiteral("0,75"), QStringLiteral("l"), QStringLiteral("Leite"), oLeite)
      .Add(QStringLiteral("4,00"), QStringLiteral("un"), QStringLiteral("Ovo"), oOvo)
      .Add(QStringLiteral("1,50"), QStringLiteral("xícara"), QStringLiteral("Fubá"), oFuba);
  EXPECT_TRUE(Db()->UpdateReceita(lRows, QStringLiteral("Bolo novo"), QStringLiteral("8"), Id(oBeto),
                                  QStringLiteral("Salgados"), QStringLiteral("Novo preparo"),
                                  QStringLiteral("Novas notas"), lID));
  EXPECT_TRUE(Messages.isEmpty());
  const auto lRow = Rows(QStringLiteral("select Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, "
                                        "Responsavel from Receita where ID = %1")
                             .arg(lID));
  ASSERT_EQ(lRow.size(), 1);
  EXPECT_EQ(lRow[0][0].toString(), QStringLiteral("Bolo novo"));
  EXPECT_EQ(lRow[0][1].toDateTime().date(), QDate(2011, 3, 7));
  EXPECT_EQ(lRow[0][2].toInt(), 8);
  EXPECT_EQ(lRow[0][3].toString(), QStringLiteral("Salgados"));
  EXPECT_EQ(lRow[0][4].toString(), QStringLiteral("Novo preparo"));
  EXPECT_EQ(lRow[0][5].toString(), QStringLiteral("Novas notas"));
  EXPECT_EQ(lRow[0][6].toInt(), oBeto);
  EXPECT_EQ(StoredLinhas(lID), (QStringList{Id(oLeite) + QStringLiteral(":0.75"), Id(oOvo) + QStringLiteral(":4.00"),
                                            Id(oFuba) + QStringLiteral(":1.50")}));
  EXPECT_EQ(StoredLinhas(lOutra), QStringList{Id(oOvo) + QStringLiteral(":1.00")});

  // An empty list is a valid rewrite and returns true. It removes the remaining lines but keeps
  // the recipe row, so both recipes are still counted.
  EXPECT_TRUE(Db()->UpdateReceita(TPlainRows(), QStringLiteral("Bolo novo"), QStringLiteral("8"), Id(oBeto),
                                  QStringLiteral("Salgados"), QString(), QString(), lID));
  EXPECT_TRUE(StoredLinhas(lID).isEmpty()) << "an empty list leaves the recipe without lines";
  EXPECT_EQ(Count(QStringLiteral("Receita")), 2);
}

TEST_F(TReceitasTest, RewriteOfAMissingRecipeGivesTheBoxAndWritesNothing) {
  const int lOutra = InsertReceita(QStringLiteral("Outra"), oAna);
  AddLinha(lOutra, {oOvo, 1});
  TPlainRows lRows{{QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Ovo"), Id(oOvo)}};
  // No recipe has this identifier, while the texts and the line are valid, so the missing row is
  // the sole reason for the failure. It is reported by a message box and false, not by an
  // exception as for errors of conversion or of the database.
  EXPECT_FALSE(Db()->UpdateReceita(lRows, QStringLiteral("Fantasma"), QStringLiteral("1"), Id(oAna),
                                   QStringLiteral("Doces"), QString(), QString(), lOutra + 100));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(Messages[0].Caption, ApplicationTitle());
  EXPECT_EQ(Messages[0].Text, kGravacao);
  // The count is still 1, so the line from the list was not stored under an identifier that has no
  // recipe.
  EXPECT_EQ(Count(QStringLiteral("ReceitaFinal")), 1);
  EXPECT_EQ(StoredLinhas(lOutra), QStringList{Id(oOvo) + QStringLiteral(":1.00")});
  EXPECT_FALSE(Connection.InTransaction());
}

TEST_F(TReceitasTest, ARewriteThatTheDatabaseStopsKeepsTheOldLinesAndValues) {
  const int lID = InsertReceita(QStringLiteral("Bolo"), oAna);
  AddLinha(lID, {oFuba, 2});
  AddLinha(lID, {oOvo, 3});
  // The lines are noted once, before the loop. No case restores them, because each failed rewrite
  // must leave them as they were; a change by one case would also show in those after it.
  const QStringList lAntes = StoredLinhas(lID);
  const struct {
    const char* Name;
    QString Rendimento;
    QString Responsavel;
    int Ingrediente;
  } lCases[] = {
      {"an empty yield", QString(), Id(oBeto), oLeite},
      {"a yield that is no number", QStringLiteral("doze"), Id(oBeto), oLeite},
      {"an empty responsible person", QStringLiteral("8"), QString(), oLeite},
      {"a line whose ingredient does not exist", QStringLiteral("8"), Id(oBeto), 99999},
  };
  for (const auto& c : lCases) {
    // With the unknown ingredient in the second row, the old lines may already be removed and the
    // first new one written when the error comes. All of that has to be undone together.
    TPlainRows lRows{{QStringLiteral("1,00"), QStringLiteral("l"), QStringLiteral("Leite"), Id(oLeite)},
                     {QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("X"), Id(c.Ingrediente)}};
    EXPECT_THROW(Db()->UpdateReceita(lRows, QStringLiteral("Bolo novo"), c.Rendimento, c.Responsavel,
                                     QStringLiteral("Salgados"), QString(), QString(), lID),
                 EDatabaseError)
        << c.Name;
    EXPECT_EQ(StoredLinhas(lID), lAntes) << c.Name;
    // The title is checked besides the lines because the recipe row and its lines must change
    // together or not at all.
    EXPECT_EQ(Scalar(QStringLiteral("select Descricao from Receita where ID = %1").arg(lID)).toString(),
              QStringLiteral("Bolo"))
        << c.Name;
    EXPECT_FALSE(Connection.InTransaction()) << c.Name;
  }
  EXPECT_TRUE(Messages.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Deleting

TEST_F(TReceitasTest, DeleteRemovesTheRecipeWithItsLinesAndARecipeWithoutLines) {
  const int lComLinhas = InsertReceita(QStringLiteral("Com linhas"), oAna);
  AddLinha(lComLinhas, {oOvo, 1});
  AddLinha(lComLinhas, {oLeite, 1});
  const int lSemLinhas = InsertReceita(QStringLiteral("Sem linhas"), oAna);
  // This recipe must survive both deletions. It shares the ingredient "Ovo" with a deleted recipe,
  // so its line shows that lines are removed by recipe.
  const int lFica = InsertReceita(QStringLiteral("Fica"), oAna);
  AddLinha(lFica, {oOvo, 1});

  EXPECT_TRUE(Db()->DeleteReceita(lComLinhas));
  // A recipe that has no lines to remove is still deleted with success; only the missing recipe
  // row counts as a failure.
  EXPECT_TRUE(Db()->DeleteReceita(lSemLinhas));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Count(QStringLiteral("Receita")), 1);
  EXPECT_EQ(Count(QStringLiteral("ReceitaFinal")), 1);
  EXPECT_EQ(StoredLinhas(lFica).size(), 1);
}

TEST_F(TReceitasTest, DeletingAMissingIdentifierGivesTheBoxAndFalse) {
  const int lFica = InsertReceita(QStringLiteral("Fica"), oAna);
  AddLinha(lFica, {oOvo, 1});
  // The table holds a single recipe, so the next higher identifier is free. The result is a
  // message box and false, and the existing recipe and its line stay untouched.
  EXPECT_FALSE(Db()->DeleteReceita(lFica + 1));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(Messages[0].Caption, ApplicationTitle());
  EXPECT_EQ(Messages[0].Text, kExclusao);
  EXPECT_EQ(Count(QStringLiteral("Receita")), 1);
  EXPECT_EQ(Count(QStringLiteral("ReceitaFinal")), 1);
  EXPECT_FALSE(Connection.InTransaction());
}

TEST_F(TReceitasTest, ATitleBeginningWithAByteOrderMarkLoadsAndIsRewrittenAsStored) {
  // The mark is invisible when printed, so a title that lost it would look right in the output.
  // Only comparing the whole string or counting its bytes reveals the loss.
  const QString lBolo = QChar(0xFEFF) + QStringLiteral("Bolo");
  const int lID = InsertReceita(lBolo, oAna);
  AddLinha(lID, {oOvo, 1});
  TReceitaMain lMain;
  ASSERT_TRUE(Db()->CarregaReceitas(&lMain));
  ASSERT_EQ(lMain.ListReceitas().Count(), 1);
  EXPECT_EQ(lMain.ListReceitas()[0]->Titulo(), lBolo);
  TPlainRows lRows;
  lRows.Add(QStringLiteral("1,00"), QStringLiteral("un"), QStringLiteral("Ovo"), oOvo);
  // The title is passed on exactly as it was loaded, so the mark has to survive both the reading
  // and the writing.
  EXPECT_TRUE(Db()->UpdateReceita(lRows, lMain.ListReceitas()[0]->Titulo(), QStringLiteral("6"), Id(oAna),
                                  QStringLiteral("Doces"), QStringLiteral("Mexa."), QStringLiteral("Frio."), lID));
  // In UTF-8 the mark takes three bytes and "Bolo" four, which makes 7. A dropped mark would give
  // 4 and a doubled one 10. Counting in the database checks the stored bytes independently of how
  // the text is converted on reading.
  EXPECT_EQ(Scalar(QStringLiteral("select octet_length(Descricao) from Receita where ID = %1").arg(lID)).toInt(), 7);
  EXPECT_EQ(Scalar(QStringLiteral("select Descricao from Receita where ID = %1").arg(lID)).toString(), lBolo);
}

}  // namespace
