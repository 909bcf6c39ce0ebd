// SPDX-License-Identifier: GPL-3.0-or-later
// The Firebird layer on a real database: value kinds and NULLs by name, long and accented texts,
// transactions, isolation, the parameter mapping and the library's own error texts.
#include "BookCopyFixture.h"
#include "platform/db/SimpleDataSet.h"
#include "platform/db/SqlConnection.h"

#include <QDateTime>
#include <QSet>

namespace {

// Exercises the connection, its data set and its streamed reads on a real Firebird database.
// Before each test the fixture connects and makes one scratch table, KINDS, with a column for each
// kind of value under test. Statements go in through Exec, and values come back as fields of a
// data set, as a fetched TQueryResult or as cursor rows, so the tests can hold one route against
// another. Where a second party is needed, a test opens another TSQLConnection with the fixture's
// parameters, and the two then meet on the same tables through their transactions.
class TSqlConnectionTest : public TBookCopyFixture {
protected:
  // Connect must come before the create, which runs on the open connection. The create has no
  // guard against an existing table, so each test has to start from a database without KINDS.
  void SetUp() override {
    TBookCopyFixture::SetUp();
    Connect();
    // Some tests insert with no column list, so the order and number of these columns are part of
    // their statements: a new column here means a new value there.
    Exec(
        QStringLiteral("create table KINDS (I integer, S smallint, B bigint, N numeric(15,2), D double precision,"
                       " DT date, TS timestamp, V varchar(20), C char(5), BL blob sub_type text, BO boolean)"));
  }

  // Works on a copy, so the fixture's own connection keeps its parameters. With A and B present
  // and E given, the list goes from A, B, E to E, A, B.
  QStringList ParamsWith(const QString& aEntry) {
    QStringList lParams = Connection.Params();
    lParams << aEntry;  // later entries of the same name do not count: put it first
    lParams.move(lParams.size() - 1, 0);
    return lParams;
  }
};

TEST_F(TSqlConnectionTest, ReadsEveryKindByNameInAnyLetterCase) {
  // The values fill the columns in the order of the create. 9000000000 is beyond the 32-bit limit
  // of 2147483647, so B passes only if it is carried in 64 bits.
  Exec(QStringLiteral(
      "insert into KINDS values (-7, 1, 9000000000, 2.5, 0.25, '2011-03-07',"
      " '2011-03-07 10:20:30', 'Açúcar', 'ab', 'linha 1' || ascii_char(13) || ascii_char(10) || 'linha 2', true)"));
  TSimpleDataSet lSet;
  lSet.SetConnection(&Connection);
  lSet.SetCommandText(QStringLiteral("select * from KINDS"));
  lSet.Open();
  ASSERT_EQ(lSet.RecordCount(), 1);
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("i")).AsInteger(), -7);
  // A smallint can serve as a flag: the stored 1 reads as true.
  EXPECT_TRUE(lSet.FieldByName(QStringLiteral("S")).AsBoolean());
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("b")).Value().toLongLong(), 9000000000LL);
  EXPECT_DOUBLE_EQ(lSet.FieldByName(QStringLiteral("n")).AsFloat(), 2.5);
  // The text keeps the column's scale: 2.5 in a numeric(15,2) reads as 2.50, though the same field
  // gives the plain number 2.5 as a float.
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("N")).AsString(), QStringLiteral("2.50"));
  EXPECT_DOUBLE_EQ(lSet.FieldByName(QStringLiteral("d")).AsFloat(), 0.25);
  // A DATE column has no time of day, so it reads as midnight of that day.
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("Dt")).AsDateTime(), QDateTime(QDate(2011, 3, 7), QTime(0, 0)));
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("ts")).AsDateTime(), QDateTime(QDate(2011, 3, 7), QTime(10, 20, 30)));
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("v")).AsString(), QStringLiteral("Açúcar"));
  // Fixed-length text is handed over untrimmed.
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("c")).AsString(), QStringLiteral("ab   "));
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("bl")).AsString(), QStringLiteral("linha 1\r\nlinha 2"));
  EXPECT_TRUE(lSet.FieldByName(QStringLiteral("bo")).AsBoolean());
  // An unknown name raises; it is not answered with a NULL field, which would hide a misspelt
  // column.
  EXPECT_THROW(lSet.FieldByName(QStringLiteral("nada")), EDatabaseError);
}

