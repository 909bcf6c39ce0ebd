// SPDX-License-Identifier: GPL-3.0-or-later
// Importing recipe files into the book: one transaction, the register found or extended, recipes
// too long for their columns left out whole, nothing written on a read error or a cancel.
#include "AwkwardBook.h"
#include "DatabaseFixture.h"
#include "QtPrint.h"
#include "RecipeProbe.h"
#include "data/uDBConfiguration.h"
#include "data/Importacao.h"

#include "exchange/JsonLd.h"
#include "exchange/MealMaster.h"

#include <QFile>

#include <cmath>

namespace {

// Imports recipes into a real database and checks both the summary that comes back and the rows
// that were stored. SetUp registers one person, whose ID oAna is handed to every import as the one
// responsible. Tests about files write them with Write and pass the path to Importa; tests that
// need exact lines or lengths build a TRecipeFile in memory and call ImportaReceitas directly.
// Results are read with SQL through Scalar and Rows, or through Carrega, which fills a
// TReceitaMain from the database. Where nothing may be written, a Snapshot from before the import
// is compared with one after it.
QString U(const char* aText) { return QString::fromUtf8(aText); }

class TImportacaoTest : public TDatabaseFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    oAna = AddResponsavel(U("Ana"));
  }

  QString Write(const char* aName, const QByteArray& aBytes) {
    const QString lPath = Root() + u'/' + U(aName);
    QFile lFile(lPath);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The file is
    // closed when lFile goes out of scope, so its bytes are on disk before the import opens the
    // path.
    EXPECT_TRUE(lFile.open(QIODevice::WriteOnly) && lFile.write(aBytes) == aBytes.size());
    return lPath;
  }

  TResumoImportacao Importa(const QString& aPath, const TImportacao::TProgresso& aProgresso = {}) {
    return TImportacao(*TDBConfig::GetInstance()).ImportaArquivo(aPath, oAna, aProgresso);
  }

  // The book as the program loads it.
  void Carrega(TReceitaMain& aBook) { ASSERT_TRUE(TDBConfig::GetInstance()->CarregaReceitas(&aBook)); }

  int oAna = 0;
};

TEST_F(TImportacaoTest, AMealMasterFileFindsAndExtendsTheRegister) {
  const int lFarinha = AddIngrediente(U("FARINHA DE TRIGO"), U("Xícara"), 4.2);
  AddIngrediente(U("Açúcar"), U("kg"), 5);  // another unit: not the same ingredient
  const TResumoImportacao lResumo = Importa(Write("classico.mmf", FixtureBytes("classico.mmf")));
  EXPECT_EQ(lResumo.Receitas, 2);
  EXPECT_EQ(lResumo.LinhasMovidas, 2);
  EXPECT_EQ(lResumo.Codificacao, U("UTF-8"));
  EXPECT_TRUE(lResumo.Deixadas.isEmpty());
  EXPECT_FALSE(lResumo.Cancelada);
  // Chocolate em pó, Fermento, Ovos, Chocolate, Creme de leite, Sal, Açúcar (xícara); then
  // Farinha (g), Azeite, Sal (colher de chá), água morna.
  EXPECT_EQ(lResumo.IngredientesCadastrados, 11);
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Ingrediente where Preco <> 0")).toInt(), 2);
  EXPECT_EQ(
      Scalar(QStringLiteral("select count(*) from ReceitaFinal where INGREDIENTES_ID = %1").arg(lFarinha)).toInt(), 1);
  EXPECT_EQ(
      Scalar(U("select count(*) from Ingrediente where Nome = 'Açúcar' and Unidade = 'xícara' and Preco = 0")).toInt(),
      1);
  EXPECT_EQ(
      Scalar(
          QStringLiteral("select count(*) from Receita where Responsavel = %1 and DtCadastro = current_date").arg(oAna))
          .toInt(),
      2);

  TReceitaMain lBook;
  Carrega(lBook);
  const TReceita& lBolo = *lBook.ListReceitas()[lBook.IndexOfReceitaByTit(U("Bolo de Chocolate"))];
  EXPECT_EQ(lBolo.Categoria(), U("Bolos"));
  EXPECT_EQ(lBolo.Rendimeneto(), 12);
  EXPECT_EQ(lBolo.LstIngrediente().Count(), 8);
  EXPECT_EQ(lBolo.Obs(), U("Outras categorias: Sobremesas, Festas"));
}

