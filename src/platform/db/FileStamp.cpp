// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/FileStamp.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <sys/stat.h>

// Packs seven stat fields, each widened to 64 bits, into 56 bytes whose layout is the same at each
// call, so two stamps can be compared byte for byte.
QByteArray FileStamp(const QString& aPath) {
  // A relative path is turned away before stat could resolve it against the working directory.
  if (!aPath.startsWith(QLatin1Char('/'))) return {};
  struct stat lStat = {};
  if (stat(QFile::encodeName(aPath).constData(), &lStat) != 0 || !S_ISREG(lStat.st_mode)) return {};
  QByteArray lStamp;
  QDataStream lOut(&lStamp, QIODevice::WriteOnly);
  lOut << quint64(lStat.st_dev) << quint64(lStat.st_ino) << qint64(lStat.st_size) << qint64(lStat.st_mtim.tv_sec)
       << qint64(lStat.st_mtim.tv_nsec) << qint64(lStat.st_ctim.tv_sec) << qint64(lStat.st_ctim.tv_nsec);
  return lStamp;
}
