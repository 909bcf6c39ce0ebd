// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/LockFolder.h"

#include "platform/db/DatabaseError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Inspect(const QString& aPath, struct stat& aInfo) {
  return !aPath.isEmpty() && lstat(QFile::encodeName(aPath).constData(), &aInfo) == 0;
}

// The engine's shared folder: Debian's 0770 firebird:firebird serves its group; one that anybody
// may write, or a link, could be anybody's trap.
bool SharedFolderServes(const QString& aPath) {
  struct stat lInfo;
  return Inspect(aPath, lInfo) && S_ISDIR(lInfo.st_mode) && !(lInfo.st_mode & S_IWOTH) &&
         access(QFile::encodeName(aPath).constData(), W_OK | X_OK) == 0;
}

// A real folder of ours that nobody else may write, so nothing in it was planted by another user.
bool IsPrivate(const QString& aPath) {
  struct stat lInfo;
  return Inspect(aPath, lInfo) && S_ISDIR(lInfo.st_mode) && lInfo.st_uid == geteuid() &&
         !(lInfo.st_mode & (S_IWGRP | S_IWOTH));
}

// Makes the folder when it is absent; what is already there is judged by the caller.
void MakeFolder(const QString& aPath, mode_t aMode) { mkdir(QFile::encodeName(aPath).constData(), aMode); }

}  // namespace

QString ChooseLockFolder(const QString& aDefault, const QString& aRuntimeDir, const QString& aTempDir) {
  // Made here rather than by the engine, so that nobody can slip in another between look and use.
  struct stat lInfo;
  if (!Inspect(aDefault, lInfo)) MakeFolder(aDefault, 0770);
  if (SharedFolderServes(aDefault)) return {};

  const QString lUser = QString::number(geteuid());
  const QString lBase = IsPrivate(aRuntimeDir) ? aRuntimeDir : aTempDir + QStringLiteral("/mexolar-") + lUser;
  const QString lFolder = lBase + QStringLiteral("/firebird");
  MakeFolder(lBase, 0700);
  MakeFolder(lFolder, 0700);
  if (IsPrivate(lBase) && IsPrivate(lFolder)) return lFolder;

  // Someone else holds the usual place: a fresh folder of our own instead.
  QByteArray lTemplate = QFile::encodeName(aTempDir + QStringLiteral("/mexolar-%1-XXXXXX").arg(lUser));
  if (mkdtemp(lTemplate.data())) return QFile::decodeName(lTemplate);
  throw EDatabaseError(QStringLiteral("Não foi possível criar uma pasta de bloqueio particular em %1: %2")
                           .arg(aTempDir, QString::fromLocal8Bit(std::strerror(errno))));
}