// Through the book itself: written by our export, read back by our import, loaded as the program
// loads it.
TEST_F(TImportacaoTest, TheAwkwardBookComesBackThroughBothFormats) {
  TReceitaMain lBook;
  FillAwkwardBook(lBook);
  QList<const TReceita*> lRecipes;
  // These are plain pointers into lBook, which keeps ownership and has to outlive every use of
  // lRecipes.
  for (const auto& lReceita : lBook.ListReceitas()) lRecipes << lReceita.get();
  for (const char* lName : {"livro.mmf", "livro.json"}) {
    SCOPED_TRACE(lName);
    // Lines go before recipes because they refer to them by RECEITA_ID. The ingredients stay, so
    // the second format has to find those that the first one registered.
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
    const QString lPath = Root() + u'/' + U(lName);
    WriteRecipeFile(lRecipes, lPath);
    const TResumoImportacao lResumo = Importa(lPath);
    EXPECT_EQ(lResumo.Receitas, lRecipes.size());
    TReceitaMain lBack;
    Carrega(lBack);
    // A failed ASSERT inside Carrega returns only from Carrega. This count stops the test before
    // an incompletely loaded book is searched.
    ASSERT_EQ(lBack.ListReceitas().Count(), lRecipes.size());
    for (const TReceita* lWas : lRecipes) {
      SCOPED_TRACE(lWas->Titulo().left(40).toStdString());
      // Recipes are matched by title, so the comparison doesn't depend on the order in which the
      // book is loaded.
      const int lAt = lBack.IndexOfReceitaByTit(lWas->Titulo());
      ASSERT_GE(lAt, 0);
      const TReceita& lIs = *lBack.ListReceitas()[lAt];
      EXPECT_EQ(lIs.Categoria(), lWas->Categoria());
      EXPECT_EQ(lIs.Rendimeneto(), lWas->Rendimeneto());
      EXPECT_EQ(lIs.Preparo(), lWas->Preparo());
      EXPECT_EQ(lIs.Obs(), lWas->Obs());
      // The person comes from the ID given to the import, not from the file, so this is compared
      // with Ana and not with the original recipe.
      EXPECT_EQ(lIs.Responsavel(), U("Ana"));
      EXPECT_EQ(LinesOf(lIs), LinesOf(*lWas));
    }
  }
}

// More lines than the engine takes statements in one block, in one recipe and over many.
TEST_F(TImportacaoTest, RecipesOfManyLines) {
  TRecipeFile lFile;
  // The first recipe is long by itself, the other three only together: 300 + 3 * 120 = 660 lines.
  // Item 0 to Item 119 occur in all four recipes, so the later ones reuse ingredients registered
  // by the first.
  for (const int lLines : {300, 120, 120, 120}) {
    TRecipeFields lFields;
    lFields.Title = QStringLiteral("Receita de %1 linhas").arg(lLines);
    for (int i = 0; i < lLines; ++i) lFields.Lines.push_back({1, U("g"), QStringLiteral("Item %1").arg(i)});
    lFile.Recipes.push_back({MakeRecipe(std::move(lFields)), 1});
  }
  const TResumoImportacao lResumo = TImportacao(*TDBConfig::GetInstance()).ImportaReceitas(lFile, oAna);
  EXPECT_EQ(lResumo.Receitas, 4);
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ReceitaFinal")).toInt(), 660);
}

// Every spelling of a name with its unit finds the one ingredient, over the lines of one recipe
// and of the next; the same name in another unit is another ingredient.
TEST_F(TImportacaoTest, TheSameNameFindsOneIngredientAUnitAndItsSpellingsApart) {
  TRecipeFile lFile;
  // The quantities 1 to 6 number the lines across both recipes, so the query at the end can show
  // which ingredient each line was given.
  for (const auto& lLines : {std::vector<TIngredientText>{{1, U("xícara"), U("Açúcar")},
                                                          {2, U("kg"), U("Açúcar")},
                                                          {3, U("Xícara"), U("AÇUCAR")},
                                                          {4, QString(), U("Açúcar")}},
                             std::vector<TIngredientText>{{5, U("kg"), U("açúcar")}, {6, U("xícara"), U("Açúcar")}}}) {
    TRecipeFields lFields;
    lFields.Title = QStringLiteral("Receita %1").arg(lFile.Recipes.size());
    lFields.Lines = lLines;
    lFile.Recipes.push_back({MakeRecipe(std::move(lFields)), 1});
  }
  const TResumoImportacao lResumo = TImportacao(*TDBConfig::GetInstance()).ImportaReceitas(lFile, oAna);
  EXPECT_EQ(lResumo.IngredientesCadastrados, 3);
  EXPECT_EQ(Rows(QStringLiteral("select i.Nome, i.Unidade, cast(f.QUANTIDADE as integer) from ReceitaFinal f "
                                "join Ingrediente i on i.ID = f.INGREDIENTES_ID order by f.ID")),
            (QList<QVector<QVariant>>{{U("Açúcar"), U("xícara"), 1},
                                      {U("Açúcar"), U("kg"), 2},
                                      {U("Açúcar"), U("xícara"), 3},
                                      {U("Açúcar"), U(""), 4},
                                      {U("Açúcar"), U("kg"), 5},
                                      {U("Açúcar"), U("xícara"), 6}}));
}

