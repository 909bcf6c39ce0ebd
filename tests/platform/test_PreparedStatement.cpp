// SPDX-License-Identifier: GPL-3.0-or-later
// Statements prepared once and run many times with bound values, on a real database: every kind a
// column takes, exact decimals, long texts, NULLs, returned rows, transactions and the errors.
#include "BookCopyFixture.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlConnection.h"

#include <functional>
#include <limits>

namespace {

// Exercises prepared statements against a real database: a statement is prepared on a connection,
// its parameters are bound by position from 0, and it is run as often as needed, keeping bound
// values from one run to the next. Results are then read back with ordinary queries, so what is
// checked is what the engine stored. Binding and running report failure by throwing
// EDatabaseError. A statement belongs to the connection as it was open at preparation, and closing
// that connection ends its use for good.
QString U(const char* aText) { return QString::fromUtf8(aText); }

// Gives each test a table with one column for each kind of value, empty at the start, and helpers
// that read it back.
class TPreparedStatementTest : public TBookCopyFixture {
protected:
  // The order matters: the base prepares its part first, and the table can be created only once
  // there is a connection.
  void SetUp() override {
    TBookCopyFixture::SetUp();
    Connect();
    Exec(
        QStringLiteral("create table VALORES (K integer, I integer, S smallint, B bigint, N numeric(15,2),"
                       " D double precision, DT date, TS timestamp, V varchar(10), C char(4), BL blob sub_type text)"));
  }

  // Every column of the row K, as text, NULL as "<null>".
  QStringList Row(int aK) {
    // N is cast to text by the engine, so its digits are compared as stored and do not pass
    // through a floating value on the way.
    const auto lRows =
        Rows(QStringLiteral("select I, S, B, cast(N as varchar(30)), D, DT, TS, V, C, BL from VALORES where K = %1")
                 .arg(aK));
    // A missing or doubled row comes back as a one-entry list such as "0 rows", which fails the
    // comparison with a readable message instead of reading past the end of the result.
    if (lRows.size() != 1) return {QStringLiteral("%1 rows").arg(lRows.size())};
    QStringList lTexts;
    for (const QVariant& lValue : lRows.at(0))
      lTexts << (lValue.isNull() ? QStringLiteral("<null>") : lValue.toString());
    return lTexts;
  }

  // The counting query can be among the statements it counts, so only differences between two
  // calls mean anything. Call it outside a transaction: Firebird keeps the first snapshot of the
  // monitoring tables until the transaction ends, and a later call would repeat the old number.
  int OpenStatements() {
    return Scalar(QStringLiteral("select count(*) from mon$statements where mon$attachment_id = current_connection"))
        .toInt();
  }

