// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input through the data-access operations, on the server: every text comes back exactly as
// typed or is refused with a clear error that reaches the error report, nothing is written by a
// refused operation, and no text changes what a statement does.
#include "ServerFixture.h"
#include "platform/Forms.h"
#include "platform/db/SimpleDataSet.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

namespace {

QString Text(const char* aUtf8, qsizetype aBytes = -1) { return QString::fromUtf8(aUtf8, aBytes); }

class TBadInputTest : public TServerFixture {
protected:
  void SetUp() override {
    TServerFixture::SetUp();
    if (HasFatalFailure()) return;
    oResp = AddResponsavel(QStringLiteral("Dona Benta"));
    oSal = AddIngrediente(QStringLiteral("Sal"), QStringLiteral("g"));
    oOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  }

  // Runs aOperation as an event handler would: an error that leaves it goes to the general error
  // report. The texts of the reports it gave.
  template <typename TFunc>
  QStringList Reported(TFunc aOperation) {
    Messages.clear();
    TApplication::Instance()->Guard(aOperation);
    QStringList lTexts;
    for (const TMessageBoxRequest& lBox : Messages) lTexts << lBox.Text;
    return lTexts;
  }

  // The row of a search result with identifier aID, column by column.
  static QMap<QString, QString> RowOf(TSimpleDataSet& aDataSet, int aID) {
    QMap<QString, QString> lRow;
    for (aDataSet.First(); !aDataSet.Eof(); aDataSet.Next()) {
      if (aDataSet.FieldByName(QStringLiteral("ID")).AsInteger() != aID) continue;
      for (int i = 0; i < aDataSet.FieldCount(); ++i)
        lRow.insert(aDataSet.FieldDef(i).Name, aDataSet.FieldByName(aDataSet.FieldDef(i).Name).AsString());
    }
    return lRow;
  }

  // A search gives rows of its table only, with the table's columns it selects (aColumns).
  void ExpectRowsOfTable(TSimpleDataSet& aDataSet, const QString& aTable,
                         const QString& aColumns = QStringLiteral("*")) {
    const TQueryResult lTable = Connection.Query(QStringLiteral("select %1 from %2").arg(aColumns, aTable));
    ASSERT_EQ(aDataSet.FieldCount(), lTable.Fields.size());
    for (int i = 0; i < aDataSet.FieldCount(); ++i) EXPECT_EQ(aDataSet.FieldDef(i).Name, lTable.Fields.at(i).Name);
    EXPECT_LE(aDataSet.RecordCount(), lTable.Rows.size());
    for (aDataSet.First(); !aDataSet.Eof(); aDataSet.Next()) {
      const QVector<QVariant> lRow = [&] {
        QVector<QVariant> v;
        for (int i = 0; i < aDataSet.FieldCount(); ++i) v << aDataSet.Value(aDataSet.RecNo(), i);
        return v;
      }();
      EXPECT_TRUE(lTable.Rows.contains(lRow)) << "a row not in " << qPrintable(aTable);
    }
  }

  TReceita* Loaded(TReceitaMain& aBook, int aID) {
    TDBConfig::GetInstance()->CarregaReceitas(&aBook);
    const int lPos = aBook.IndexOfReceita(aID);
    return lPos < 0 ? nullptr : aBook.ListReceitas().Items(lPos);
  }

  // A stored recipe with one line, those of aLines; its identifier, 0 when it was not saved.
  int SavePao(TPlainRows& aLines) {
    aLines.Add(QStringLiteral("1,00"), QString(), QString(), oOvo);
    if (!TDBConfig::GetInstance()->SaveReceita(aLines, QStringLiteral("Pão"), QStringLiteral("1"),
                                               QString::number(oResp), QStringLiteral("Pães"), QStringLiteral("Sove."),
                                               QString()))
      return 0;
    return Scalar(QStringLiteral("select max(ID) from Receita")).toInt();
  }

  // The recipe as the main window loads it: aText in all four texts.
  void ExpectLoaded(int aID, const QString& aText, int aRendimento, int aLines) {
    TReceitaMain lBook;
    const TReceita* r = Loaded(lBook, aID);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Titulo(), aText);
    EXPECT_EQ(r->Categoria(), aText);
    EXPECT_EQ(r->Preparo(), aText);
    EXPECT_EQ(r->Obs(), aText);
    EXPECT_EQ(r->Rendimeneto(), aRendimento);
    EXPECT_EQ(r->LstIngrediente().Count(), aLines);
  }

  int oResp = 0;
  int oSal = 0;
  int oOvo = 0;
};

