// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The embedded engine keeps its lock tables in a folder, /tmp/firebird unless FIREBIRD_LOCK names
// another. Whoever can write that folder can plant links there that the engine follows when it
// makes a lock file, so a folder is used only when no other user can write it.

// The lock folder to give the engine: empty when aDefault serves as it is, else a private folder
// under aRuntimeDir (when it is private) or aTempDir, made when needed. Throws EDatabaseError when
// no private folder can be made.
QString ChooseLockFolder(const QString& aDefault, const QString& aRuntimeDir, const QString& aTempDir);