// Whether a recipe goes whole in one run or its row first and its lines after, it is stored the
// same: texts whole, lines in their order, quantities exact.
TEST_F(TImportacaoTest, RecipesShortAndLongAreStoredAlike) {
  const struct {
    int Lines, Preparo, Obs;  // how many lines; characters of the texts
  } lCases[] = {{12, 4000, 0},    {13, 10, 10},     {1, 4001, 5}, {0, 0, 4001},
                {25, 9000, 9000}, {12, 4000, 4000}, {3, 10, 10}};
  TRecipeFile lFile;
  for (const auto& c : lCases) {
    TRecipeFields lFields;
    lFields.Title = QStringLiteral("Receita %1").arg(lFile.Recipes.size());
    for (int i = 0; i < c.Lines; ++i)
      lFields.Lines.push_back({i + 0.25, U("g"), QStringLiteral("Item %1 de %2").arg(i).arg(lFields.Title)});
    lFields.Directions = {U("ç").repeated(c.Preparo)};
    lFields.Notes = {U("õ").repeated(c.Obs)};
    lFile.Recipes.push_back({MakeRecipe(std::move(lFields)), 1});
  }
  const TResumoImportacao lResumo = TImportacao(*TDBConfig::GetInstance()).ImportaReceitas(lFile, oAna);
  EXPECT_EQ(lResumo.Receitas, int(std::size(lCases)));
  for (const auto& lLida : lFile.Recipes) {
    const TReceita& lWas = *lLida.Receita;
    SCOPED_TRACE(lWas.Titulo().toStdString());
    const auto lRow =
        Rows(QStringLiteral("select ID, Preparo, Obs from Receita where Descricao = '%1'").arg(lWas.Titulo()));
    ASSERT_EQ(lRow.size(), 1);
    EXPECT_EQ(lRow[0][1].toString(), lWas.Preparo());
    EXPECT_EQ(lRow[0][2].toString(), lWas.Obs());
    QStringList lExpected;
    for (const auto& lLinha : lWas.LstIngrediente())
      lExpected << lLinha->Descricao() + u':' + QString::number(lLinha->Quantidade(), 'f', 2);
    QStringList lStored;
    for (const auto& lLine :
         Rows(QStringLiteral("select i.Nome, cast(f.QUANTIDADE as varchar(20)) from ReceitaFinal f join "
                             "Ingrediente i on i.ID = f.INGREDIENTES_ID where f.RECEITA_ID = %1 order by f.ID")
                  .arg(lRow[0][0].toInt())))
      lStored << lLine[0].toString() + u':' + lLine[1].toString();
    EXPECT_EQ(lStored, lExpected);
  }
}

TEST_F(TImportacaoTest, AFileThatCannotBeReadWritesNothing) {
  const auto lBefore = Snapshot();
  const struct {
    const char* Name;
    QByteArray Bytes;
    int Line;
  } lCases[] = {
      {"aberta.mmf", FixtureBytes("classico.mmf").replace("\nMMMMM\n\nMMMMM-", "\n\nMMMMM-").chopped(7), 3},
      {"quebrado.json", "{\"@type\": \"Recipe\",\n\"name\": }", 2},
      {"binario.mmf", QByteArray("MMMMM-----\n      Title: A\n\0\0", 28), 3},
  };
  for (const auto& lCase : lCases) {
    const QString lPath = Write(lCase.Name, lCase.Bytes);
    ExpectFormatError([&] { Importa(lPath); }, U(lCase.Name), lCase.Line, QString());
    // The same lBefore serves for all cases, so a row left by an earlier one would show here as
    // well.
    EXPECT_EQ(Snapshot(), lBefore) << lCase.Name;
  }
  // A file that cannot be opened has no line to name, and the error carries 0.
  ExpectFormatError([&] { Importa(Root() + QStringLiteral("/nenhum.mmf")); }, QStringLiteral("nenhum.mmf"), 0,
                    U("não pôde ser aberto"));
}