  // The column order fixes the parameter numbers used in the tests: K is 0, I 1, S 2, B 3, N 4, D
  // 5, DT 6, TS 7, V 8, C 9 and BL 10.
  static constexpr const char* kInsert =
      "insert into VALORES (K, I, S, B, N, D, DT, TS, V, C, BL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
};

// Three runs of one statement write rows 1 to 3, and the rows are read only afterwards, so a run
// that disturbed an earlier row would show.
TEST_F(TPreparedStatementTest, BindsEveryKindOnceAndRunsManyTimes) {
  TPreparedStatement lInsert(Connection, QString::fromLatin1(kInsert));
  ASSERT_EQ(lInsert.ParamCount(), 11);
  lInsert.SetInteger(0, 1);
  lInsert.SetInteger(1, -7);
  lInsert.SetInteger(2, 300);
  lInsert.SetBigInt(3, 9000000000LL);
  lInsert.SetDecimal(4, QStringLiteral("1234.56"));
  lInsert.SetFloat(5, 0.25);
  lInsert.SetDate(6, QDate(2011, 3, 7));
  // Firebird counts days from 17 November 1858, so this date is stored as day zero and must not be
  // mistaken for NULL. In the timestamp column a date becomes midnight.
  lInsert.SetDate(7, QDate(1858, 11, 17));
  lInsert.SetString(8, U("Açúcar"));
  // One character but two bytes in UTF-8. The char(4) column pads to four characters, so it comes
  // back with three spaces.
  lInsert.SetString(9, U("ç"));
  lInsert.SetString(10, U("linha 1\r\nlinha 2"));
  lInsert.Execute();
  // The second run keeps every value it is not given, and NULLs the ones set so.
  lInsert.SetInteger(0, 2);
  // The whole part is zero, so the minus sign has to survive on its own.
  lInsert.SetDecimal(4, QStringLiteral("-0.07"));
  lInsert.SetNull(8);
  lInsert.Execute();
  // The count is that of the last run, not a total: two rows have been written by now.
  EXPECT_EQ(lInsert.RowsAffected(), 1);
  // Numbers reach exact, floating and text columns alike; a floating value rounds into an exact one.
  lInsert.SetInteger(0, 3);
  // Clears parameters 1 to 10 left from the second run; K keeps the 3 just set.
  for (int i = 1; i < 11; ++i) lInsert.SetNull(i);
  // A null QString is bound as an empty text. SetNull is the way to store NULL.
  lInsert.SetString(10, QString());
  lInsert.SetFloat(4, 2.676);
  lInsert.SetDecimal(5, QStringLiteral("1.5"));
  lInsert.SetInteger(8, 42);
  // An invalid date, in contrast, is bound as NULL.
  lInsert.SetDate(6, QDate());
  lInsert.Execute();

  EXPECT_EQ(Row(1),
            (QStringList{U("-7"), U("300"), U("9000000000"), U("1234.56"), U("0.25"), U("2011-03-07T00:00:00.000"),
                         U("1858-11-17T00:00:00.000"), U("Açúcar"), U("ç   "), U("linha 1\r\nlinha 2")}));
  EXPECT_EQ(Row(2),
            (QStringList{U("-7"), U("300"), U("9000000000"), U("-0.07"), U("0.25"), U("2011-03-07T00:00:00.000"),
                         U("1858-11-17T00:00:00.000"), U("<null>"), U("ç   "), U("linha 1\r\nlinha 2")}));
  EXPECT_EQ(Row(3), (QStringList{U("<null>"), U("<null>"), U("<null>"), U("2.68"), U("1.5"), U("<null>"), U("<null>"),
                                 U("42"), U("<null>"), U("")}));
  // Asks the engine itself, so the answer does not depend on how Row tells an empty value from a
  // null one.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from VALORES where K = 3 and BL is not null")).toInt(), 1)
      << "an empty text is a text, not NULL";
}

// Values travel beside the statement: quotes and statement texts are stored as they are; long texts,
// accents and a leading byte-order mark come back whole.
TEST_F(TPreparedStatementTest, TextsAreStoredAsTheyAreWhateverTheyHold) {
  // Well over the 65535 bytes a single blob segment can hold, so the text has to travel in several
  // pieces. With accents and an emoji in it, a cut can fall in the middle of a character.
  QString lLong;
  while (lLong.toUtf8().size() < 150000) lLong += U("Misture bem a massa até ficar homogênea — “aspas” 🍰.\r\n");
  const QString lTexts[] = {U("D'Ávila"), U("'); delete from VALORES; --"), U("?"), QChar(0xFEFF) + U("Bolo"), lLong};
  TPreparedStatement lInsert(Connection, QStringLiteral("insert into VALORES (K, V, BL) values (?, ?, ?)"));
  for (int k = 0; k < int(std::size(lTexts)); ++k) {
    lInsert.SetInteger(0, k);
    // V holds ten characters, so it gets only the start of each text, while BL gets the whole.
    lInsert.SetString(1, lTexts[k].left(10));
    lInsert.SetString(2, lTexts[k]);
    lInsert.Execute();
  }
  for (int k = 0; k < int(std::size(lTexts)); ++k) {
    const auto lRow = Rows(QStringLiteral("select V, BL from VALORES where K = %1").arg(k));
    ASSERT_EQ(lRow.size(), 1) << k;
    EXPECT_EQ(lRow.at(0).at(0).toString(), lTexts[k].left(10)) << k;
    EXPECT_EQ(lRow.at(0).at(1).toString(), lTexts[k]) << k;
  }
}

// N is declared numeric(15,2) but is held as a 64-bit integer of hundredths, so the engine takes
// 92233720368547758.07, the largest such integer, although it has more than fifteen digits. A
// detour through a double would lose its last digits.
TEST_F(TPreparedStatementTest, DecimalsAreKeptExactIntoAnExactColumn) {
  const struct {
    const char* Decimal;
    const char* Stored;
  } lCases[] = {{"2.50", "2.50"},
                {"12", "12.00"},
                {"-0.07", "-0.07"},
                {"2.505", "2.51"},
                {"-2.505", "-2.51"},
                {"0.004", "0.00"},
                {"9999999999999.99", "9999999999999.99"},
                {"92233720368547758.07", "92233720368547758.07"}};
  TPreparedStatement lInsert(Connection, QStringLiteral("insert into VALORES (K, N) values (?, ?)"));
  for (int k = 0; k < int(std::size(lCases)); ++k) {
    lInsert.SetInteger(0, k);
    lInsert.SetDecimal(1, QString::fromLatin1(lCases[k].Decimal));
    lInsert.Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select cast(N as varchar(30)) from VALORES where K = %1").arg(k)).toString(),
              QString::fromLatin1(lCases[k].Stored))
        << lCases[k].Decimal;
  }
}