TEST_F(TSqlConnectionTest, NullReadsAsEmptyZeroOrFalseByKind) {
  Exec(QStringLiteral("insert into KINDS (I) values (null)"));
  TSimpleDataSet lSet;
  lSet.SetConnection(&Connection);
  lSet.SetCommandText(QStringLiteral("select * from KINDS"));
  lSet.Open();
  for (const char* lName : {"I", "S", "B", "N", "D", "DT", "TS", "V", "C", "BL", "BO"}) {
    const TField f = lSet.FieldByName(QString::fromLatin1(lName));
    EXPECT_TRUE(f.IsNull()) << lName;
    EXPECT_EQ(f.AsInteger(), 0) << lName;
    EXPECT_EQ(f.AsFloat(), 0.0) << lName;
    // A null QString equals an empty one, so this accepts either form.
    EXPECT_EQ(f.AsString(), QString()) << lName;
    EXPECT_FALSE(f.AsBoolean()) << lName;
    // There is no date that stands for zero, so a NULL reads as an invalid QDateTime; callers have
    // to test isValid.
    EXPECT_FALSE(f.AsDateTime().isValid()) << lName;
  }
}

TEST_F(TSqlConnectionTest, FieldNamesMatchIgnoringCaseOfAccentedLetters) {
  TSimpleDataSet lSet;
  lSet.SetConnection(&Connection);
  // The quoted alias keeps its mixed case and its accents; Firebird would turn an unquoted one to
  // upper case. Finding it as AÇÃO and as ação therefore needs folding of ç and ã, not of ASCII
  // letters alone.
  lSet.SetCommandText(QStringLiteral("select 1 as \"Ação\" from rdb$database"));
  lSet.Open();
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("AÇÃO")).AsInteger(), 1);
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("ação")).AsInteger(), 1);
}

TEST_F(TSqlConnectionTest, AccentedAndLongTextsSurviveARoundTrip) {
  const QString lAccents = QStringLiteral("Pão de açúcar, maçã, coração: ÀÉÎÕÜ ç ñ — “aspas” ✓");
  // The loop adds whole lines of 42 characters until there are at least 10000: 239 lines, 10038
  // characters, or 10516 bytes in UTF-8, since é and ê take two bytes each.
  QString lChunk;
  while (lChunk.size() < 10000) lChunk += QStringLiteral("Misture bem a massa até ficar homogênea.\r\n");
  // BL starts as an empty text and not as NULL, because NULL || text is NULL in SQL and the
  // appends below would then leave nothing.
  Exec(QStringLiteral("insert into KINDS (I, V, BL) values (1, '%1', '')").arg(QStringLiteral("ÀÉÎÕÜçñ")));
  // Appending in ten steps keeps each SQL text near 10 KB while the stored blob grows past 100000
  // bytes.
  for (int i = 0; i < 10; ++i) Exec(QStringLiteral("update KINDS set BL = BL || '%1' where I = 1").arg(lChunk));
  Exec(QStringLiteral("update KINDS set BL = BL || '%1' where I = 1").arg(lAccents));
  TSimpleDataSet lSet;
  lSet.SetConnection(&Connection);
  lSet.SetCommandText(QStringLiteral("select V, BL from KINDS where I = 1"));
  lSet.Open();
  const QString lExpected = lChunk.repeated(10) + lAccents;
  // Checks the test's own data: the size is counted in UTF-8 bytes, as sent to the database, and
  // not in characters.
  ASSERT_GT(lExpected.toUtf8().size(), 100000);
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("BL")).AsString(), lExpected);
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("V")).AsString(), QStringLiteral("ÀÉÎÕÜçñ"));
}