// Texts as a user may type them; all of them fit the narrowest column they go to (Unidade, 30).
const struct {
  const char* Name;
  QString Value;
} kTexts[] = {
    {"single quote", Text("D'água")},
    {"two quotes", Text("''")},
    {"a lone quote", Text("'")},
    {"double quotes", Text("\"Bolo\" \"da vó\"")},
    {"backslashes", Text("C:\\receitas\\")},
    {"backslash and quote", Text("\\'")},
    {"percent", Text("100%")},
    {"underscore", Text("a_b")},
    {"like pattern", Text("%_%")},
    {"closing the literal", Text("x', '0') --")},
    {"a second statement", Text("'); delete from Receita; --")},
    {"always true", Text("' or '1'='1")},
    {"SQL keywords", Text("select * from Receita")},
    {"line comment", Text("-- comentário")},
    {"block comment opened", Text("/* nota")},
    {"block comment closed", Text("*/ fim")},
    {"NUL alone", Text("\0", 1)},
    {"NUL before a quote", Text("a\0b'c", 5)},
    {"line breaks and tab", Text("linha 1\r\nlinha 2\tfim")},
    {"control characters", Text("\x01\x02\x1b[31m\x7f")},
    {"emoji", Text("Bolo 🍰🎂")},
    {"combining accents", Text("Cafe\xcc\x81 pe\xcc\x81")},
    {"accented letters", Text("Ñandú çãõ")},
    {"lookalike quotes", Text("‘x’ ＇y＇")},
    {"zero-width characters", Text("a\u200Bb\u200D")},
    {"blanks", Text("   ")},
    {"empty", QString()},
};

QString Telefone(const QString& aText) { return aText.size() <= 20 ? aText : QStringLiteral("1199998888"); }

TEST_F(TBadInputTest, EveryTextComesBackExactlyAsTypedAndChangesNoStatement) {
  TDBConfig* lDB = TDBConfig::GetInstance();
  for (const auto& c : kTexts) {
    SCOPED_TRACE(c.Name);
    const QString& x = c.Value;

    // Ingredients: insert, search, alter.
    auto lBefore = Snapshot();
    QStringList lReports = Reported([&] { EXPECT_TRUE(lDB->SaveIngrediente(x, x, 1.5)); });
    EXPECT_TRUE(lReports.isEmpty()) << qPrintable(lReports.join(QLatin1Char('\n')));
    const int lIng = Scalar(QStringLiteral("select max(ID) from Ingrediente")).toInt();
    auto lAfter = Snapshot();
    EXPECT_EQ(lAfter[QStringLiteral("Ingrediente")].size(), lBefore[QStringLiteral("Ingrediente")].size() + 1);
    lAfter.remove(QStringLiteral("Ingrediente"));
    lBefore.remove(QStringLiteral("Ingrediente"));
    EXPECT_EQ(lAfter, lBefore);

    TSimpleDataSet lFound;
    ASSERT_TRUE(lDB->SearchIngredientes(&lFound, x));
    ExpectRowsOfTable(lFound, QStringLiteral("Ingrediente"));
    const auto lIngRow = RowOf(lFound, lIng);
    EXPECT_EQ(lIngRow.value(QStringLiteral("NOME")), x);
    EXPECT_EQ(lIngRow.value(QStringLiteral("UNIDADE")), x);
    EXPECT_EQ(lIngRow.value(QStringLiteral("PRECO")), QStringLiteral("1.50"));

    EXPECT_TRUE(lDB->AlterIngrediente(oSal, x, x, 2));
    ASSERT_TRUE(lDB->SearchIngredientes(&lFound, QString()));
    EXPECT_EQ(RowOf(lFound, oSal).value(QStringLiteral("NOME")), x);
    EXPECT_EQ(RowOf(lFound, oOvo).value(QStringLiteral("NOME")), QStringLiteral("Ovo")) << "only its own row";

    // Responsible persons: insert, search, alter.
    EXPECT_TRUE(lDB->SaveResponsavel(x, QString(), Telefone(x), x, x, false));
    const int lResp = Scalar(QStringLiteral("select max(ID) from Responsavel")).toInt();
    ASSERT_TRUE(lDB->SearchResp(&lFound, x));
    ExpectRowsOfTable(lFound, QStringLiteral("Responsavel"),
                      QStringLiteral("ID, Nome, Telefone, Email, Login, IsUser"));
    auto lRespRow = RowOf(lFound, lResp);
    EXPECT_EQ(lRespRow.value(QStringLiteral("NOME")), x);
    EXPECT_EQ(lRespRow.value(QStringLiteral("TELEFONE")), Telefone(x));
    EXPECT_EQ(lRespRow.value(QStringLiteral("EMAIL")), x);
    EXPECT_EQ(lRespRow.value(QStringLiteral("LOGIN")), x);
    EXPECT_EQ(lRespRow.value(QStringLiteral("ISUSER")), QStringLiteral("0"));
    EXPECT_TRUE(lDB->AlterReponsavel(lResp, x + QStringLiteral("!"), QString(), Telefone(x), x, x, true));
    ASSERT_TRUE(lDB->SearchResp(&lFound, QString()));
    lRespRow = RowOf(lFound, lResp);
    EXPECT_EQ(lRespRow.value(QStringLiteral("NOME")), x + QStringLiteral("!"));
    EXPECT_EQ(lRespRow.value(QStringLiteral("ISUSER")), QStringLiteral("1"));
    EXPECT_EQ(RowOf(lFound, oResp).value(QStringLiteral("NOME")), QStringLiteral("Dona Benta"));

    // Recipes: save and rewrite, read back as the main window loads them.
    TPlainRows lOne;
    lOne.Add(QStringLiteral("1,50"), x, x, oOvo);
    lBefore = Snapshot();
    EXPECT_TRUE(lDB->SaveReceita(lOne, x, QStringLiteral("4"), QString::number(oResp), x, x, x));
    const int lID = Scalar(QStringLiteral("select max(ID) from Receita")).toInt();
    lAfter = Snapshot();
    for (const char* lTable : {"Receita", "ReceitaFinal"})
      EXPECT_EQ(lAfter[QLatin1String(lTable)].size(), lBefore[QLatin1String(lTable)].size() + 1) << lTable;
    EXPECT_EQ(lAfter[QStringLiteral("Ingrediente")], lBefore[QStringLiteral("Ingrediente")]);
    EXPECT_EQ(lAfter[QStringLiteral("Responsavel")], lBefore[QStringLiteral("Responsavel")]);
    ExpectLoaded(lID, x, 4, 1);
    TPlainRows lTwo;
    lTwo.Add(QStringLiteral("2,00"), QString(), QString(), oOvo)
        .Add(QStringLiteral("3,00"), QString(), QString(), oSal);
    const QString y = x + QStringLiteral(" (2)");
    EXPECT_TRUE(lDB->UpdateReceita(lTwo, y, QStringLiteral("6"), QString::number(oResp), y, y, y, lID));
    ExpectLoaded(lID, y, 6, 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita")).toInt(),
              Scalar(QStringLiteral("select count(distinct RECEITA_ID) from ReceitaFinal")).toInt());
  }
  EXPECT_TRUE(Messages.isEmpty());
}