// Returned counts the columns of the returning list, not the parameters: Preco is parameter 2 and
// column 2, but Unidade is parameter 1 and column 3.
TEST_F(TPreparedStatementTest, ReturnedRowsGiveTheirColumns) {
  TPreparedStatement lInsert(Connection,
                             QStringLiteral("insert into Ingrediente (Nome, Unidade, Preco) values (?, ?, ?) "
                                            "returning ID, Nome, Preco, Unidade"));
  EXPECT_THROW(lInsert.Returned(0), EDatabaseError) << "nothing ran yet";
  QList<int> lIDs;
  for (const char* lNome : {"Açúcar", "Sal"}) {
    lInsert.SetString(0, U(lNome));
    lInsert.SetDecimal(2, QStringLiteral("4.25"));
    lInsert.Execute();
    lIDs << lInsert.Returned(0).toInt();
    EXPECT_EQ(lInsert.Returned(1).toString(), U(lNome));
    EXPECT_EQ(lInsert.Returned(2).toDouble(), 4.25);
    // Parameter 1 is never set in this test, and a parameter without a value goes as NULL.
    EXPECT_TRUE(lInsert.Returned(3).isNull());
  }
  // Each run replaces the returned row of the one before; a stale row would give the same ID
  // twice.
  EXPECT_EQ(lIDs.at(1), lIDs.at(0) + 1);
  EXPECT_EQ(Scalar(QStringLiteral("select Nome from Ingrediente where ID = %1").arg(lIDs.at(1))).toString(), U("Sal"));
  EXPECT_THROW(lInsert.Returned(4), EDatabaseError);

  // The condition reaches just the two rows added above, as their IDs are the highest.
  TPreparedStatement lUpdate(Connection, QStringLiteral("update Ingrediente set Preco = ? where ID >= ?"));
  lUpdate.SetFloat(0, 1.5);
  lUpdate.SetInteger(1, lIDs.at(0));
  lUpdate.Execute();
  EXPECT_EQ(lUpdate.RowsAffected(), 2);
  EXPECT_THROW(lUpdate.Returned(0), EDatabaseError) << "an update returns no row";
}

// In the connection's transaction a run goes with it; alone it is committed at once.
TEST_F(TPreparedStatementTest, RunsInTheConnectionsTransactionOrInOneOfTheirOwn) {
  TPreparedStatement lInsert(Connection, QStringLiteral("insert into VALORES (K, BL) values (?, ?)"));
  {
    TTransactionScope lScope(Connection);
    lInsert.SetInteger(0, 1);
    lInsert.SetString(1, U("desfeito"));
    lInsert.Execute();
    // The same connection sees its own uncommitted row, which shows that the run joined the open
    // transaction.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from VALORES")).toInt(), 1);
  }  // left without Commit
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from VALORES")).toInt(), 0);
  // Parameter 1 still holds its text, but the blob written for it went with the rollback, so this
  // run has to write a new one.
  lInsert.SetInteger(0, 2);
  lInsert.Execute();
  EXPECT_FALSE(Connection.InTransaction());
  // A second connection sees only committed rows, so finding K = 2 there proves the commit; the
  // first connection could not.
  TSQLConnection lOther;
  lOther.Params() = Connection.Params();
  lOther.Open();
  EXPECT_EQ(lOther.Query(QStringLiteral("select list(K) from VALORES")).Rows.at(0).at(0).toString(), U("2"));
}