TEST_F(TImportacaoTest, ACancelWritesNothing) {
  TReceitaMain lBook;
  FillAwkwardBook(lBook);
  QList<const TReceita*> lRecipes;
  for (const auto& lReceita : lBook.ListReceitas()) lRecipes << lReceita.get();
  const QString lPath = Write("livro.mmf", WriteMealMaster(lRecipes));
  const auto lBefore = Snapshot();
  QList<int> lSeen;
  // The callback runs once a recipe with the number reached and the total, and returning false
  // cancels. At the third recipe 3 < 3 is false, so lSeen ends with the pair 3, 4 and no fourth
  // call comes.
  const TResumoImportacao lResumo = Importa(lPath, [&](int aFeitas, int aTotal) {
    lSeen << aFeitas << aTotal;
    return aFeitas < 3;  // cancelled on the third of four recipes
  });
  EXPECT_TRUE(lResumo.Cancelada);
  // The summary counts what is in the book, not what was worked through: recipes passed before the
  // cancel are undone and give 0.
  EXPECT_EQ(lResumo.Receitas, 0);
  EXPECT_EQ(lSeen, QList<int>({1, 4, 2, 4, 3, 4}));
  EXPECT_EQ(Snapshot(), lBefore);
}

TEST_F(TImportacaoTest, TextsTooLongForTheirColumnsLeaveTheRecipeOutWhole) {
  const QString lOk = U("Bolo");
  const struct {
    QString Titulo, Categoria, Nome, Unidade;
    const char* Motivo;
  } lCases[] = {
      {U("Á").repeated(150), U("Bolos"), U("Ovo"), QString(), nullptr},
      {U("Á").repeated(151), U("Bolos"), U("Ovo"), QString(), "o título tem 151 caracteres; cabem 150"},
      {lOk + u'2', U("Ç").repeated(51), U("Ovo"), QString(), "a categoria tem 51 caracteres; cabem 50"},
      {lOk + u'3', U("Bolos"), U("ã").repeated(101), QString(), "o nome do ingrediente da linha 2 tem 101"},
      {lOk + u'4', U("Bolos"), U("Ovo"), U("u").repeated(31), "a unidade da linha 2 tem 31"},
      {lOk + u'5', U("Ç").repeated(50), U("ã").repeated(100), U("u").repeated(30), nullptr},
  };
  TRecipeFile lFile;
  for (const auto& lCase : lCases) {
    TRecipeFields lFields;
    lFields.Title = lCase.Titulo;
    lFields.Categories = {lCase.Categoria};
    lFields.Lines = {{1, QString(), U("Sal")}, {2, lCase.Unidade, lCase.Nome}};
    lFile.Recipes.push_back({MakeRecipe(std::move(lFields)), 7});
  }
  const TResumoImportacao lResumo = TImportacao(*TDBConfig::GetInstance()).ImportaReceitas(lFile, oAna);
  EXPECT_EQ(lResumo.Receitas, 2);
  ASSERT_EQ(lResumo.Deixadas.size(), 4);
  int lDeixada = 0;
  for (const auto& lCase : lCases) {
    const bool lStored =
        Scalar(
            QStringLiteral("select count(*) from Receita where Descricao = %1").arg(TDBConfig::QuotedStr(lCase.Titulo)))
            .toInt() == 1;
    EXPECT_EQ(lStored, lCase.Motivo == nullptr) << lCase.Titulo.left(5).toStdString();
    if (lCase.Motivo) {
      EXPECT_TRUE(lResumo.Deixadas[lDeixada].contains(U(lCase.Motivo))) << lResumo.Deixadas[lDeixada].toStdString();
      EXPECT_TRUE(lResumo.Deixadas[lDeixada++].contains(QStringLiteral("(linha 7)")));
    }
  }
  // Whole, never cut: what was stored is what was read.
  EXPECT_EQ(Scalar(QStringLiteral("select char_length(Categoria) from Receita where Descricao = 'Bolo5'")).toInt(), 50);
}

