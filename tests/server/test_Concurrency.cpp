// SPDX-License-Identifier: GPL-3.0-or-later
// Several users on one server: saves at the same moment, rewrites of the same recipe, and what a
// browser's refresh sees. The other users are child processes; a row lock held by the test stops
// one of them at the statement the test chooses. The users are ordinary logins, as cooks are; the
// test's own connection watches and locks as the server's owner.
#include "LiveFixture.h"
#include "ServerFixture.h"
#include "platform/db/SimpleDataSet.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

namespace {

class TConcurrencyTest : public TLiveFixture {
protected:
  QStringList Titles(TSimpleDataSet& aDataSet) {
    QStringList lTitles;
    for (aDataSet.First(); !aDataSet.Eof(); aDataSet.Next())
      lTitles << aDataSet.FieldByName(QStringLiteral("Descricao")).AsString();
    lTitles.sort();
    return lTitles;
  }
};

// User A's recipe row is inserted and then waits (its responsible person's row is locked) while
// user B saves and commits. Taking "the highest identifier" after the insert would hand A the
// identifier of B's recipe; the identifier must come from A's own insert.
TEST_F(TConcurrencyTest, TwoUsersSavingAtTheSameMomentEachGetTheirOwnLines) {
  const int lRespA = AddResponsavel(QStringLiteral("Ana"));
  const int lRespB = AddResponsavel(QStringLiteral("Bia"));
  const QList<int> lLinesA = AddIngredientes(QStringLiteral("A"), 5);
  const QList<int> lLinesB = AddIngredientes(QStringLiteral("B"), 3);

  TSimpleDataSet lBrowser;  // a browse data set of another window, opened before both saves
  lBrowser.SetConnection(&Connection);
  lBrowser.SetCommandText(QStringLiteral("Select * from Receita"));
  lBrowser.Open();
  EXPECT_TRUE(lBrowser.IsEmpty());

  TRowLock lLock(QStringLiteral("Responsavel"), lRespA);
  TUserProcess lUserA(UserArgs(
      QStringList{QStringLiteral("save"), QStringLiteral("Bolo da Ana"), QString::number(lRespA)} + LineArgs(lLinesA)));
  ASSERT_TRUE(WaitForStatement(lUserA.Pid(), QStringLiteral("INSERT INTO RECEITA %"))) << qPrintable(lUserA.Output());

  TUserProcess lUserB(UserArgs(
      QStringList{QStringLiteral("save"), QStringLiteral("Bolo da Bia"), QString::number(lRespB)} + LineArgs(lLinesB)));
  ASSERT_TRUE(lUserB.WaitForExit()) << qPrintable(lUserB.Output());
  EXPECT_TRUE(lUserB.HasLine(QStringLiteral("RESULT save true"))) << qPrintable(lUserB.Output());
  EXPECT_FALSE(lUserA.HasLine(QStringLiteral("RESULT"))) << "A should still wait";

  // Read committed: B's committed recipe shows, A's uncommitted one does not.
  lBrowser.Refresh();
  EXPECT_EQ(Titles(lBrowser), QStringList{QStringLiteral("Bolo da Bia")});

  lLock.Release();
  ASSERT_TRUE(lUserA.WaitForExit()) << qPrintable(lUserA.Output());
  EXPECT_TRUE(lUserA.HasLine(QStringLiteral("RESULT save true"))) << qPrintable(lUserA.Output());
  lBrowser.Refresh();
  EXPECT_EQ(Titles(lBrowser), (QStringList{QStringLiteral("Bolo da Ana"), QStringLiteral("Bolo da Bia")}));

  const int lIdA = Scalar(QStringLiteral("select ID from Receita where Descricao = 'Bolo da Ana'")).toInt();
  const int lIdB = Scalar(QStringLiteral("select ID from Receita where Descricao = 'Bolo da Bia'")).toInt();
  EXPECT_LT(lIdA, lIdB) << "A's row was inserted before B's; otherwise this test shows nothing";
  EXPECT_EQ(LinesOf(lIdA), ExpectedLines(lLinesA));
  EXPECT_EQ(LinesOf(lIdB), ExpectedLines(lLinesB));

  // And the book as the main window loads it.
  TReceitaMain lBook;
  TDBConfig::GetInstance()->CarregaReceitas(&lBook);
  ASSERT_EQ(lBook.ListReceitas().Count(), 2);
  EXPECT_EQ(lBook.ListReceitas().Items(0)->LstIngrediente().Count(), lLinesA.size());
  EXPECT_EQ(lBook.ListReceitas().Items(1)->LstIngrediente().Count(), lLinesB.size());
  EXPECT_TRUE(Messages.isEmpty());
}

// User A's rewrite stops half-way (a line waits on a locked ingredient); user B's rewrite of the
// same recipe then waits on A: on the recipe's old lines, which A deleted, or on the recipe row
// itself when it had none. However A ends, the recipe holds one user's complete set of lines.
TEST_F(TConcurrencyTest, TwoUsersRewritingTheSameRecipeNeverMixTheirLines) {
  const struct {
    const char* Name;
    int OriginalLines;
    bool KillA;            // A killed while it waits, instead of going on and committing
    const char* WaitsAt;   // B's statement that waits on A
    const char* Conflict;  // what the database tells B when A commits; none: B succeeds
  } lCases[] = {
      {"A commits, B waits on the old lines", 3, false, "DELETE FROM RECEITAFINAL %", "cannot update erased record"},
      {"A commits, B waits on the recipe row", 0, false, "UPDATE RECEITA %", "update conflicts with concurrent update"},
      {"A is killed, B waits on the old lines", 3, true, "DELETE FROM RECEITAFINAL %", nullptr},
      {"A is killed, B waits on the recipe row", 0, true, "UPDATE RECEITA %", nullptr},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    const int lResp = AddResponsavel(QStringLiteral("Responsável"));
    const QList<int> lOriginal = AddIngredientes(QStringLiteral("Original"), c.OriginalLines);
    const QList<int> lLinesA = AddIngredientes(QStringLiteral("A"), 6);
    const QList<int> lLinesB = AddIngredientes(QStringLiteral("B"), 4);
    TReceitaRow lReceita{.Titulo = QStringLiteral("Pudim"), .Responsavel = lResp, .Rendimento = 1};
    for (int lIng : lOriginal) lReceita.Lines.append({lIng, 1});
    const int lID = AddReceita(lReceita);

    auto lRewrite = [&](const QString& aTitle, const QList<int>& aLines) {
      return UserArgs(QStringList{QStringLiteral("update"), QString::number(lID), aTitle, QString::number(lResp)} +
                      LineArgs(aLines) + QStringList{QStringLiteral("--"), QStringLiteral("load")});
    };
    auto lLock = std::make_unique<TRowLock>(QStringLiteral("Ingrediente"), lLinesA.at(3));
    TUserProcess lUserA(lRewrite(QStringLiteral("Pudim de A"), lLinesA));
    ASSERT_TRUE(WaitForStatement(lUserA.Pid(), QStringLiteral("INSERT INTO RECEITAFINAL %(%1,%").arg(lLinesA.at(3))))
        << qPrintable(lUserA.Output());
    TUserProcess lUserB(lRewrite(QStringLiteral("Pudim de B"), lLinesB));
    ASSERT_TRUE(WaitForStatement(lUserB.Pid(), QLatin1String(c.WaitsAt))) << qPrintable(lUserB.Output());
    EXPECT_FALSE(lUserB.HasLine(QStringLiteral("RESULT"))) << "B should wait on A";

    if (c.KillA) {
      lUserA.Kill();
      lLock->Release();
      ASSERT_TRUE(WaitForNoAttachment(lUserA.Pid()));
    } else {
      lLock->Release();
      ASSERT_TRUE(lUserA.WaitForExit()) << qPrintable(lUserA.Output());
      EXPECT_TRUE(lUserA.HasLine(QStringLiteral("RESULT update true"))) << qPrintable(lUserA.Output());
    }
    ASSERT_TRUE(lUserB.WaitForExit()) << qPrintable(lUserB.Output());
    // Either way B's program goes on: its next step loads the book.
    EXPECT_TRUE(lUserB.HasLine(QStringLiteral("LOADED 1"))) << qPrintable(lUserB.Output());

    if (!c.Conflict) {
      EXPECT_TRUE(lUserB.HasLine(QStringLiteral("RESULT update true"))) << qPrintable(lUserB.Output());
      EXPECT_TRUE(lUserB.Boxes().isEmpty()) << qPrintable(lUserB.Output());
      EXPECT_EQ(TitleOf(lID), QStringLiteral("Pudim de B"));
      EXPECT_EQ(LinesOf(lID), ExpectedLines(lLinesB));
    } else {
      // The database's conflict reached B's general error report, and B's transaction was undone:
      // nothing of B is in the recipe.
      EXPECT_FALSE(lUserB.HasLine(QStringLiteral("RESULT"))) << qPrintable(lUserB.Output());
      ASSERT_EQ(lUserB.Boxes().size(), 1) << qPrintable(lUserB.Output());
      EXPECT_TRUE(lUserB.Boxes().first().contains(QLatin1String(c.Conflict))) << qPrintable(lUserB.Output());
      EXPECT_EQ(TitleOf(lID), QStringLiteral("Pudim de A"));
      EXPECT_EQ(LinesOf(lID), ExpectedLines(lLinesA));
    }
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
  }
}

TEST_F(TConcurrencyTest, ABrowserRefreshSeesAnotherUsersCommittedRows) {
  AddIngrediente(QStringLiteral("Farinha"), QStringLiteral("kg"));
  TSimpleDataSet lBrowser;
  ASSERT_TRUE(TDBConfig::GetInstance()->SearchIngredientes(&lBrowser, QString()));
  ASSERT_EQ(lBrowser.RecordCount(), 1);

  TUserProcess lOther(
      UserArgs({QStringLiteral("ingrediente"), QStringLiteral("Açúcar"), QStringLiteral("kg"), QStringLiteral("4.5")}));
  ASSERT_TRUE(lOther.WaitForExit()) << qPrintable(lOther.Output());
  ASSERT_TRUE(lOther.HasLine(QStringLiteral("RESULT ingrediente true"))) << qPrintable(lOther.Output());

  EXPECT_EQ(lBrowser.RecordCount(), 1) << "nothing changes before the refresh";
  lBrowser.Refresh();
  ASSERT_EQ(lBrowser.RecordCount(), 2);
  QStringList lNames;
  for (lBrowser.First(); !lBrowser.Eof(); lBrowser.Next())
    lNames << lBrowser.FieldByName(QStringLiteral("NOME")).AsString();
  lNames.sort();
  EXPECT_EQ(lNames, (QStringList{QStringLiteral("Açúcar"), QStringLiteral("Farinha")}));
}

}  // namespace
