// SPDX-License-Identifier: GPL-3.0-or-later
// Embedded access for a user who is not root: the default lock folder /tmp/firebird is created
// 0770 by the first process (often root's or the server's), so the connection must fall back to a
// private lock folder of the user's, and one that no other user could have prepared for it. Run as
// root, the tests run themselves again as "nobody".
#include "platform/db/LockFolder.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kEveryone = QFile::Permissions(0x7777);

// The uid of "nobody", the other user of these tests; -1 when it is missing or we are not root.
int OtherUser() {
  const passwd* lNobody = getpwnam("nobody");
  return (geteuid() == 0 && lNobody) ? static_cast<int>(lNobody->pw_uid) : -1;
}

bool IsPrivateFolder(const QString& aPath) {
  const QFileInfo lInfo(aPath);
  return lInfo.isDir() && !lInfo.isSymLink() && lInfo.ownerId() == geteuid() &&
         !(lInfo.permissions() & (QFile::WriteGroup | QFile::WriteOther));
}

TEST(LockFolder, ChildOpensTheBookEmbedded) {
  const QString lDatabase = qEnvironmentVariable("MEXOLAR_LOCK_CHILD_DB");
  if (lDatabase.isEmpty()) GTEST_SKIP() << "runs only as the child of the tests that run as another user";
  // Our test main gives every test a private runtime folder; this user's session has none.
  qunsetenv("XDG_RUNTIME_DIR");
  TSQLConnection lConnection;
  lConnection.Params() << QStringLiteral("Database=") + lDatabase << QStringLiteral("User_Name=SYSDBA");
  lConnection.Open();
  EXPECT_EQ(lConnection.Query(QStringLiteral("select count(*) from Receita")).Rows.at(0).at(0).toInt(), 0);
  EXPECT_FALSE(qEnvironmentVariable("FIREBIRD_LOCK").isEmpty());
}

