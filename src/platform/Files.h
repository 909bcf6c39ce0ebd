// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// File operations that must hold when the process is killed at any moment.

// One step of ReplaceKeepingPrevious done: 1, 2, ... as they come.
using TFileStepHandler = std::function<void(int aStep)>;

// Puts aNew in the place of aTarget and keeps the replaced file as aPrevious (an older file of that
// name goes). At every moment, also when the process is killed between two steps, aTarget names
// either the old file or the new one, whole: the old file first gets its second name, then the new
// one is renamed over aTarget. Where the file system has no hard links, aNew and aTarget are
// exchanged in one step instead. All three names must be in one folder. False, with the reason in
// aError, when it cannot be done; aTarget then still holds the old file.
bool ReplaceKeepingPrevious(const QString& aTarget, const QString& aNew, const QString& aPrevious, QString* aError,
                            const TFileStepHandler& aOnStep = {});

// Creates aFile empty, readable and writable by its owner only, replacing a file of that name; what
// may read a backup is then settled before a byte of it is written. False with the reason in aError.
bool CreatePrivateFile(const QString& aFile, QString* aError);

// Copies aSource to aCopy, a new file readable and writable by its owner only (a file of that name
// is replaced), sharing the blocks where the file system can. False with the reason in aError, and
// no copy left.
bool CopyPrivateFile(const QString& aSource, const QString& aCopy, QString* aError);
