// SPDX-License-Identifier: GPL-3.0-or-later
// Faults: a program killed in the middle of an operation, the server stopped under a running
// program, and a book that is missing or cannot be written when the program starts.
#include "ServerFixture.h"
#include "ui/main/FMain.h"
#include "platform/Forms.h"
#include "app/Startup.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStatusBar>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <signal.h>

namespace {

class TFaultTest : public TServerFixture {
protected:
  // A recipe of one portion whose lines hold 1, 2, 3... of their ingredients.
  int AddReceita(const QString& aTitle, int aResp, const QList<int>& aLines) {
    TReceitaRow lReceita{.Titulo = aTitle, .Responsavel = aResp, .Rendimento = 1};
    for (int i = 0; i < aLines.size(); ++i) lReceita.Lines.append({aLines.at(i), i + 1});
    return TDatabaseFixture::AddReceita(lReceita);
  }
};

// The other program stops at line 8 of 12, after the recipe row and seven lines went to the
// database; it is killed there, or let go on.
TEST_F(TFaultTest, AProgramKilledInTheMiddleLeavesTheWholeOperationOrNoneOfIt) {
  const struct {
    const char* Name;
    bool Rewrite;
    bool Kill;
  } lCases[] = {
      {"save killed", false, true},
      {"save let go on", false, false},
      {"rewrite killed", true, true},
      {"rewrite let go on", true, false},
  };
  const int lResp = AddResponsavel(QStringLiteral("Responsável"));
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    const QList<int> lOriginal = AddIngredientes(QStringLiteral("Original"), 3);
    const int lStored = AddReceita(QStringLiteral("Torta"), lResp, lOriginal);
    const QList<int> lLines = AddIngredientes(QStringLiteral("Linha"), 12);
    const auto lBefore = Snapshot();

    QStringList lStep = c.Rewrite
                            ? QStringList{QStringLiteral("update"), QString::number(lStored),
                                          QStringLiteral("Torta nova"), QString::number(lResp)}
                            : QStringList{QStringLiteral("save"), QStringLiteral("Bolo novo"), QString::number(lResp)};
    auto lLock = std::make_unique<TRowLock>(QStringLiteral("Ingrediente"), lLines.at(7));
    TUserProcess lOther(UserArgs(lStep + LineArgs(lLines)));
    ASSERT_TRUE(WaitForStatement(lOther.Pid(), QStringLiteral("INSERT INTO RECEITAFINAL %(%1,%").arg(lLines.at(7))))
        << qPrintable(lOther.Output());

    if (c.Kill) {
      lOther.Kill();
      lLock->Release();
      ASSERT_TRUE(WaitForNoAttachment(lOther.Pid()));
      EXPECT_EQ(Snapshot(), lBefore) << "none of the operation";
    } else {
      lLock->Release();
      ASSERT_TRUE(lOther.WaitForExit()) << qPrintable(lOther.Output());
      EXPECT_TRUE(lOther.HasLine(QStringLiteral("RESULT"))) << qPrintable(lOther.Output());
      const int lID =
          c.Rewrite ? lStored : Scalar(QStringLiteral("select ID from Receita where Descricao = 'Bolo novo'")).toInt();
      EXPECT_EQ(TitleOf(lID), c.Rewrite ? QStringLiteral("Torta nova") : QStringLiteral("Bolo novo"));
      EXPECT_EQ(LinesOf(lID), ExpectedLines(lLines)) << "the whole operation";
      if (!c.Rewrite) {
        EXPECT_EQ(LinesOf(lStored), ExpectedLines(lOriginal));
      }
    }
    // Nothing of the killed program is left holding a row: the rows it touched can be written at once.
    TPlainRows lRows;
    lRows.Add(QStringLiteral("1,00"), QString(), QString(), lLines.at(7));
    EXPECT_TRUE(TDBConfig::GetInstance()->UpdateReceita(lRows, QStringLiteral("Torta"), QStringLiteral("1"),
                                                        QString::number(lResp), QString(), QString(), QString(),
                                                        lStored));
    Exec(QStringLiteral("delete from ReceitaFinal"));
    Exec(QStringLiteral("delete from Receita"));
  }
  EXPECT_TRUE(Messages.isEmpty());
}

