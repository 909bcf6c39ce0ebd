// SPDX-License-Identifier: GPL-3.0-or-later
// Sharing the book: the server keeps no password of whoever started it, opens no database outside
// the books' folder, and the logins made for sharing read and write the recipes but can neither
// drop the book, create another nor manage logins.
#include "ServerFixture.h"
#include "data/uDBConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace {

// Adds a second way into the book, isql, for statements such as dropping or creating a database
// that the program's own connection is not used for here.
class TSharingTest : public TServerFixture {
protected:
  // Runs isql on this fixture's book as aUser, with the password in the environment as the
  // program's users give it; true when every statement of aSQL went through.
  bool IsqlAs(const QString& aUser, const QString& aPassword, const QString& aSQL, QString* aOutput) {
    QProcess lIsql;
    // Starts from this process's environment and replaces only the two variables, so the password
    // does not appear among isql's arguments.
    QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
    lEnvironment.insert(QStringLiteral("ISC_USER"), aUser);
    lEnvironment.insert(QStringLiteral("ISC_PASSWORD"), aPassword);
    lIsql.setProcessEnvironment(lEnvironment);
    lIsql.setProcessChannelMode(QProcess::MergedChannels);
    // With -bail isql stops at the first statement that fails instead of going on with the rest of
    // its input.
    lIsql.start(QStringLiteral(MEXOLAR_ISQL), {QStringLiteral("-q"), QStringLiteral("-bail"), DatabaseFile()});
    lIsql.write(aSQL.toUtf8());
    // Ends isql's input. Without it isql would wait for more statements and the call below would
    // run out its 30 seconds.
    lIsql.closeWriteChannel();
    EXPECT_TRUE(lIsql.waitForFinished(30000));
    *aOutput = QString::fromUtf8(lIsql.readAll());
    // The exit code is not relied on alone: isql reports a refused statement as "Statement
    // failed", and this shows in aOutput because the error channel is merged into it.
    return lIsql.exitStatus() == QProcess::NormalExit && lIsql.exitCode() == 0 &&
           !aOutput->contains(QLatin1String("Statement failed"));
  }
};