// Texts the columns cannot hold: the database refuses them with its own message, the report shows
// it, and the operation writes nothing (a rewrite keeps the recipe as it was, lines included).
TEST_F(TBadInputTest, TextsTooLongAreRefusedWithAClearErrorAndWriteNothing) {
  TDBConfig* lDB = TDBConfig::GetInstance();
  TPlainRows lLines;
  const int lStored = SavePao(lLines);
  ASSERT_GT(lStored, 0);

  const QString lMegabyte = QString(1024 * 1024, QLatin1Char('a'));
  const QString lTitle151 = QString(151, QChar(0x00e7));  // ç
  // A UTF8 literal holds at most 16383 characters (65535 bytes at four a character).
  const QString lLongest = QString(16383, QChar(0x00e3));  // ã
  const QString lOverLongest = lLongest + QLatin1Char('a');
  const QString lTitleMalformed = QLatin1Char('a') + QString(200, QChar(0x20ac));  // €
  const struct {
    const char* Name;
    QString Titulo;
    QString Preparo;
    bool Rewrite;
    const char* Error;
  } lCases[] = {
      {"1 MB preparation, save", QStringLiteral("Longo"), lMegabyte, false,
       "String literal with 1048576 bytes exceeds the maximum length of 65535 bytes"},
      {"1 MB preparation, rewrite", QStringLiteral("Longo"), lMegabyte, true,
       "String literal with 1048576 bytes exceeds the maximum length of 65535 bytes"},
      {"preparation of 16384 characters, save", QStringLiteral("Longo"), lOverLongest, false,
       "String literal with 16384 characters exceeds the maximum length of 16383 characters for the UTF8 character "
       "set"},
      // A text longer than its column is refused before the database sees it, in characters.
      {"title of 151 characters, save", lTitle151, QStringLiteral("Sove."), false,
       "O campo \"Título da receita\" aceita no máximo 150 caracteres; o texto tem 151."},
      {"title of 151 characters, rewrite", lTitle151, QStringLiteral("Sove."), true,
       "O campo \"Título da receita\" aceita no máximo 150 caracteres; o texto tem 151."},
      {"title of 201 characters in three bytes each, save", lTitleMalformed, QStringLiteral("Sove."), false,
       "O campo \"Título da receita\" aceita no máximo 150 caracteres; o texto tem 201."},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    const auto lBefore = Snapshot();
    const QStringList lReports = Reported([&] {
      if (c.Rewrite)
        lDB->UpdateReceita(lLines, c.Titulo, QStringLiteral("2"), QString::number(oResp), QStringLiteral("Pães"),
                           c.Preparo, QString(), lStored);
      else
        lDB->SaveReceita(lLines, c.Titulo, QStringLiteral("2"), QString::number(oResp), QStringLiteral("Pães"),
                         c.Preparo, QString());
    });
    ASSERT_EQ(lReports.size(), 1);
    EXPECT_TRUE(lReports.first().contains(QString::fromUtf8(c.Error))) << qPrintable(lReports.first());
    EXPECT_EQ(Snapshot(), lBefore);
  }

  // At the limits the texts go in and come back whole.
  const QString lTitle150 = QString(75, QLatin1Char('x')) + QString::fromUtf8("🍰").repeated(75);
  ASSERT_EQ(lTitle150.toUcs4().size(), 150);
  ASSERT_TRUE(lDB->UpdateReceita(lLines, lTitle150, QStringLiteral("1"), QString::number(oResp), QStringLiteral("Pães"),
                                 lLongest, QString(), lStored));
  TReceitaMain lBook;
  const TReceita* r = Loaded(lBook, lStored);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Titulo(), lTitle150);
  EXPECT_EQ(r->Preparo(), lLongest);

  // Blanks past the column's end are the one thing the database drops without a word (SQL's rule
  // for trailing blanks); anything else past the end is refused, as above.
  ASSERT_TRUE(lDB->UpdateReceita(lLines, lTitle150 + QStringLiteral("   "), QStringLiteral("1"), QString::number(oResp),
                                 QStringLiteral("Pães"), QString(), QString(), lStored));
  EXPECT_EQ(TitleOf(lStored), lTitle150);
}

