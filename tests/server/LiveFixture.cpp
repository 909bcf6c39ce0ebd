// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveFixture.h"

#include "CatalogueText.h"
#include "catalogue/uReceita.h"
#include "data/CargaReceitas.h"
#include "data/uDBConfiguration.h"
#include "ui/main/FMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <unistd.h>

namespace {

// Puts two cooks on one served book. Their logins are made once per test process; then each test
// opens one connection as Bia and one as Ana, whose connection also becomes the program's through
// TDBConfig. That singleton and the ISC_ variables are shared by the whole process, so the order
// of the steps matters both in setting up and in tearing down.
bool gLogins = false;

}  // namespace

// The process number keeps the logins of two test programs on the same server apart.
QString TLiveFixture::Ana() { return QStringLiteral("ANA%1").arg(getpid()); }
QString TLiveFixture::Bia() { return QStringLiteral("BIA%1").arg(getpid()); }
QString TLiveFixture::Senha() { return QStringLiteral("Sal grosso %1").arg(getpid()); }

void TLiveFixture::SetUpTestSuite() {
  if (gLogins) return;
  for (const QString& lLogin : {Ana(), Bia()}) {
    QString lOutput;
    const QByteArray lInput = (Senha() + QLatin1Char('\n') + Senha() + QLatin1Char('\n')).toUtf8();
    ASSERT_EQ(RunServerScript({QStringLiteral("adduser"), lLogin, ServerStateDir()}, &lOutput,
                              {{QStringLiteral("ISC_PASSWORD"), ServerPassword(ServerStateDir())}}, lInput),
              0)
        << qPrintable(lOutput);
  }
  // Set only after both logins exist: a failed ASSERT returns earlier, and the next suite tries
  // again.
  gLogins = true;
}

void TLiveFixture::SetUp() {
  TServerFixture::SetUp();
  if (HasFatalFailure()) return;
  OpenAs(BiaConnection, Bia());
  // ConfigureSQLConn is given no login, so Ana's must be in the environment before it.
  qputenv("ISC_USER", Ana().toUtf8());
  qputenv("ISC_PASSWORD", Senha().toUtf8());
  TDBConfig::GetInstance()->ConfigureSQLConn(&AnaConnection);
  TDBConfig::GetInstance()->SetSQLConn(&AnaConnection);
}

void TLiveFixture::TearDown() {
  delete oForm;
  oForm = nullptr;
  // The program goes back to the fixture's connection before Ana's closes.
  TDBConfig::GetInstance()->SetSQLConn(&Connection);
  AnaConnection.Close();
  BiaConnection.Close();
  TServerFixture::TearDown();
}

void TLiveFixture::OpenAs(TSQLConnection& aConnection, const QString& aLogin) const {
  aConnection.Params() = QStringList{QStringLiteral("Database=") + DatabaseFile(),
                                     QStringLiteral("User_Name=") + aLogin, QStringLiteral("Password=") + Senha()};
  aConnection.Open();
}

void TLiveFixture::ShowWindow() {
  oForm = new TfrmMain();
  oForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(oForm));
}

bool TLiveFixture::WaitUntil(const std::function<bool()>& aDone, int aTimeoutMs) {
  QDeadlineTimer lDeadline(aTimeoutMs);
  for (;;) {
    // Tested before the deadline, so even a timeout of 0 checks once.
    if (aDone()) return true;
    if (lDeadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

QString TLiveFixture::WholeLoad() {
  TCargaReceitas lCarga(Connection);
  TReceitaMain lLivro;
  lCarga.CarregaTudo(lLivro);
  return CatalogueText(lLivro);
}