// A server of this test's own, stopped while another program works on it: between two operations,
// or while one of them waits half-way.
TEST_F(TFaultTest, TheServerStoppedUnderARunningProgramLosesNothingAndTheProgramGoesOn) {
  const struct {
    const char* Name;
    bool DuringTheOperation;
  } lCases[] = {{"between operations", false}, {"during an operation", true}};
  // Two servers must not hold one file: this test's book is a copy the tests' server never opened.
  TDBConfig::DestroyInstance();
  Connection.Close();
  const QString lPristine = Root() + QStringLiteral("/pristine.gdb");
  ASSERT_TRUE(QFile::copy(DatabaseFile(), lPristine));
  const QString lOwn = Root() + QStringLiteral("/own");
  const QString lBook = lOwn + QStringLiteral("/Data/RECEITA.gdb");
  ASSERT_TRUE(QDir().mkpath(lOwn + QStringLiteral("/Bin")));
  ASSERT_TRUE(QDir().mkpath(lOwn + QStringLiteral("/Data")));
  for (const QString& lFolder : {lOwn, lOwn + QStringLiteral("/Data")}) ShareWithServer(lFolder);
  const QString lState = Root() + QStringLiteral("/server");
  // However the test ends, its server does not outlive it.
  const std::unique_ptr<const QString, void (*)(const QString*)> lStopAtEnd(&lState, [](const QString* aState) {
    RunServerScript({QStringLiteral("stop"), *aState});
  });

  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(lBook);
    ASSERT_TRUE(QFile::copy(lPristine, lBook));
    ShareWithServer(lBook);
    QString lOutput;
    ASSERT_EQ(RunServerScript({QStringLiteral("start"), lState}, &lOutput), 0) << qPrintable(lOutput);
    const QString lPassword = ServerPassword(lState);

    // This process's client library talks to the tests' server by default; this one is reached by
    // its address.
    QFile lConf(lState + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(lConf.open(QIODevice::ReadOnly));
    const QString lPort = QString::fromUtf8(lConf.readAll())
                              .section(QStringLiteral("RemoteServicePort = "), -1)
                              .section(QLatin1Char('\n'), 0, 0);
    auto lOpen = [&](TSQLConnection& aConnection) {
      aConnection.Params() = QStringList{QStringLiteral("Database=127.0.0.1/%1:%2").arg(lPort, lBook),
                                         QStringLiteral("User_Name=SYSDBA"), QStringLiteral("Password=") + lPassword};
      aConnection.Open();
    };
    auto lCount = [&](TSQLConnection& aConnection, const QString& aSQL) {
      return aConnection.Query(aSQL).Rows.at(0).at(0).toInt();
    };
    TSQLConnection lSetUp;
    lOpen(lSetUp);
    const int lResp = lCount(lSetUp, QStringLiteral("insert into Responsavel (Nome) values ('R') returning ID"));
    QList<int> lLines;
    for (int i = 0; i < 6; ++i)
      lLines << lCount(lSetUp, QStringLiteral("insert into Ingrediente (Nome) values ('I%1') returning ID").arg(i));
    lSetUp.Close();

    QStringList lSteps = {QStringLiteral("save"), QStringLiteral("Bolo 1"), QString::number(lResp)};
    lSteps += LineArgs(lLines.mid(0, 2));
    if (!c.DuringTheOperation) lSteps += QStringList{QStringLiteral("--"), QStringLiteral("pause")};
    lSteps +=
        QStringList{QStringLiteral("--"), QStringLiteral("save"), QStringLiteral("Bolo 2"), QString::number(lResp)};
    lSteps += LineArgs(lLines);
    lSteps += QStringList{QStringLiteral("--"), QStringLiteral("load")};

    // During the operation, its fifth line waits on an ingredient whose deletion is held open.
    TSQLConnection lLockHolder;
    lOpen(lLockHolder);
    lLockHolder.StartTransaction();
    if (c.DuringTheOperation)
      lLockHolder.ExecuteDirect(QStringLiteral("delete from Ingrediente where ID = %1").arg(lLines.at(4)));

    QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
    lEnvironment.insert(QStringLiteral("FIREBIRD"), lState + QStringLiteral("/client"));
    lEnvironment.insert(QStringLiteral("ISC_PASSWORD"), lPassword);
    TUserProcess lOther(QStringList{lOwn + QStringLiteral("/Bin/Mexolar")} + lSteps, lEnvironment);
    if (c.DuringTheOperation) {
      QDeadlineTimer lDeadline(30000);
      bool lWaiting = false;
      TSQLConnection lWatch;
      lOpen(lWatch);
      while (!lWaiting && !lDeadline.hasExpired()) {
        lWaiting = lCount(lWatch, QStringLiteral("select count(*) from MON$STATEMENTS s join MON$ATTACHMENTS a on "
                                                 "a.MON$ATTACHMENT_ID = s.MON$ATTACHMENT_ID where a.MON$REMOTE_PID = "
                                                 "%1 and s.MON$STATE = 1 and upper(s.MON$SQL_TEXT) like "
                                                 "'INSERT INTO RECEITAFINAL %(%2,%'")
                                      .arg(lOther.Pid())
                                      .arg(lLines.at(4))) > 0;
        if (!lWaiting) QThread::msleep(20);
      }
      lWatch.Close();
      ASSERT_TRUE(lWaiting) << qPrintable(lOther.Output());
    } else {
      ASSERT_TRUE(lOther.WaitForLine(QStringLiteral("PAUSED"))) << qPrintable(lOther.Output());
    }

    ASSERT_EQ(RunServerScript({QStringLiteral("stop"), lState}, &lOutput), 0) << qPrintable(lOutput);
    if (!c.DuringTheOperation) lOther.Send(QStringLiteral("go"));
    ASSERT_TRUE(lOther.WaitForExit()) << qPrintable(lOther.Output());

    // The first save went through; the second and the load after it reported the library's
    // message, and the program went on to its end.
    EXPECT_EQ(lOther.Lines().filter(QStringLiteral("RESULT save")), QStringList{QStringLiteral("RESULT save true")})
        << qPrintable(lOther.Output());
    EXPECT_FALSE(lOther.HasLine(QStringLiteral("LOADED"))) << qPrintable(lOther.Output());
    EXPECT_TRUE(lOther.HasLine(QStringLiteral("END"))) << qPrintable(lOther.Output());
    const QStringList lBoxes = lOther.Boxes();
    EXPECT_EQ(lBoxes.size(), 2) << qPrintable(lOther.Output());
    for (const QString& lBox : lBoxes)
      // The program tries the server again at its next step: a server on its way down refuses the
      // login.
      EXPECT_TRUE(lBox.contains(QLatin1String("connection")) || lBox.contains(QLatin1String("network request")) ||
                  lBox.contains(QLatin1String("during login")))
          << qPrintable(lBox);

    // A program started while the server is down reports the library's message and goes on.
    TUserProcess lLate(QStringList{lOwn + QStringLiteral("/Bin/Mexolar"), QStringLiteral("load")}, lEnvironment);
    ASSERT_TRUE(lLate.WaitForExit()) << qPrintable(lLate.Output());
    EXPECT_FALSE(lLate.HasLine(QStringLiteral("CONNECTED")));
    ASSERT_FALSE(lLate.Boxes().isEmpty()) << qPrintable(lLate.Output());
    EXPECT_TRUE(lLate.Boxes().first().startsWith(QStringLiteral("O servidor do livro de receitas não responde.")))
        << qPrintable(lLate.Output());
    EXPECT_TRUE(
        lLate.Boxes().first().contains(QStringLiteral("Unable to complete network request to host \"localhost\".")))
        << qPrintable(lLate.Output());
    EXPECT_TRUE(lLate.HasLine(QStringLiteral("END")));

    // The stopped server holds the file no more: the tests' own server reads what it left.
    TSQLConnection lCheck;
    lCheck.Params() = QStringList{QStringLiteral("Database=") + lBook, QStringLiteral("User_Name=SYSDBA"),
                                  QStringLiteral("Password=") + ServerPassword(ServerStateDir())};
    lCheck.Open();
    const auto lRecipes = lCheck
                              .Query(QStringLiteral("select Descricao, (select count(*) from ReceitaFinal f "
                                                    "where f.RECEITA_ID = r.ID) from Receita r"))
                              .Rows;
    ASSERT_EQ(lRecipes.size(), 1);
    EXPECT_EQ(lRecipes.at(0).at(0).toString(), QStringLiteral("Bolo 1"));
    EXPECT_EQ(lRecipes.at(0).at(1).toInt(), 2);
    EXPECT_EQ(lCount(lCheck, QStringLiteral("select count(*) from Ingrediente")), 6) << "the held deletion is undone";
    EXPECT_EQ(lCount(lCheck, QStringLiteral("select count(*) from ReceitaFinal")), 2);
    lCheck.Close();
  }
}