// Numbers typed where the statements expect digits: refused before or by the database, never
// taken into the statement as something else.
TEST_F(TBadInputTest, NumbersThatAreNotNumbersAreRefusedAndWriteNothing) {
  TDBConfig* lDB = TDBConfig::GetInstance();
  TPlainRows lLines;
  const int lStored = SavePao(lLines);
  ASSERT_GT(lStored, 0);
  const QString lResp = QString::number(oResp);
  const QString lOvo = QString::number(oOvo);

  const struct {
    const char* Name;
    bool Rewrite;
    QString Rendimento;
    QString Responsavel;
    QString IngredienteID;
  } lCases[] = {
      {"yield with a condition, save", false, QStringLiteral("1 or 1=1"), lResp, lOvo},
      {"yield closing the literal, rewrite", true, QStringLiteral("1', Descricao = 'x"), lResp, lOvo},
      {"empty yield, rewrite", true, QString(), lResp, lOvo},
      {"responsible with a second statement, save", false, QStringLiteral("1"),
       lResp + QStringLiteral("); delete from Receita; --"), lOvo},
      {"responsible with a condition, rewrite", true, QStringLiteral("1"), lResp + QStringLiteral(" or 1=1"), lOvo},
      {"ingredient making two lines, save", false, QStringLiteral("1"), lResp,
       lOvo + QStringLiteral(", 1, 1), (") + lOvo},
      {"ingredient with a comment, rewrite", true, QStringLiteral("1"), lResp, lOvo + QStringLiteral(" --")},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    TPlainRows lRows;
    lRows.Add(QStringLiteral("2,00"), QString(), QString(), c.IngredienteID);
    const auto lBefore = Snapshot();
    const QStringList lReports = Reported([&] {
      if (c.Rewrite)
        lDB->UpdateReceita(lRows, QStringLiteral("Outro"), c.Rendimento, c.Responsavel, QString(), QString(), QString(),
                           lStored);
      else
        lDB->SaveReceita(lRows, QStringLiteral("Outro"), c.Rendimento, c.Responsavel, QString(), QString(), QString());
    });
    ASSERT_EQ(lReports.size(), 1);
    EXPECT_FALSE(lReports.first().isEmpty());
    EXPECT_EQ(Snapshot(), lBefore);
  }

  // A quantity that is no number reads as 0, whatever it holds.
  TPlainRows lOdd;
  lOdd.Add(QStringLiteral("1'); delete from Receita --"), QString(), QString(), oSal);
  EXPECT_TRUE(lDB->UpdateReceita(lOdd, QStringLiteral("Pão"), QStringLiteral("1"), lResp, QString(), QString(),
                                 QString(), lStored));
  EXPECT_EQ(LinesOf(lStored), QStringList{QStringLiteral("%1:0.00").arg(oSal)});
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita")).toInt(), 1);
}

}  // namespace