// A copy of the book in a folder open to "nobody", and the child that opens it as that user with
// neither FIREBIRD_LOCK nor XDG_RUNTIME_DIR, beside a shared lock folder that is not theirs.
class LockFolderAsNobody : public ::testing::Test {
protected:
  void SetUp() override {
    oSetpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (OtherUser() < 0 || oSetpriv.isEmpty()) GTEST_SKIP() << "needs root, the user nobody and setpriv";
    if (QProcess::execute(oSetpriv, AsNobody() + QStringList{QStringLiteral("test"), QStringLiteral("-x"),
                                                             QCoreApplication::applicationFilePath()}) != 0)
      GTEST_SKIP() << "the test binary is not reachable for nobody";
    // The situation a second user meets: the shared lock folder exists and is not theirs.
    QDir().mkpath(QStringLiteral("/tmp/firebird"));
    QFile::setPermissions(QStringLiteral("/tmp/firebird"),
                          kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup);

    oDatabase = oDir.path() + QStringLiteral("/RECEITA.gdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MEXOLAR_TEMPLATE_DB_PATH), oDatabase));
    QFile::setPermissions(oDir.path(), kEveryone);
    QFile::setPermissions(oDatabase, QFile::Permissions(0x6666));
  }

  static QStringList AsNobody() {
    return {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")};
  }

  // Runs the child; aTempDir becomes its temporary folder when given.
  void OpenAsNobody(const QString& aTempDir = {}) {
    QProcess lChild;
    QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
    lEnv.remove(QStringLiteral("FIREBIRD_LOCK"));
    lEnv.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!aTempDir.isEmpty()) lEnv.insert(QStringLiteral("TMPDIR"), aTempDir);
    lEnv.insert(QStringLiteral("HOME"), oDir.path());
    lEnv.insert(QStringLiteral("MEXOLAR_LOCK_CHILD_DB"), oDatabase);
    lChild.setProcessEnvironment(lEnv);
    lChild.setWorkingDirectory(oDir.path());
    lChild.start(oSetpriv,
                 AsNobody() + QStringList{QCoreApplication::applicationFilePath(),
                                          QStringLiteral("--gtest_filter=LockFolder.ChildOpensTheBookEmbedded")});
    ASSERT_TRUE(lChild.waitForFinished(60000));
    EXPECT_EQ(lChild.exitCode(), 0) << lChild.readAllStandardOutput().toStdString()
                                    << lChild.readAllStandardError().toStdString();
  }

  // The engine's name for the lock table of a database: its device and inode as raw bytes in hex.
  QString LockFileName() const {
    struct stat lInfo = {};
    stat(QFile::encodeName(oDatabase).constData(), &lInfo);
    const QByteArray lId = QByteArray(reinterpret_cast<const char*>(&lInfo.st_dev), sizeof lInfo.st_dev) +
                           QByteArray(reinterpret_cast<const char*>(&lInfo.st_ino), sizeof lInfo.st_ino);
    return QStringLiteral("fb_lock_") + QString::fromLatin1(lId.toHex());
  }

  QTemporaryDir oDir;
  QString oSetpriv;
  QString oDatabase;
};

TEST_F(LockFolderAsNobody, OpensEmbedded) { OpenAsNobody(); }

// Another user prepares the place where the victim's fallback lock folder goes, open to anybody,
// with a link named like the book's lock table that points at a file of the victim's: the engine
// would write its lock table through the link.
TEST_F(LockFolderAsNobody, AFolderPlantedByAnotherUserLeavesTheVictimsFileUntouched) {
  const QString lTemp = oDir.path() + QStringLiteral("/tmp");
  ASSERT_TRUE(QDir().mkpath(lTemp));
  chmod(QFile::encodeName(lTemp).constData(), 01777);
  const QString lVictimsFile = oDir.path() + QStringLiteral("/receitas-da-avo.txt");
  {
    QFile lFile(lVictimsFile);
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    lFile.write("Bolo de fubá: 3 ovos\n");
  }
  ASSERT_EQ(chown(QFile::encodeName(lVictimsFile).constData(), OtherUser(), static_cast<gid_t>(-1)), 0);

  const QString lPlanted = lTemp + QStringLiteral("/mexolar-%1/firebird").arg(OtherUser());
  ASSERT_TRUE(QDir().mkpath(lPlanted));
  QFile::setPermissions(lPlanted, kEveryone);
  QFile::setPermissions(QFileInfo(lPlanted).path(), kEveryone);
  ASSERT_TRUE(QFile::link(lVictimsFile, lPlanted + QLatin1Char('/') + LockFileName()));

  OpenAsNobody(lTemp);
  QFile lFile(lVictimsFile);
  ASSERT_TRUE(lFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(lFile.readAll().toStdString(), "Bolo de fubá: 3 ovos\n");
}

// Where the lock folder goes, for each state of the places it may go: the shared default, the
// session's runtime folder and the usual private folder under the temporary folder.
TEST(LockFolder, TheChosenFolderIsOneNoOtherUserCanWrite) {
  enum class EPlace { Default, Runtime, Usual, Fresh };
  enum class EState { Absent, Private, OpenToAll, LinkToOurs, OtherUsers, OthersGroup };
  struct TCase {
    const char* Name;
    EState Default;
    EState Runtime;
    EState Usual;
    EPlace Expected;
  };
  const TCase lCases[] = {
      {"an absent default is made ours", EState::Absent, EState::Absent, EState::Absent, EPlace::Default},
      {"our own default serves", EState::Private, EState::Private, EState::Absent, EPlace::Default},
      {"a default open to all is refused", EState::OpenToAll, EState::Private, EState::Absent, EPlace::Runtime},
      {"a link as the default is refused", EState::LinkToOurs, EState::Private, EState::Absent, EPlace::Runtime},
      {"without a runtime folder, the usual one", EState::OpenToAll, EState::Absent, EState::Absent, EPlace::Usual},
      {"a runtime folder open to all is passed by", EState::OpenToAll, EState::OpenToAll, EState::Absent,
       EPlace::Usual},
      {"our usual folder is used again", EState::OpenToAll, EState::Absent, EState::Private, EPlace::Usual},
      {"a usual folder open to all gives a fresh one", EState::OpenToAll, EState::Absent, EState::OpenToAll,
       EPlace::Fresh},
      {"a link as the usual folder gives a fresh one", EState::OpenToAll, EState::Absent, EState::LinkToOurs,
       EPlace::Fresh},
      {"another user's usual folder gives a fresh one", EState::OpenToAll, EState::Absent, EState::OtherUsers,
       EPlace::Fresh},
      {"another user's default for its group serves the group", EState::OthersGroup, EState::Absent, EState::Absent,
       EPlace::Default},
      {"another user's default open to all is refused", EState::OtherUsers, EState::Absent, EState::Absent,
       EPlace::Usual},
  };
  for (const TCase& lCase : lCases) {
    SCOPED_TRACE(lCase.Name);
    auto lOthers = [](EState aState) { return aState == EState::OtherUsers || aState == EState::OthersGroup; };
    const bool lNeedsOther = lOthers(lCase.Default) || lOthers(lCase.Runtime) || lOthers(lCase.Usual);
    if (lNeedsOther && OtherUser() < 0) continue;  // only root can give a folder to another user
    QTemporaryDir lDir;
    const QString lTemp = lDir.path() + QStringLiteral("/tmp");
    QDir().mkpath(lTemp);
    const QString lElsewhere = lDir.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(lElsewhere);
    auto lPrepare = [&](const QString& aPath, EState aState) {
      switch (aState) {
        case EState::Absent:
          return;
        case EState::Private:
          QDir().mkpath(aPath);
          QFile::setPermissions(aPath, kOwnerOnly);
          return;
        case EState::OpenToAll:
          QDir().mkpath(aPath);
          QFile::setPermissions(aPath, kEveryone);
          return;
        case EState::LinkToOurs:
          QFile::link(lElsewhere, aPath);
          return;
        case EState::OtherUsers:
        case EState::OthersGroup:
          QDir().mkpath(aPath);
          QFile::setPermissions(aPath, aState == EState::OtherUsers ? kEveryone : QFile::Permissions(0x7770));
          ASSERT_EQ(chown(QFile::encodeName(aPath).constData(), OtherUser(), static_cast<gid_t>(-1)), 0);
          return;
      }
    };
    const QString lDefault = lDir.path() + QStringLiteral("/firebird");
    const QString lRuntime = lDir.path() + QStringLiteral("/run");
    const QString lUsual = lTemp + QStringLiteral("/mexolar-%1").arg(geteuid());
    lPrepare(lDefault, lCase.Default);
    lPrepare(lRuntime, lCase.Runtime);
    lPrepare(lUsual, lCase.Usual);

    const QString lChosen = ChooseLockFolder(lDefault, lRuntime, lTemp);
    switch (lCase.Expected) {
      case EPlace::Default:
        EXPECT_EQ(lChosen.toStdString(), "");
        EXPECT_TRUE(QFileInfo(lDefault).isDir());
        break;
      case EPlace::Runtime:
        EXPECT_EQ(lChosen.toStdString(), (lRuntime + QStringLiteral("/firebird")).toStdString());
        break;
      case EPlace::Usual:
        EXPECT_EQ(lChosen.toStdString(), (lUsual + QStringLiteral("/firebird")).toStdString());
        break;
      case EPlace::Fresh:
        EXPECT_TRUE(lChosen.startsWith(lTemp + QLatin1Char('/'))) << lChosen.toStdString();
        EXPECT_FALSE(lChosen.startsWith(lUsual + QLatin1Char('/'))) << lChosen.toStdString();
        break;
    }
    if (!lChosen.isEmpty()) {
      EXPECT_TRUE(IsPrivateFolder(lChosen)) << lChosen.toStdString();
    }
  }
}

}  // namespace