TEST_F(TSqlConnectionTest, DataSetWalksRowsAndRefreshRunsTheQueryAgain) {
  Exec(QStringLiteral("insert into KINDS (I) values (1)"));
  Exec(QStringLiteral("insert into KINDS (I) values (2)"));
  TSimpleDataSet lSet;
  lSet.SetConnection(&Connection);
  lSet.SetCommandText(QStringLiteral("select I from KINDS order by I"));
  lSet.Open();
  QList<int> lSeen;
  // First puts the walk on the first row and Next moves it on. Eof turns true only after the last
  // row has been passed, so the loop body sees both rows.
  for (lSet.First(); !lSet.Eof(); lSet.Next()) lSeen << lSet.FieldByName(QStringLiteral("I")).AsInteger();
  EXPECT_EQ(lSeen, (QList<int>{1, 2}));
  EXPECT_TRUE(lSet.FieldByName(QStringLiteral("I")).IsNull()) << "past the end there is no current row";
  Exec(QStringLiteral("insert into KINDS (I) values (3)"));
  // The data set works on the rows it fetched at Open. The row inserted just before shows only
  // because Refresh runs the select again.
  lSet.Refresh();
  EXPECT_EQ(lSet.RecordCount(), 3);
}

// An insert with a returning clause yields a row, so it goes through Query and its result is read
// like that of a select.
TEST_F(TSqlConnectionTest, InsertReturningGivesItsRowThroughAQuery) {
  const TQueryResult lFirst =
      Connection.Query(QStringLiteral("insert into Ingrediente (Nome) values ('a') returning ID"));
  const TQueryResult lSecond =
      Connection.Query(QStringLiteral("insert into Ingrediente (Nome) values ('b') returning ID"));
  ASSERT_EQ(lFirst.Rows.size(), 1);
  // Holds only while nothing else draws an ID between the two inserts: after 41 the second must
  // give 42.
  EXPECT_EQ(lSecond.Rows.at(0).at(0).toInt(), lFirst.Rows.at(0).at(0).toInt() + 1);
}

TEST_F(TSqlConnectionTest, ExecuteDirectCountsAffectedRows) {
  EXPECT_EQ(Exec(QStringLiteral("insert into KINDS (I) values (1)")), 1);
  Exec(QStringLiteral("insert into KINDS (I) values (1)"));
  EXPECT_EQ(Exec(QStringLiteral("update KINDS set S = 1 where I = 1")), 2);
  // A statement that matches no row is no error; it reports 0.
  EXPECT_EQ(Exec(QStringLiteral("delete from KINDS where I = 99")), 0);
}

TEST_F(TSqlConnectionTest, RolledBackTransactionLeavesNothing) {
  Connection.StartTransaction();
  Exec(QStringLiteral("insert into KINDS (I) values (1)"));
  Connection.Rollback();
  {
    // The scope starts the transaction, and its end rolls back whatever was not committed, so the
    // 2 must vanish as the 1 did under the explicit Rollback.
    TTransactionScope lScope(Connection);
    Exec(QStringLiteral("insert into KINDS (I) values (2)"));
  }  // left without Commit
  {
    TTransactionScope lScope(Connection);
    Exec(QStringLiteral("insert into KINDS (I) values (3)"));
    lScope.Commit();
  }
  // list() joins the surviving values into one text, so a single comparison checks both how many
  // rows are left and which: had the first insert stayed, the text would hold the 1 too.
  EXPECT_EQ(Scalar(QStringLiteral("select list(I) from KINDS")).toString(), QStringLiteral("3"));
  EXPECT_FALSE(Connection.InTransaction());
}

TEST_F(TSqlConnectionTest, ReadCommittedSeesAnotherTransactionsCommittedRow) {
  TSQLConnection lOther;
  lOther.Params() = Connection.Params();
  lOther.Open();
  Connection.StartTransaction();
  // This first count runs inside the transaction. Under snapshot isolation the second count would
  // be 0 as well; read committed lets it become 1.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from KINDS")).toInt(), 0);
  // No transaction was started on lOther, so the statement is committed on its own, which the next
  // count relies on.
  lOther.ExecuteDirect(QStringLiteral("insert into KINDS (I) values (1)"));
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from KINDS")).toInt(), 1);
  Connection.Commit();
}

