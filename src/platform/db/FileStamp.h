// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What the file system says of a database file that changes whenever anything writes to it, moves
// it or puts another file in its place: device, inode, size and the times of its last change.
// Empty when aPath names no local regular file (a server's path, a missing file).
QByteArray FileStamp(const QString& aPath);