TEST_F(TImportacaoTest, RecipesWithoutLinesAndCategoriesOutsideTheEditorsSeven) {
  const TResumoImportacao lResumo =
      Importa(Write("r.json", R"({"@graph":[{"@type":"Recipe","name":"Só texto","recipeCategory":"Dôces de festa",)"
                              R"("recipeInstructions":"Misture."},{"@type":"Recipe","name":"Sem categoria"}]})"));
  EXPECT_EQ(lResumo.Receitas, 2);
  EXPECT_EQ(Rows(U("select Descricao, Categoria, Quantidade from Receita order by ID")),
            (QList<QVector<QVariant>>{{U("Só texto"), U("Dôces de festa"), 1},
                                      {U("Sem categoria"), U("Receitas especiais"), 1}}));
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ReceitaFinal")).toInt(), 0);
}

// An archive of files put together: every recipe that reads is imported in the one transaction,
// the one that does not is listed with its line, and the summary says what was left out of the texts.
TEST_F(TImportacaoTest, AnArchiveWithABadRecipeImportsEveryOther) {
  const QByteArray lArchive = FixtureBytes("controles.mmf") + FixtureBytes("sem-fim.mmf") + FixtureBytes("faixas.mmf");
  const TResumoImportacao lResumo = Importa(Write("arquivo.mmf", lArchive));
  EXPECT_EQ(lResumo.Receitas, 5);
  ASSERT_EQ(lResumo.Ilegiveis.size(), 1);
  EXPECT_TRUE(
      lResumo.Ilegiveis[0].startsWith(U("\"Feijão\" (linha 39): a receita que começa nesta linha não termina "
                                        "antes da seguinte, na linha 50")))
      << qPrintable(lResumo.Ilegiveis[0]);
  EXPECT_EQ(lResumo.ControlesDescartados, 3);
  EXPECT_EQ(lResumo.LinhasMovidas, 1);
  EXPECT_EQ(lResumo.MotivosMovidas.value(kMovedUnread), 1);
  EXPECT_TRUE(lResumo.Deixadas.isEmpty());
  EXPECT_EQ(Rows(U("select Descricao from Receita order by ID")),
            (QList<QVector<QVariant>>{
                {U("Bolo de fubá")}, {U("Chá gelado")}, {U("Arroz")}, {U("Farofa")}, {U("Panquecas")}}));
  EXPECT_EQ(
      Scalar(U("select count(*) from Ingrediente where Nome = 'Manteiga' and Unidade = 'colher de sopa'")).toInt(),
      0);  // the range's upper end is in the name
  EXPECT_EQ(Scalar(U("select count(*) from Ingrediente where Nome = 'a 2 Manteiga'")).toInt(), 1);
}

// Quantities the book's NUMERIC(15,2) keeps are stored as read; a recipe with one it cannot keep is
// left out, and a file of nothing else writes nothing.
TEST_F(TImportacaoTest, QuantitiesAsLargeAsTheColumnAndNoLarger) {
  const TResumoImportacao lResumo = Importa(Write("q.json", FixtureBytes("quantidades.json")));
  EXPECT_EQ(lResumo.Receitas, 1);
  EXPECT_EQ(lResumo.Ilegiveis.size(), 2);
  EXPECT_EQ(Rows(QStringLiteral("select cast(QUANTIDADE as varchar(30)) from ReceitaFinal order by ID")),
            (QList<QVector<QVariant>>{{U("10000000000.00")}, {U("0.00")}, {U("9999999999999.99")}}));
  const auto lBefore = Snapshot();
  const QString lPath =
      Write("todas.json", R"([{"@type":"Recipe","name":"A","recipeIngredient":["99999999999999 g"]}])");
  ExpectFormatError([&] { Importa(lPath); }, U("todas.json"), 1, U("nenhuma receita do arquivo se lê"));
  EXPECT_EQ(Snapshot(), lBefore);
}

// The JSON-LD file is read an element at a time; a break in its last element still writes nothing.
// An archive's size: the recipes before the break fill several of the reader's windows and are all
// written to the book before the break is met.
TEST_F(TImportacaoTest, ABrokenEndOfAStreamedFileWritesNothing) {
  QByteArray lJson = "[\n";
  constexpr int kReceitas = 40000;
  for (int i = 0; i < kReceitas; ++i)
    lJson += R"({"@type":"Recipe","name":"R)" + QByteArray::number(i) + R"(","recipeIngredient":["1 ovo"]},)" + "\n";
  lJson += R"({"@type":"Recipe","name":)";
  const auto lBefore = Snapshot();
  const QString lPath = Write("quebrado.json", lJson);
  ASSERT_GT(lJson.size(), 2 << 20);
  ExpectFormatError([&] { Importa(lPath); }, U("quebrado.json"), kReceitas + 2, U("JSON"));
  EXPECT_EQ(Snapshot(), lBefore);
}

}  // namespace