// A streamed row reads every kind as the fetched result holds it, NULLs included, and its typed
// reads agree with the data set's fields.
TEST_F(TSqlConnectionTest, StreamedRowsReadEveryKindAsTheFetchedResult) {
  Exec(QStringLiteral(
      "insert into KINDS values (-7, 1, 9000000000, 2.5, 0.25, '2011-03-07',"
      " '2011-03-07 10:20:30', 'Açúcar', 'ab', 'linha 1' || ascii_char(13) || ascii_char(10) || 'linha 2', true)"));
  // The second row holds the edges: a negative fraction whose whole part is 0, a very large
  // double, the day Firebird counts its dates from, and empty texts, which must stay distinct from
  // the NULLs of the third row.
  Exec(
      QStringLiteral("insert into KINDS values (12, -3, 4, -0.07, 1e300, '1858-11-17', '1900-01-01 00:00:00', '',"
                     " 'çãõ', '', false)"));
  Exec(QStringLiteral("insert into KINDS (I) values (null)"));
  // The order is fixed as -7, 12, NULL, since the streamed rows are matched to the fetched ones by
  // position.
  const QString lQuery = QStringLiteral("select * from KINDS order by I nulls last");
  const TQueryResult lFetched = Connection.Query(lQuery);
  int lRow = 0;
  Connection.Stream(lQuery, [&](const TCursorRow& aRow) {
    // A failed ASSERT leaves only this handler, not the test. It keeps the index into the fetched
    // rows in range.
    ASSERT_LT(lRow, lFetched.Rows.size());
    for (int c = 0; c < lFetched.Fields.size(); ++c) {
      SCOPED_TRACE(lFetched.Fields[c].Name.toStdString() + " of row " + std::to_string(lRow));
      const TField f(lFetched.Fields[c], lFetched.Rows[lRow][c]);
      EXPECT_EQ(aRow.Value(c), f.Value());
      EXPECT_EQ(aRow.IsNull(c), f.IsNull());
      // Texts and NULLs are compared as text, the other kinds as numbers; the date read is
      // compared for both groups below.
      if (f.Value().typeId() == QMetaType::QString || f.IsNull()) {
        EXPECT_EQ(aRow.AsString(c), f.AsString());
      } else {
        EXPECT_EQ(aRow.AsInteger(c), f.AsInteger());
        EXPECT_EQ(aRow.AsFloat(c), f.AsFloat());
      }
      EXPECT_EQ(aRow.AsDate(c), f.AsDateTime().date());
    }
    ++lRow;
  });
  // Without this, a stream that delivered no rows would pass, because the comparisons above run
  // only inside the handler.
  EXPECT_EQ(lRow, 3);
}

// A read snapshot sees the book as it was when it began, whatever another connection commits
// meanwhile; the connection's own transactions see the commit.
TEST_F(TSqlConnectionTest, AReadSnapshotSeesOneStateOfTheBook) {
  TSQLConnection lOther;
  lOther.Params() = Connection.Params();
  lOther.Open();
  // Counts by streaming, so the checks also show that Stream reads within the transaction already
  // open on the connection.
  auto lCount = [&] {
    int lRows = 0;
    Connection.Stream(QStringLiteral("select I from KINDS"), [&](const TCursorRow&) { ++lRows; });
    return lRows;
  };
  {
    TTransactionScope lSnapshot(Connection, TIsolation::ReadSnapshot);
    EXPECT_EQ(lCount(), 0);
    // Committed at once by the other connection, yet the count after it stays 0: the snapshot
    // dates from the start of its transaction.
    lOther.ExecuteDirect(QStringLiteral("insert into KINDS (I) values (1)"));
    EXPECT_EQ(lCount(), 0);
    EXPECT_THROW(Connection.ExecuteDirect(QStringLiteral("insert into KINDS (I) values (2)")), EDatabaseError)
        << "a read snapshot writes nothing";
    // The refused insert does not end the transaction, which can still be committed. The count
    // after it runs outside the snapshot and finds one row, the other connection's.
    lSnapshot.Commit();
  }
  EXPECT_EQ(lCount(), 1);
}

// A row handler that raises ends the statement and reaches the caller; the connection goes on.
TEST_F(TSqlConnectionTest, AnErrorInARowHandlerEndsTheStreamAndLeavesTheConnectionUsable) {
  Exec(QStringLiteral("insert into KINDS (I) values (1)"));
  Exec(QStringLiteral("insert into KINDS (I) values (2)"));
  int lRows = 0;
  EXPECT_THROW(Connection.Stream(QStringLiteral("select I from KINDS"),
                                 [&](const TCursorRow&) {
                                   ++lRows;
                                   throw EDatabaseError(QStringLiteral("parou"));
                                 }),
               EDatabaseError);
  // The second row is not handed over once the handler has raised.
  EXPECT_EQ(lRows, 1);
  // The transaction that the stream ran in is closed too, so the next statement starts afresh.
  EXPECT_FALSE(Connection.InTransaction());
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from KINDS")).toInt(), 2);
}

