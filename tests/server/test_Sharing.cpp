// SPDX-License-Identifier: GPL-3.0-or-later
// Sharing the book: the server keeps no password of whoever started it, opens no database outside
// the books' folder, and the logins made for sharing read and write the recipes but can neither
// drop the book, create another nor manage logins.
#include "ServerFixture.h"
#include "data/uDBConfiguration.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace {

class TSharingTest : public TServerFixture {
protected:
  // Runs isql on this fixture's book as aUser, with the password in the environment as the
  // program's users give it; true when every statement of aSQL went through.
  bool IsqlAs(const QString& aUser, const QString& aPassword, const QString& aSQL, QString* aOutput) {
    QProcess lIsql;
    QProcessEnvironment lEnvironment = QProcessEnvironment::systemEnvironment();
    lEnvironment.insert(QStringLiteral("ISC_USER"), aUser);
    lEnvironment.insert(QStringLiteral("ISC_PASSWORD"), aPassword);
    lIsql.setProcessEnvironment(lEnvironment);
    lIsql.setProcessChannelMode(QProcess::MergedChannels);
    lIsql.start(QStringLiteral(MEXOLAR_ISQL), {QStringLiteral("-q"), QStringLiteral("-bail"), DatabaseFile()});
    lIsql.write(aSQL.toUtf8());
    lIsql.closeWriteChannel();
    EXPECT_TRUE(lIsql.waitForFinished(30000));
    *aOutput = QString::fromUtf8(lIsql.readAll());
    return lIsql.exitStatus() == QProcess::NormalExit && lIsql.exitCode() == 0 &&
           !aOutput->contains(QLatin1String("Statement failed"));
  }
};

TEST_F(TSharingTest, TheServerKeepsNoPasswordFromTheEnvironmentItWasStartedIn) {
  const QString lState = Root() + QStringLiteral("/server");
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
  QFile lEnviron(QStringLiteral("/proc/%1/environ").arg(QString::fromLatin1(lPid.readAll().trimmed())));
  ASSERT_TRUE(lEnviron.open(QIODevice::ReadOnly)) << qPrintable(lEnviron.fileName());
  const QByteArray lEnvironment = lEnviron.readAll();
  ASSERT_FALSE(lEnvironment.isEmpty());
  EXPECT_FALSE(lEnvironment.contains(lPassword.toUtf8())) << lEnvironment.constData();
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
  for (const auto& c : lCases) {
    QString lOutput;
    const int lExit = RunServerScript({QStringLiteral("adduser"), lLogin, ServerStateDir()}, &lOutput,
                                      {{QStringLiteral("ISC_PASSWORD"), ServerPassword(ServerStateDir())}}, c.Input);
    EXPECT_EQ(lExit == 0, c.Made) << c.Name << ": " << qPrintable(lOutput);
  }
  QString lOutput;
  EXPECT_NE(RunServerScript({QStringLiteral("adduser"), QStringLiteral("OUTRA"), lPassword}, &lOutput), 0)
      << "a password in place of the state folder is refused";
  EXPECT_FALSE(QFile::exists(lPassword));

  TSQLConnection lUser;
  qputenv("ISC_USER", lLogin.toUtf8());
  qputenv("ISC_PASSWORD", lPassword.toUtf8());
  TDBConfig::GetInstance()->ConfigureSQLConn(&lUser);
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

  const QString lOther = Root() + QStringLiteral("/Data/OUTRO.gdb");
  EXPECT_FALSE(IsqlAs(lLogin, lPassword, QStringLiteral("drop database;\n"), &lOutput)) << qPrintable(lOutput);
  EXPECT_FALSE(IsqlAs(lLogin, lPassword, QStringLiteral("create database '%1';\n").arg(lOther), &lOutput))
      << qPrintable(lOutput);
  EXPECT_FALSE(QFile::exists(lOther));
  // Nor may the administrator put a database outside the books' folder.
  const QString lOutside = QStringLiteral("/tmp/mexolar-fora-%1.gdb").arg(getpid());
  EXPECT_FALSE(IsqlAs(QStringLiteral("SYSDBA"), ServerPassword(ServerStateDir()),
                      QStringLiteral("create database '%1';\n").arg(lOutside), &lOutput));
  EXPECT_TRUE(lOutput.contains(QLatin1String("not allowed by server configuration"))) << qPrintable(lOutput);
  EXPECT_FALSE(QFile::exists(lOutside));

  TDBConfig::GetInstance()->SetSQLConn(&Connection);
  EXPECT_EQ(Scalar(QStringLiteral("select count(*) from Receita r join ReceitaFinal f on f.RECEITA_ID = r.ID "
                                  "where r.Descricao = 'Omelete'"))
                .toInt(),
            1)
      << "the book is whole, with the recipe the login saved";
  Exec(QStringLiteral("drop user %1 using plugin Srp").arg(lLogin));
}

}  // namespace
