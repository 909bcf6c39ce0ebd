// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether this process's own engine lets other processes open the file it opens (the Classic and
// SuperClassic modes of firebird.conf's ServerMode); in the default mode a book opened here is
// this program's alone, and nobody else's commit can change it.
bool EmbeddedEngineShared();
