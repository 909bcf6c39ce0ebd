// Embedded access for a user who is not root: the default lock folder /tmp/firebird is created
// 0770 by the first process (often root's or the server's), so the connection must fall back to a
// private lock folder of the user's. Run as root, the test runs itself again as "nobody".
#include "SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(LockFolder, ChildOpensTheBookEmbedded) {
  const QString lDatabase = qEnvironmentVariable("MEXOLAR_LOCK_CHILD_DB");
  if (lDatabase.isEmpty()) GTEST_SKIP() << "runs only as the child of OpensEmbeddedAsAnotherUser";
  TSQLConnection lConnection;
  lConnection.Params() << QStringLiteral("Database=") + lDatabase << QStringLiteral("User_Name=SYSDBA");
  lConnection.Open();
  EXPECT_EQ(lConnection.Query(QStringLiteral("select count(*) from Receita")).Rows.at(0).at(0).toInt(), 0);
  EXPECT_FALSE(qEnvironmentVariable("FIREBIRD_LOCK").isEmpty());
}

TEST(LockFolder, OpensEmbeddedAsAnotherUser) {
  const QString lSetpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
  if (geteuid() != 0 || lSetpriv.isEmpty()) GTEST_SKIP() << "needs root and setpriv";
  const QString lSelf = QCoreApplication::applicationFilePath();
  const QStringList lAsNobody = {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                 QStringLiteral("--clear-groups")};
  if (QProcess::execute(lSetpriv, lAsNobody + QStringList{QStringLiteral("test"), QStringLiteral("-x"), lSelf}) != 0)
    GTEST_SKIP() << "the test binary is not reachable for nobody";

  // The situation a second user meets: the shared lock folder exists and is not theirs.
  QDir().mkpath(QStringLiteral("/tmp/firebird"));
  QFile::setPermissions(QStringLiteral("/tmp/firebird"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::WriteGroup | QFile::ExeGroup);

  QTemporaryDir lDir;
  const QString lDatabase = lDir.path() + QStringLiteral("/RECEITA.gdb");
  ASSERT_TRUE(QFile::copy(QStringLiteral(MEXOLAR_TEMPLATE_DB_PATH), lDatabase));
  QFile::setPermissions(lDir.path(), QFile::Permissions(0x7777));
  QFile::setPermissions(lDatabase, QFile::Permissions(0x6666));

  QProcess lChild;
  QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
  lEnv.remove(QStringLiteral("FIREBIRD_LOCK"));
  lEnv.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  lEnv.insert(QStringLiteral("HOME"), lDir.path());
  lEnv.insert(QStringLiteral("MEXOLAR_LOCK_CHILD_DB"), lDatabase);
  lChild.setProcessEnvironment(lEnv);
  lChild.setWorkingDirectory(lDir.path());
  lChild.start(lSetpriv, lAsNobody + QStringList{lSelf, QStringLiteral("--gtest_filter=LockFolder.ChildOpensTheBookEmbedded")});
  ASSERT_TRUE(lChild.waitForFinished(60000));
  EXPECT_EQ(lChild.exitCode(), 0) << lChild.readAllStandardOutput().toStdString()
                                  << lChild.readAllStandardError().toStdString();
}

}  // namespace