// The program started on a book that is missing, cannot be written or read, or with a password the
// server refuses: the start-up error report says what is wrong, the main window still comes up
// (its first load reports its own error), later operations report that there is no connection,
// and the program ends normally when its window is closed.
TEST_F(TFaultTest, ABookThatCannotBeOpenedAtStartIsReportedAndTheWindowStillShows) {
  const QFile::Permissions kReadWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
  const struct {
    const char* Name;
    QFile::Permissions Permissions;  // none: the file is removed
    const char* Password;            // null: the server's own
    const char* Reason;
    bool NamesTheFile;
    const char* Says;  // the Portuguese sentence the report starts with
  } lCases[] = {
      {"missing", {}, nullptr, "No such file or directory", true, "O livro de receitas não foi encontrado."},
      {"read-only", QFile::ReadOwner | QFile::ReadGroup, nullptr, "no permission for read-write access to database",
       true, "Você não tem permissão para ler e gravar o livro de receitas."},
      {"unreadable", QFile::WriteOwner, nullptr, "Permission denied", true,
       "Você não tem permissão para ler e gravar o livro de receitas."},
      {"no password", kReadWrite, "", "Your user name and password are not defined", false,
       "O servidor recusou o usuário ou a senha."},
      {"wrong password", kReadWrite, "senha errada", "Your user name and password are not defined", false,
       "O servidor recusou o usuário ou a senha."},
  };
  TDBConfig::DestroyInstance();
  Connection.Close();
  const QString lCopy = Root() + QStringLiteral("/RECEITA.gdb.orig");
  ASSERT_TRUE(QFile::copy(DatabaseFile(), lCopy));
  const QByteArray lPassword = qgetenv("ISC_PASSWORD");
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(DatabaseFile());
    if (c.Permissions) {
      ASSERT_TRUE(QFile::copy(lCopy, DatabaseFile()));
      ShareWithServer(DatabaseFile());
      ASSERT_TRUE(QFile::setPermissions(DatabaseFile(), c.Permissions));
    }
    qputenv("ISC_PASSWORD", c.Password ? QByteArray(c.Password) : lPassword);
    Messages.clear();

    bool lShown = false;
    int lNodes = -1;
    QString lStatus;
    QList<TMessageBoxRequest> lAtStart;
    QTimer lDeadline;
    lDeadline.setSingleShot(true);
    QObject::connect(&lDeadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    lDeadline.start(20000);
    QTimer::singleShot(0, [&] {
      lShown = frmMain && frmMain->isVisible();
      lAtStart = Messages;
      if (auto* lTree = frmMain ? frmMain->findChild<QTreeWidget*>(QStringLiteral("trvReceita")) : nullptr)
        lNodes = lTree->topLevelItemCount();
      if (frmMain) lStatus = frmMain->statusBar()->currentMessage();
      TApplication::Instance()->Guard(
          [] { TDBConfig::GetInstance()->SaveIngrediente(QStringLiteral("Sal"), QString(), 0); });
      frmMain->close();
    });
    EXPECT_EQ(RunReportingApplicationError([] { return RunMexolar(*TApplication::Instance()); }), 0);
    WaitForEndCopy();

    EXPECT_TRUE(lShown);
    EXPECT_EQ(lNodes, 0);
    // One box: the cause in Portuguese first, the engine's own text after it; the window's status
    // bar then says that no book is open, and the first load shows no box of its own.
    ASSERT_EQ(lAtStart.size(), 1);
    EXPECT_EQ(lAtStart.at(0).Type, TMsgDlgType::mtError);
    EXPECT_EQ(lAtStart.at(0).Caption, ApplicationTitle());
    EXPECT_TRUE(lAtStart.at(0).Text.startsWith(QString::fromUtf8(c.Says))) << qPrintable(lAtStart.at(0).Text);
    if (c.NamesTheFile) {
      EXPECT_TRUE(lAtStart.at(0).Text.contains(DatabaseFile())) << qPrintable(lAtStart.at(0).Text);
    }
    EXPECT_TRUE(lAtStart.at(0).Text.contains(QLatin1String(c.Reason))) << qPrintable(lAtStart.at(0).Text);
    EXPECT_GT(lAtStart.at(0).Text.indexOf(QLatin1String(c.Reason)),
              lAtStart.at(0).Text.indexOf(QString::fromUtf8(c.Says)));
    EXPECT_EQ(lStatus, TfrmMain::NenhumLivroText());
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages.at(1).Text, QStringLiteral("A conexão com o banco de dados não está aberta."));
  }
  qputenv("ISC_PASSWORD", lPassword);
}