// Opened on demand, a data set is active at once and fetches its rows at the first read, so it
// shows what was committed up to then; a close before any read fetches nothing.
TEST_F(TSqlConnectionTest, ADataSetOpenedOnDemandFetchesAtTheFirstRead) {
  TSimpleDataSet lSet;
  lSet.SetConnection(&Connection);
  lSet.SetCommandText(QStringLiteral("select I from KINDS order by I"));
  int lChanges = 0;
  QObject::connect(&lSet, &TSimpleDataSet::DataChanged, [&] { ++lChanges; });
  // No rows are fetched here, yet the set is active and has signalled DataChanged once, as a
  // listener on the set expects of an open.
  lSet.OpenOnDemand();
  EXPECT_TRUE(lSet.Active());
  EXPECT_EQ(lChanges, 1);
  // Inserted after the open but before the first read, so the fetch set off by the next line finds
  // it.
  Exec(QStringLiteral("insert into KINDS (I) values (4)"));
  EXPECT_EQ(lSet.FieldByName(QStringLiteral("i")).AsInteger(), 4);
  EXPECT_EQ(lSet.RecordCount(), 1);
  Exec(QStringLiteral("insert into KINDS (I) values (5)"));
  EXPECT_EQ(lSet.RecordCount(), 1) << "fetched once, like any open";
  lSet.Refresh();
  EXPECT_EQ(lSet.RecordCount(), 2);
  lSet.Close();

  // The table does not exist, but OpenOnDemand does not raise: the SQL first meets the database at
  // the read below.
  lSet.SetCommandText(QStringLiteral("select * from NADA"));
  lSet.OpenOnDemand();
  EXPECT_THROW(lSet.RecordCount(), EDatabaseError) << "the put-off fetch reports its error to the reader";
  lSet.Close();
  // Closing also drops the put-off fetch. The count is then 0, and the failing select is not tried
  // again.
  EXPECT_EQ(lSet.RecordCount(), 0);
  // A missing connection is reported at the call itself, not put off to the first read, and the
  // set stays inactive.
  TSimpleDataSet lSemConexao;
  EXPECT_THROW(lSemConexao.OpenOnDemand(), EDatabaseError);
  EXPECT_FALSE(lSemConexao.Active());
}

TEST_F(TSqlConnectionTest, EveryOpenStartsANewSession) {
  const quint64 lPrimeira = Connection.Session();
  TSQLConnection lOther;
  lOther.Params() = Connection.Params();
  lOther.Open();
  Connection.Close();
  Connection.Open();
  const QList<quint64> lSessions = {lPrimeira, lOther.Session(), Connection.Session()};
  // Three distinct values mean that a number is shared neither by two connections nor by two
  // openings of the same one.
  EXPECT_EQ(QSet<quint64>(lSessions.begin(), lSessions.end()).size(), 3);
  EXPECT_NE(lPrimeira, 0u);
}

TEST_F(TSqlConnectionTest, NoWaitParameterFailsAtOnceOnALock) {
  // Committed before either side updates, so both connections see the row they are to compete for.
  Exec(QStringLiteral("insert into KINDS (I) values (1)"));
  TSQLConnection lOther;
  lOther.Params() = ParamsWith(QStringLiteral("WaitOnLocks=False"));
  lOther.Open();
  Connection.StartTransaction();
  Exec(QStringLiteral("update KINDS set S = 1 where I = 1"));
  try {
    // Both connections live in this one thread. If this update waited for the lock, the Rollback
    // that frees it would never be reached and the test would hang.
    lOther.ExecuteDirect(QStringLiteral("update KINDS set S = 2 where I = 1"));
    ADD_FAILURE() << "the second update should meet the lock";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("update conflicts with concurrent update"))) << e.what();
  }
  Connection.Rollback();
}