TEST_F(TPreparedStatementTest, ValuesAColumnCannotTakeAreRefused) {
  TPreparedStatement lInsert(Connection, QString::fromLatin1(kInsert));
  // Each Bind has to throw by itself, before any Execute. The limits are those of the column:
  // 40000 is past the 32767 of a smallint, and a tenth of the largest qint64 overflows once scaled
  // to hundredths. For V the limit is in bytes, ten characters of up to four bytes each, so 41 are
  // too many. Where SqlState is nullptr, only the throw is checked.
  const struct {
    const char* What;
    std::function<void()> Bind;
    const char* SqlState;  // nullptr: raised by the engine when it runs
  } lCases[] = {
      {"a parameter it has not", [&] { lInsert.SetInteger(11, 1); }, nullptr},
      {"a negative parameter", [&] { lInsert.SetNull(-1); }, nullptr},
      {"past an integer", [&] { lInsert.SetBigInt(1, qint64(1) << 40); }, "22003"},
      {"past a smallint", [&] { lInsert.SetInteger(2, 40000); }, "22003"},
      {"past a numeric", [&] { lInsert.SetDecimal(4, QStringLiteral("100000000000000000000.00")); }, "22003"},
      {"a whole number past a numeric", [&] { lInsert.SetBigInt(4, std::numeric_limits<qint64>::max() / 10); },
       "22003"},
      {"no finite number", [&] { lInsert.SetFloat(4, std::numeric_limits<double>::infinity()); }, "22003"},
      {"a comma", [&] { lInsert.SetDecimal(4, QStringLiteral("1,5")); }, "07006"},
      {"an empty decimal", [&] { lInsert.SetDecimal(5, QString()); }, "07006"},
      {"a text into a number", [&] { lInsert.SetString(1, QStringLiteral("12")); }, "07006"},
      {"a date into a number", [&] { lInsert.SetDate(3, QDate(2011, 3, 7)); }, "07006"},
      {"a number into a date", [&] { lInsert.SetFloat(6, 1.5); }, "07006"},
      {"more bytes than the column", [&] { lInsert.SetString(8, QString(41, u'a')); }, "22001"},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.What);
    try {
      c.Bind();
      // Reached only when nothing was thrown; the failure is noted and the remaining cases still
      // run.
      ADD_FAILURE() << "bound";
    } catch (const EDatabaseError& e) {
      if (c.SqlState) {
        EXPECT_EQ(e.SqlState(), QString::fromLatin1(c.SqlState)) << e.what();
      }
    }
  }
  // What fits the message but not the column is the engine's to refuse, as for a literal.
  lInsert.SetInteger(0, 1);
  // Eleven bytes are within the 40 that binding allows, so the value gets as far as the engine,
  // which counts characters.
  lInsert.SetString(8, QString(11, u'a'));
  try {
    lInsert.Execute();
    ADD_FAILURE() << "stored eleven characters in ten";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("string right truncation"))) << e.what();
  }
  // The same statement goes on working after a refused run, and needs only the offending value
  // replaced.
  lInsert.SetString(8, QString(10, u'a'));
  lInsert.Execute();
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from VALORES")).toInt(), 1) << "the refused run wrote nothing";
}

// The two failed preparations come after the first count, so a statement left open by either would
// spoil the counts below.
TEST_F(TPreparedStatementTest, LeavesNothingOpenAndRefusesToOutliveItsConnection) {
  const int lBefore = OpenStatements();
  EXPECT_THROW(TPreparedStatement(Connection, QStringLiteral("insert into NADA values (?)")), EDatabaseError);
  EXPECT_THROW(TPreparedStatement(Connection, QStringLiteral("select K from VALORES")), EDatabaseError)
      << "rows are read through a query";
  {
    TPreparedStatement lInsert(Connection, QStringLiteral("insert into VALORES (K) values (?)"));
    lInsert.SetInteger(0, 1);
    lInsert.Execute();
    EXPECT_EQ(OpenStatements(), lBefore + 1);
  }
  // Leaving the block destroys the statement, which must release it in the engine at once, while
  // the connection stays open.
  EXPECT_EQ(OpenStatements(), lBefore);

  // Stays alive while its connection closes and opens again, and is destroyed only at the end of
  // the test, when what it was prepared on is long gone.
  TPreparedStatement lInsert(Connection, QStringLiteral("insert into VALORES (K) values (?)"));
  Connection.Close();
  EXPECT_THROW(lInsert.Execute(), EDatabaseError);
  Connection.Open();
  EXPECT_THROW(lInsert.Execute(), EDatabaseError) << "prepared on the connection as it was before";
  // The one row is from the block above; neither refused run added another.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from VALORES")).toInt(), 1);
  // Never opened, so there is nothing to prepare on and the constructor itself must throw.
  TSQLConnection lClosed;
  EXPECT_THROW(TPreparedStatement(lClosed, QStringLiteral("insert into VALORES (K) values (?)")), EDatabaseError);
}

}  // namespace