// A program held inside a database call (its save waits on a row whose lock this test holds): the
// first signal's orderly end cannot come, the second ends it at once with the shell's status, and
// the engine rolls back what it had written.
TEST_F(TFaultTest, ASecondSignalEndsAProgramHeldInsideADatabaseCallAtOnce) {
  const int lResp = AddResponsavel(QStringLiteral("Ana"));
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  for (const int lSignal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(lSignal);
    TRowLock lLock(QStringLiteral("Responsavel"), lResp);
    TUserProcess lUser(UserArgs(
        QStringList{QStringLiteral("save"), QStringLiteral("Bolo preso"), QString::number(lResp)} + LineArgs({lOvo})));
    ASSERT_TRUE(WaitForStatement(lUser.Pid(), QStringLiteral("INSERT INTO RECEITA %"))) << qPrintable(lUser.Output());
    kill(static_cast<pid_t>(lUser.Pid()), lSignal);
    ASSERT_TRUE(WaitForStatement(lUser.Pid(), QStringLiteral("INSERT INTO RECEITA %")))
        << "the first signal leaves the call to the engine";
    kill(static_cast<pid_t>(lUser.Pid()), lSignal);
    EXPECT_FALSE(lUser.WaitForExit(20000)) << qPrintable(lUser.Output());
    EXPECT_EQ(lUser.ExitCode(), 128 + lSignal) << qPrintable(lUser.Output());
    EXPECT_FALSE(lUser.HasLine(QStringLiteral("RESULT"))) << qPrintable(lUser.Output());
    lLock.Release();
    ASSERT_TRUE(WaitForNoAttachment(lUser.Pid()));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita")).toInt(), 0);
  }
}

}  // namespace