TEST_F(TSqlConnectionTest, FixedLengthTextKeepsCharactersBeyondTheBasicPlaneWhole) {
  // The cake is one character to the database but two UTF-16 units in a QString. Two characters in
  // a char(5) get three blanks, giving five characters in six units; cutting the text at five
  // units would lose a blank.
  Exec(QStringLiteral("insert into KINDS (C) values ('🍰ç')"));
  EXPECT_EQ(Connection.Query(QStringLiteral("select C from KINDS")).Rows.at(0).at(0).toString(),
            QStringLiteral("🍰ç   "));
  EXPECT_EQ(Connection.Query(QStringLiteral("select 'Bolo 🍰' from rdb$database")).Rows.at(0).at(0).toString(),
            QStringLiteral("Bolo 🍰"));
}

TEST_F(TSqlConnectionTest, TextsBeginningWithAByteOrderMarkComeBackWhole) {
  // Qt's UTF-8 decoding drops a leading byte order mark, so a plain conversion would bring back
  // four characters and not five. The five also fill the char(5) exactly, so no padding gets in
  // the way of the comparison.
  const QString lBolo = QChar(0xFEFF) + QStringLiteral("Bolo");
  Exec(QStringLiteral("insert into KINDS (V, C, BL) values ('%1', '%1', '%1')").arg(lBolo));
  // Makes sure the mark reached the table, so that a difference below can only come from reading.
  ASSERT_EQ(Scalar(QStringLiteral("select octet_length(V) from KINDS")).toInt(), 7) << "stored EF BB BF 42 6F 6C 6F";
  const auto lRow = Rows(QStringLiteral("select V, C, BL, '%1' from KINDS").arg(lBolo)).at(0);
  const char* lKinds[] = {"varying", "fixed", "blob", "literal"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lRow.at(i).toString(), lBolo) << lKinds[i];
}

TEST_F(TSqlConnectionTest, ColumnLimitsComeFromTheDatabasesOwnMetadata) {
  // Must come before the first call of Column, as the metadata is read once for a connection.
  // numeric(9,3) leaves six digits before the point, so 999999.999; decimal(4) has no decimals, so
  // 9999.
  Exec(QStringLiteral("create table LIMITS (P numeric(9,3), Q decimal(4))"));
  const struct {
    const char* Table;
    const char* Column;
    int CharacterLength;
    const char* Largest;  // nullptr: not an exact number
  } lCases[] = {{"KINDS", "V", 20, nullptr},
                {"kinds", "c", 5, nullptr},
                {"KINDS", "BL", 0, nullptr},
                {"KINDS", "D", 0, nullptr},
                {"KINDS", "N", 0, "9999999999999.99"},
                {"KINDS", "I", 0, "2147483647"},
                {"KINDS", "S", 0, "32767"},
                {"KINDS", "B", 0, "9223372036854775807"},
                {"LIMITS", "P", 0, "999999.999"},
                {"LIMITS", "Q", 0, "9999"},
                {"Receita", "Descricao", 150, nullptr},
                {"Responsavel", "Email", 150, nullptr},
                {"Ingrediente", "Preco", 0, "9999999999999.99"}};
  for (const auto& c : lCases) {
    // Names are matched in any letter case, as the lower-case case shows. An unknown table or
    // column gives nullptr, so callers have to test the pointer.
    const TColumnInfo* lInfo = Connection.Column(QString::fromLatin1(c.Table), QString::fromLatin1(c.Column));
    ASSERT_NE(lInfo, nullptr) << c.Table << "." << c.Column;
    EXPECT_EQ(lInfo->CharacterLength, c.CharacterLength) << c.Table << "." << c.Column;
    EXPECT_EQ(lInfo->Exact, c.Largest != nullptr) << c.Table << "." << c.Column;
    // For a nullptr fromLatin1 gives a null string, which equals the empty Largest of a column
    // that is not an exact number.
    EXPECT_EQ(lInfo->Largest, QString::fromLatin1(c.Largest)) << c.Table << "." << c.Column;
  }
  EXPECT_EQ(Connection.Column(QStringLiteral("KINDS"), QStringLiteral("NADA")), nullptr);
  EXPECT_EQ(Connection.Column(QStringLiteral("NADA"), QStringLiteral("V")), nullptr);
  // Read once a connection: a change of the schema counts from the next one.
  Exec(QStringLiteral("alter table KINDS alter V type varchar(30)"));
  EXPECT_EQ(Connection.Column(QStringLiteral("KINDS"), QStringLiteral("V"))->CharacterLength, 20);
  Connection.Close();
  Connection.Open();
  EXPECT_EQ(Connection.Column(QStringLiteral("KINDS"), QStringLiteral("V"))->CharacterLength, 30);
}