TEST_F(TSharingTest, TheServerKeepsNoPasswordFromTheEnvironmentItWasStartedIn) {
  const QString lState = Root() + QStringLiteral("/server");
  // Set up before the start, so that a server which came up only halfway is stopped too.
  const std::unique_ptr<const QString, void (*)(const QString*)> lStopAtEnd(&lState, [](const QString* aState) {
    RunServerScript({QStringLiteral("stop"), *aState});
  });
  const QString lPassword = QStringLiteral("segredo-%1").arg(getpid());
  QString lOutput;
  ASSERT_EQ(RunServerScript(
                {QStringLiteral("start"), lState}, &lOutput,
                {{QStringLiteral("ISC_PASSWORD"), lPassword}, {QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA")}}),
            0)
      << qPrintable(lOutput);
  QFile lPid(lState + QStringLiteral("/server.pid"));
  ASSERT_TRUE(lPid.open(QIODevice::ReadOnly));
  // On Linux this holds the environment the process was started with. The number is trimmed
  // because a line end read from the file would spoil the path.
  QFile lEnviron(QStringLiteral("/proc/%1/environ").arg(QString::fromLatin1(lPid.readAll().trimmed())));
  ASSERT_TRUE(lEnviron.open(QIODevice::ReadOnly)) << qPrintable(lEnviron.fileName());
  const QByteArray lEnvironment = lEnviron.readAll();
  // An empty read would make both checks below pass without having looked at anything.
  ASSERT_FALSE(lEnvironment.isEmpty());
  EXPECT_FALSE(lEnvironment.contains(lPassword.toUtf8())) << lEnvironment.constData();
  // Covers the names as well as the value: not even ISC_USER may have been handed on.
  EXPECT_FALSE(lEnvironment.contains("ISC_")) << lEnvironment.constData();
}

TEST_F(TSharingTest, ALoginMadeForSharingSavesRecipesButManagesNothing) {
  const QString lLogin = QStringLiteral("COZINHA%1").arg(getpid());
  const QString lPassword = QStringLiteral("Sal e açúcar 'já'");
  struct {
    const char* Name;
    QByteArray Input;
    bool Made;
  } lCases[] = {{"the two passwords differ", "um\ndois\n", false},
                {"an empty password", "\n\n", false},
                {"typed twice alike", (lPassword + QLatin1Char('\n') + lPassword + QLatin1Char('\n')).toUtf8(), true}};
  // All three cases ask for the same login, with the refused ones first. Had one of those made it
  // after all, the third would fail because the name is already taken.
  for (const auto& c : lCases) {
    QString lOutput;
    const int lExit = RunServerScript({QStringLiteral("adduser"), lLogin, ServerStateDir()}, &lOutput,
                                      {{QStringLiteral("ISC_PASSWORD"), ServerPassword(ServerStateDir())}}, c.Input);
    EXPECT_EQ(lExit == 0, c.Made) << c.Name << ": " << qPrintable(lOutput);
  }
  QString lOutput;
  EXPECT_NE(RunServerScript({QStringLiteral("adduser"), QStringLiteral("OUTRA"), lPassword}, &lOutput), 0)
      << "a password in place of the state folder is refused";
  // The password stood where the state folder belongs, so this makes sure that the script did not
  // create something under that name.
  EXPECT_FALSE(QFile::exists(lPassword));

  TSQLConnection lUser;
  qputenv("ISC_USER", lLogin.toUtf8());
  qputenv("ISC_PASSWORD", lPassword.toUtf8());
  TDBConfig::GetInstance()->ConfigureSQLConn(&lUser);
  // From here SaveReceita runs as the login, which the query for current_user below confirms.
  TDBConfig::GetInstance()->SetSQLConn(&lUser);
  const int lAna = AddResponsavel(QStringLiteral("Ana"));
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  TPlainRows lRows;
  lRows.Add(QStringLiteral("3,00"), QStringLiteral("un"), QStringLiteral("Ovo"), lOvo);
  EXPECT_TRUE(TDBConfig::GetInstance()->SaveReceita(lRows, QStringLiteral("Omelete"), QStringLiteral("2"),
                                                    QString::number(lAna), QStringLiteral("Salgados"),
                                                    QStringLiteral("Bata."), QString()));
  EXPECT_EQ(lUser.Query(QStringLiteral("select current_user from rdb$database")).Rows.at(0).at(0).toString(), lLogin);
  const char* lRefused[] = {"create user INTRUSA password 'x'", "drop table ReceitaFinal",
                            "create table Outra (X integer)", "alter user SYSDBA password 'x'"};
  for (const char* lSQL : lRefused)
    EXPECT_THROW(lUser.ExecuteDirect(QString::fromLatin1(lSQL)), EDatabaseError) << lSQL;
  lUser.Close();

  // This path lies under the test's own folder and is tried by the login, so it tests the login's
  // rights. The path in /tmp is tried by the administrator, so there only the place can be at
  // fault.
  const QString lOther = Root() + QStringLiteral("/Data/OUTRO.gdb");
  EXPECT_FALSE(IsqlAs(lLogin, lPassword, QStringLiteral("drop database;\n"), &lOutput)) << qPrintable(lOutput);
  EXPECT_FALSE(IsqlAs(lLogin, lPassword, QStringLiteral("create database '%1';\n").arg(lOther), &lOutput))
      << qPrintable(lOutput);
  EXPECT_FALSE(QFile::exists(lOther));
  // Nor may the administrator put a database outside the books' folder.
  const QString lOutside = QStringLiteral("/tmp/mexolar-fora-%1.gdb").arg(getpid());
  EXPECT_FALSE(IsqlAs(QStringLiteral("SYSDBA"), ServerPassword(ServerStateDir()),
                      QStringLiteral("create database '%1';\n").arg(lOutside), &lOutput));
  // The words show that the place was refused. A wrong password would also make the call fail, but
  // with another message.
  EXPECT_TRUE(lOutput.contains(QLatin1String("not allowed by server configuration"))) << qPrintable(lOutput);
  EXPECT_FALSE(QFile::exists(lOutside));

  // lUser is about to go out of scope, so the configuration object is given the fixture's
  // connection again.
  TDBConfig::GetInstance()->SetSQLConn(&Connection);
  // The join counts lines and not just recipes: one omelette with one ingredient gives 1, a recipe
  // saved without its line gives 0, and a doubled line gives 2.
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita r join ReceitaFinal f on f.RECEITA_ID = r.ID "
                                  "where r.Descricao = 'Omelete'"))
                .toInt(),
            1)
      << "the book is whole, with the recipe the login saved";
  // The login lives in the server and not in the book, so it would otherwise still be there after
  // this test.
  Exec(QStringLiteral("drop user %1 using plugin Srp").arg(lLogin));
}

