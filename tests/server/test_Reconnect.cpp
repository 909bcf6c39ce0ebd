// SPDX-License-Identifier: GPL-3.0-or-later
// The server stopped and started again under a running program with an open editor: the program
// says once that the book is out of reach, keeps what its windows hold, comes back by itself, and
// the editor saves what was typed meanwhile.
#include "ServerFixture.h"

#include "Controls.h"
#include "LiveFixture.h"
#include "ModalDriver.h"
#include "catalogue/uReceita.h"
#include "data/uDBConfiguration.h"
#include "ui/main/FMain.h"
#include "ui/recipe/FReceita.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

namespace {

// The server that is stopped and started is one the test starts itself, in its own state folder
// and on a copy of the book. The fixture only provides that book and the helpers.
class TReconnectTest : public TServerFixture {};

TEST_F(TReconnectTest, TheServerStoppedAndStartedUnderARunningProgramAndAnOpenEditor) {
  const int lResp = AddResponsavel(QStringLiteral("Ana"));
  const int lOvo = AddIngrediente(QStringLiteral("Ovo"), QStringLiteral("un"));
  TReceitaRow lRow{.Titulo = QStringLiteral("Bolo"), .Categoria = QStringLiteral("Doces"), .Responsavel = lResp};
  lRow.Lines = {{lOvo, 2.0}};
  const int lID = AddReceita(lRow);
  // Closed before the file is copied, since a copy of a Firebird book that is open may catch it
  // between two writes.
  Connection.Close();
  const QString lOwn = Root() + QStringLiteral("/own");
  const QString lBook = lOwn + QStringLiteral("/Data/RECEITA.gdb");
  ASSERT_TRUE(QDir().mkpath(lOwn + QStringLiteral("/Data")));
  // The server may run as another user, so the folders on the way to the book need opening to it
  // as well as the book itself.
  for (const QString& lFolder : {lOwn, lOwn + QStringLiteral("/Data")}) ShareWithServer(lFolder);
  ASSERT_TRUE(QFile::copy(DatabaseFile(), lBook));
  ShareWithServer(lBook);
  const QString lState = Root() + QStringLiteral("/server");
  // Used for its deleter alone: it stops the server when the test ends, also when a fatal check
  // leaves early. It frees nothing, and lState is declared before it so that it still exists then.
  const std::unique_ptr<const QString, void (*)(const QString*)> lStopAtEnd(&lState, [](const QString* aState) {
    RunServerScript({QStringLiteral("stop"), *aState});
  });
  QString lOutput;
  ASSERT_EQ(RunServerScript({QStringLiteral("start"), lState}, &lOutput), 0) << qPrintable(lOutput);
  const QString lLogin = QStringLiteral("COZINHEIRA%1").arg(getpid());
  const QString lSenha = QStringLiteral("Fermento");
  // This server keeps its own logins, so the login is made in its state folder, with the
  // administrator's password of that same folder.
  ASSERT_EQ(RunServerScript({QStringLiteral("adduser"), lLogin, lState}, &lOutput,
                            {{QStringLiteral("ISC_PASSWORD"), ServerPassword(lState)}},
                            (lSenha + QLatin1Char('\n') + lSenha + QLatin1Char('\n')).toUtf8()),
            0)
      << qPrintable(lOutput);
  QFile lConf(lState + QStringLiteral("/firebird.conf"));
  ASSERT_TRUE(lConf.open(QIODevice::ReadOnly));
  // Takes what follows the last "RemoteServicePort = " and cuts it at the end of the line, so a
  // line ending in "= 3055" gives "3055".
  const QString lPort = QString::fromUtf8(lConf.readAll())
                            .section(QStringLiteral("RemoteServicePort = "), -1)
                            .section(QLatin1Char('\n'), 0, 0);

  // Ana's program on that server.
  TSQLConnection lAna;
  lAna.Params() = QStringList{QStringLiteral("Database=127.0.0.1/%1:%2").arg(lPort, lBook),
                              QStringLiteral("User_Name=") + lLogin, QStringLiteral("Password=") + lSenha};
  lAna.Open();
  // Bound before the window is made, because the window reads its recipes through this object.
  TDBConfig::GetInstance()->SetSQLConn(&lAna);
  auto* lForm = new TfrmMain();
  // Declared after lAna, so it is destroyed first and the window never outlives its connection.
  const std::unique_ptr<TfrmMain> lOwnForm(lForm);
  lForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lForm));
  QTreeWidget* lTree = Control<QTreeWidget>(lForm, "trvReceita");
  ASSERT_EQ(lTree->topLevelItemCount(), 1);
  QStatusBar* lStatus = lForm->statusBar();

  // Holds the status bar's text twice: once when the server is lost and once when it is back.
  QStringList lSaid;
  TModalDriver lDriver(60000);
  // Runs inside the editor's own event loop, with the main window alive behind it. The title is
  // typed before the server stops, so it is unsaved text that has to last through the whole
  // outage.
  lDriver.On(QStringLiteral("frmReceita"), [&](QWidget* aForm) {
    TypeInto(aForm, QStringLiteral("edtTitulo"), QStringLiteral("Bolo da volta"));
    QString lOut;
    // The checks in this handler are non-fatal on purpose: leaving early would skip the click that
    // closes the editor, and the call that opened it would keep waiting.
    EXPECT_EQ(RunServerScript({QStringLiteral("stop"), lState}, &lOut), 0) << qPrintable(lOut);
    EXPECT_TRUE(TLiveFixture::WaitUntil([&] { return lForm->ForaDeAlcance(); }, 10000));
    lSaid << lStatus->currentMessage();
    // The windows keep what they hold.
    EXPECT_EQ(lTree->topLevelItemCount(), 1);
    EXPECT_EQ(lForm->Receita().ListReceitas().Count(), 1);
    // The condition is never true, so this simply lets events run for a while. The window gets
    // time to ask the server again, and the message must not change meanwhile.
    TLiveFixture::WaitUntil([] { return false; }, 2500);
    EXPECT_EQ(lStatus->currentMessage(), lSaid.first()) << "said once, and still said";
    EXPECT_EQ(RunServerScript({QStringLiteral("start"), lState}, &lOut), 0) << qPrintable(lOut);
    EXPECT_TRUE(TLiveFixture::WaitUntil([&] { return !lForm->ForaDeAlcance(); }, 10000));
    lSaid << lStatus->currentMessage();
    // Saved only once the server is back. The editor was opened over the old connection, so the
    // save must go through the renewed one.
    ClickButton(aForm, QStringLiteral("btnSalvarFechar"));
  });
  {
    TfrmReceita lEditor;
    lEditor.Alterar(lForm->Receita().ListReceitas().Items(0));
  }
  EXPECT_TRUE(lDriver.AllDone());
  EXPECT_EQ(lDriver.Failures(), QStringList());
  // Fatal, because the next lines index both texts.
  ASSERT_EQ(lSaid.size(), 2);
  EXPECT_TRUE(lSaid.at(0).contains(QStringLiteral("fora de alcance"))) << qPrintable(lSaid.at(0));
  EXPECT_TRUE(lSaid.at(1).contains(QStringLiteral("de novo ao alcance"))) << qPrintable(lSaid.at(1));
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.value(0).Text);
  // Asked through lAna itself, the connection that was cut, which shows that it was opened again
  // and not replaced.
  EXPECT_EQ(lAna.Query(QStringLiteral("select Descricao from Receita where ID = %1").arg(lID)).Rows.value(0).value(0),
            QStringLiteral("Bolo da volta"));
  // The window follows the book again.
  lForm->Reload();
  EXPECT_EQ(lForm->Receita().ListReceitas().Items(0)->Titulo(), QStringLiteral("Bolo da volta"));

  // Away again, and back just before a command: the command itself connects again, before the
  // window's own asking comes round (nothing runs the event loop between the start and it).
  ASSERT_EQ(RunServerScript({QStringLiteral("stop"), lState}, &lOutput), 0) << qPrintable(lOutput);
  // The loss has to be noticed before the server returns. Otherwise the window would have nothing
  // to recover from and the command would prove nothing.
  ASSERT_TRUE(TLiveFixture::WaitUntil([&] { return lForm->ForaDeAlcance(); }, 10000));
  ASSERT_EQ(RunServerScript({QStringLiteral("start"), lState}, &lOutput), 0) << qPrintable(lOutput);
  // A second connection changes the title behind the window's back, so that the reload has
  // something new to show.
  TSQLConnection lOutra;
  lOutra.Params() = lAna.Params();
  lOutra.Open();
  lOutra.ExecuteDirect(QStringLiteral("update Receita set Descricao = 'Bolo de outra' where ID = %1").arg(lID));
  lOutra.Close();
  // The action runs to its end inside trigger(), so the next line already sees the state the
  // command left.
  Control<QAction>(lForm, "actRecarregar")->trigger();
  EXPECT_FALSE(lForm->ForaDeAlcance());
  EXPECT_EQ(lForm->Receita().ListReceitas().Items(0)->Titulo(), QStringLiteral("Bolo de outra"));
  // The top level of the tree holds the category and its child is the recipe.
  EXPECT_EQ(lTree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Bolo de outra"));
  EXPECT_TRUE(Messages.isEmpty()) << qPrintable(Messages.value(0).Text);
  lOwnForm.get()->close();
  // lAna is a local, so the configuration object lets go of it before it is closed and destroyed.
  TDBConfig::GetInstance()->SetSQLConn(nullptr);
  lAna.Close();
}

}  // namespace