TEST(CharacterCount, CountsCharactersAsTheDatabaseDoes) {
  EXPECT_EQ(CharacterCount(QString()), 0);
  EXPECT_EQ(CharacterCount(QStringLiteral("Açúcar")), 6);
  // The QString holds three units here: the surrogate pair of the cake counts as one character.
  EXPECT_EQ(CharacterCount(QStringLiteral("🍰ç")), 2);
  EXPECT_EQ(CharacterCount(QString(1, QChar(0xD83C))), 1) << "a lone surrogate still counts";
}

TEST_F(TSqlConnectionTest, TrimCharParameterTrimsFixedLengthText) {
  Exec(QStringLiteral("insert into KINDS (C) values ('ab')"));
  TSQLConnection lOther;
  // The same column comes back as ab and three blanks on a connection without this entry.
  lOther.Params() = ParamsWith(QStringLiteral("Trim Char=True"));
  lOther.Open();
  EXPECT_EQ(lOther.Query(QStringLiteral("select C from KINDS")).Rows.at(0).at(0).toString(), QStringLiteral("ab"));
}

TEST_F(TSqlConnectionTest, DatabaseErrorsCarryTheLibrarysTextCodeAndState) {
  try {
    Exec(QStringLiteral("select * from NO_SUCH_TABLE"));
    // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Table unknown"))) << e.what();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("NO_SUCH_TABLE")));
    EXPECT_EQ(e.SqlState(), QStringLiteral("42S02"));
    EXPECT_NE(e.ErrorCode(), 0);
  }
  try {
    Exec(QStringLiteral("insert into KINDS (I) values ('abc')"));
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.SqlState(), QStringLiteral("22018"));
    EXPECT_TRUE(e.Message().contains(QStringLiteral("conversion error"))) << e.what();
  }
  // The connection is still usable after an error.
  EXPECT_EQ(Exec(QStringLiteral("insert into KINDS (I) values (1)")), 1);
}

TEST_F(TSqlConnectionTest, FailedStatementsLeaveNothingOpenBehind) {
  // The text abc is what makes the third failing query break: its cast to integer is worked out
  // only when this row is fetched.
  Exec(QStringLiteral("insert into KINDS (I, V) values (1, 'abc')"));
  auto lOpenStatements = [&] {
    return Scalar(QStringLiteral("select count(*) from mon$statements where mon$attachment_id = current_connection"))
        .toInt();
  };
  // The counting query is itself an open statement and appears in its own count, so the later
  // counts are held against this one and not against 0.
  const int lBefore = lOpenStatements();
  // One fails at prepare, one at execute, one while its rows are fetched; inside a transaction
  // and alone.
  const char* lFailing[] = {"select NADA from KINDS", "insert into KINDS (I) values ('x')",
                            "select cast(V as integer) from KINDS"};
  for (bool lExplicit : {false, true}) {
    if (lExplicit) Connection.StartTransaction();
    for (const char* lSQL : lFailing) EXPECT_THROW(Connection.Query(QString::fromLatin1(lSQL)), EDatabaseError) << lSQL;
    // Within the explicit transaction this is the first and only look at the monitoring tables.
    // Their content is fixed at the first read in a transaction, so a count taken before the
    // failures would only be repeated here.
    EXPECT_EQ(lOpenStatements(), lBefore) << (lExplicit ? "in a transaction" : "alone");
    if (lExplicit) Connection.Rollback();
  }
}

TEST_F(TSqlConnectionTest, OpeningAMissingFileGivesTheLibrarysMessage) {
  TSQLConnection lMissing;
  lMissing.Params() << QStringLiteral("Database=") + Root() + QStringLiteral("/Data/NADA.gdb");
  try {
    lMissing.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("No such file or directory"))) << e.what();
    EXPECT_EQ(e.SqlState(), QStringLiteral("08001"));
  }
  // A failed open leaves the connection closed, and using it afterwards raises the usual
  // EDatabaseError.
  EXPECT_FALSE(lMissing.Connected());
  EXPECT_THROW(lMissing.ExecuteDirect(QStringLiteral("select 1 from rdb$database")), EDatabaseError);
}

}  // namespace
