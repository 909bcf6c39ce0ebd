// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray Native(const QString& aFile) { return QFile::encodeName(aFile); }

// A rename is on the disk only once its folder is.
void SyncFolder(const QString& aFile) {
  const int lFolder = ::open(Native(QFileInfo(aFile).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lFolder < 0) return;
  ::fsync(lFolder);
  ::close(lFolder);
}

bool Fail(QString* aError, const QString& aWhat) {
  if (aError) *aError = QStringLiteral("%1: %2").arg(aWhat, Reason());
  return false;
}

void Step(const TFileStepHandler& aOnStep, int aStep) {
  if (aOnStep) aOnStep(aStep);
}

}  // namespace

bool ReplaceKeepingPrevious(const QString& aTarget, const QString& aNew, const QString& aPrevious, QString* aError,
                            const TFileStepHandler& aOnStep) {
  const QByteArray lTarget = Native(aTarget), lNew = Native(aNew), lPrevious = Native(aPrevious);
  // The old file's second name is made under a name of its own, then renamed over an older
  // previous file: a kill in between leaves that older one, or a stray link, never less.
  const QByteArray lLink = Native(aPrevious + QStringLiteral(".novo"));
  if (::unlink(lLink.constData()) != 0 && errno != ENOENT) return Fail(aError, aPrevious + QStringLiteral(".novo"));
  if (::link(lTarget.constData(), lLink.constData()) == 0) {
    Step(aOnStep, 1);
    if (::rename(lLink.constData(), lPrevious.constData()) != 0) {
      const bool lFailed = Fail(aError, aPrevious);
      ::unlink(lLink.constData());
      return lFailed;
    }
    // Where the previous file already was the old one (a swap killed after this step), rename
    // leaves both names: the link's goes here.
    ::unlink(lLink.constData());
    Step(aOnStep, 2);
    if (::rename(lNew.constData(), lTarget.constData()) != 0) return Fail(aError, aTarget);
    Step(aOnStep, 3);
    SyncFolder(aTarget);
    return true;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK) return Fail(aError, aTarget);
  // No hard links here: one exchange puts the new file in the place, the old one under the new
  // file's name, which then becomes the previous file.
  if (::renameat2(AT_FDCWD, lNew.constData(), AT_FDCWD, lTarget.constData(), RENAME_EXCHANGE) != 0)
    return Fail(aError, aTarget);
  Step(aOnStep, 2);
  if (::rename(lNew.constData(), lPrevious.constData()) != 0) return Fail(aError, aPrevious);
  Step(aOnStep, 3);
  SyncFolder(aTarget);
  return true;
}

bool CreatePrivateFile(const QString& aFile, QString* aError) {
  const QByteArray lFile = Native(aFile);
  if (::unlink(lFile.constData()) != 0 && errno != ENOENT) return Fail(aError, aFile);
  // O_EXCL: a link another user planted under this name is not followed.
  const int lFd = ::open(lFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (lFd < 0) return Fail(aError, aFile);
  ::close(lFd);
  return true;
}

bool CopyPrivateFile(const QString& aSource, const QString& aCopy, QString* aError) {
  if (!CreatePrivateFile(aCopy, aError)) return false;
  const int lIn = ::open(Native(aSource).constData(), O_RDONLY | O_CLOEXEC);
  if (lIn < 0) {
    const bool lFailed = Fail(aError, aSource);
    ::unlink(Native(aCopy).constData());
    return lFailed;
  }
  const int lOut = ::open(Native(aCopy).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  bool lDone = lOut >= 0;
  QString lWhat = aCopy;
  if (lDone && ::ioctl(lOut, FICLONE, lIn) != 0) {
    // No shared blocks here: the kernel copies them, else this process does.
    for (;;) {
      const ssize_t lCopied = ::copy_file_range(lIn, nullptr, lOut, nullptr, 1 << 30, 0);
      if (lCopied > 0) continue;
      if (lCopied == 0) break;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
        lDone = false;
        break;
      }
      char lBuffer[1 << 16];
      ssize_t lRead;
      while (lDone && (lRead = ::read(lIn, lBuffer, sizeof lBuffer)) > 0)
        for (ssize_t lAt = 0; lDone && lAt < lRead;) {
          const ssize_t lWritten = ::write(lOut, lBuffer + lAt, static_cast<size_t>(lRead - lAt));
          lDone = lWritten > 0;
          lAt += lWritten;
        }
      if (lDone && lRead < 0) {
        lDone = false;
        lWhat = aSource;
      }
      break;
    }
  }
  if (!lDone) Fail(aError, lWhat);
  if (lOut >= 0) ::close(lOut);
  ::close(lIn);
  if (!lDone) ::unlink(Native(aCopy).constData());
  return lDone;
}