// The logins' verbs: each answer is one line of its own, a password is only ever asked for, and
// what they do is what the server then lets in.
TEST_F(TSharingTest, LoginsAreMadeChangedAndRemovedEachAnsweredInOneLine) {
  const QString lLogin = QStringLiteral("AJUDANTE%1").arg(getpid());
  const QMap<QString, QString> lSysdba = {{QStringLiteral("ISC_PASSWORD"), ServerPassword(ServerStateDir())}};
  // Answers the script's two questions alike: "x" becomes "x", a line end, "x" and a line end.
  auto lTwice = [](const QString& aSenha) {
    return (aSenha + QLatin1Char('\n') + aSenha + QLatin1Char('\n')).toUtf8();
  };
  // Starts a new isql on each call, so the password is checked afresh and no earlier connection
  // can answer for it.
  auto lConnects = [&](const QString& aSenha) {
    QString lOutput;
    return IsqlAs(lLogin, aSenha, QStringLiteral("select current_user from rdb$database;\n"), &lOutput);
  };
  // The steps build on one another and cannot be reordered: each begins with the login as the one
  // before left it. After the two different answers, "primeira" must still work, and only the next
  // step makes "segunda" the password.
  const struct {
    const char* Name;
    QStringList Args;
    QByteArray Input;
    bool Done;
    const char* Says;      // the one line's words
    const char* Connects;  // a password the login connects with afterwards, or null
    const char* Refused;   // one it does not connect with, or null
  } lSteps[] = {
      {"made", {"adduser", lLogin}, lTwice(QStringLiteral("primeira")), true, "created", "primeira", nullptr},
      {"made again",
       {"adduser", lLogin},
       lTwice(QStringLiteral("outra")),
       false,
       "exists already",
       "primeira",
       "outra"},
      {"a password on the command line",
       {"passwd", lLogin, QStringLiteral("segunda")},
       lTwice(QStringLiteral("x")),
       false,
       "no state folder",
       "primeira",
       nullptr},
      {"two different answers", {"passwd", lLogin}, "segunda\nterceira\n", false, "differ", "primeira", "segunda"},
      {"changed", {"passwd", lLogin}, lTwice(QStringLiteral("segunda")), true, "changed", "segunda", "primeira"},
      {"removed", {"deluser", lLogin}, {}, true, "removed", nullptr, "segunda"},
      {"removed again", {"deluser", lLogin}, {}, false, "no login", nullptr, "segunda"},
      {"a password for a login that is not there",
       {"passwd", lLogin},
       lTwice(QStringLiteral("x")),
       false,
       "no login",
       nullptr,
       "x"},
      {"the administrator removed", {"deluser", "SYSDBA"}, {}, false, "administrator", nullptr, nullptr},
  };
  for (const auto& c : lSteps) {
    // Names the step in each failure reported below, as the checks themselves are the same for
    // all.
    SCOPED_TRACE(c.Name);
    QStringList lArgs = c.Args;
    // A step with a verb and a login gets the state folder added. The one with three words is
    // passed as it stands, so "segunda" falls where the folder belongs and is answered with "no
    // state folder".
    if (lArgs.size() == 2) lArgs << ServerStateDir();
    QString lOutput;
    EXPECT_EQ(RunServerScript(lArgs, &lOutput, lSysdba, c.Input) == 0, c.Done) << qPrintable(lOutput);
    // Trimming drops the final line end, so any that remains means a second line. Empty output
    // would pass here but fails the next check, which wants the step's words.
    EXPECT_EQ(lOutput.trimmed().count(QLatin1Char('\n')), 0) << "one line: " << qPrintable(lOutput);
    EXPECT_TRUE(lOutput.contains(QLatin1String(c.Says))) << qPrintable(lOutput);
    // Firebird's plugin for logins uses this prefix for its own objects, so finding it would mean
    // that the engine's raw error came through in place of the script's answer.
    EXPECT_FALSE(lOutput.contains(QLatin1String("PLG$"))) << qPrintable(lOutput);
    // Null means that there is nothing to try. The administrator's step has null in both fields,
    // since lConnects tries only the test's own login.
    if (c.Connects) {
      EXPECT_TRUE(lConnects(QString::fromLatin1(c.Connects)));
    }
    if (c.Refused) {
      EXPECT_FALSE(lConnects(QString::fromLatin1(c.Refused)));
    }
  }
}

// A book in a folder the server's user cannot reach keeps its group and mode: sharing it would only
// lock out those who open it now.
TEST_F(TSharingTest, ShareChangesNothingOfABookTheServerCannotReach) {
  if (geteuid() != 0) GTEST_SKIP() << "the server runs as its caller, who reaches every folder of his";
  const QString lFolder = Root() + QStringLiteral("/fechada");
  const QString lBook = lFolder + QStringLiteral("/LIVRO.gdb");
  ASSERT_TRUE(QDir().mkpath(lFolder));
  ASSERT_TRUE(QFile::copy(DatabaseFile(), lBook));
  ASSERT_TRUE(QFile::setPermissions(lFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  // The book's own mode lets its group read and write, so it is the folder, open to its owner
  // alone, that keeps the server out.
  ASSERT_TRUE(QFile::setPermissions(
      lBook, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup));
  const QFileInfo lAntes(lBook);
  // Group and mode are copied out before the script runs. A new QFileInfo is made afterwards
  // because an existing one may answer from what it read earlier.
  const uint lGroup = lAntes.groupId();
  const QFileDevice::Permissions lMode = lAntes.permissions();
  QString lOutput;
  EXPECT_NE(RunServerScript({QStringLiteral("share"), lBook}, &lOutput), 0) << qPrintable(lOutput);
  EXPECT_TRUE(lOutput.contains(QLatin1String("nothing was changed"))) << qPrintable(lOutput);
  const QFileInfo lDepois(lBook);
  EXPECT_EQ(lDepois.groupId(), lGroup);
  EXPECT_EQ(lDepois.permissions(), lMode);

  // Open the folder to it, and the same command shares the book.
  ASSERT_TRUE(QFile::setPermissions(lFolder, QFile::permissions(lFolder) | QFileDevice::ExeOther));
  // Only the right to pass through was added for others, taking the folder from 0700 to 0701. That
  // is enough to reach a book whose path is known, though not to list the folder.
  EXPECT_EQ(RunServerScript({QStringLiteral("share"), lBook}, &lOutput), 0) << qPrintable(lOutput);
}

}  // namespace
