// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// What SIGTERM and SIGINT do: aHandler runs on the main thread, from the event loop. The Firebird
// client puts in handlers of its own at its first attach that only shut its connections down and
// leave the program running; ours replace them.
// A second SIGTERM or SIGINT ends the program at once with status 128 + the signal (143, 130), as
// terminal users expect: the first one's orderly end may be stuck in a database call that hangs,
// and the engine rolls back what was not committed, as on a kill.
void SetTerminationSignalHandler(std::function<void()> aHandler);

// Whether a signal's handler has run since SetTerminationSignalHandler: a start-up that has not
// reached its event loop yet ends instead of going on to it.
bool TerminationRequested();

// Puts our handlers in again over whatever was installed since; the connection calls it after
// every attach. Nothing happens before SetTerminationSignalHandler.
void ReinstallTerminationSignalHandler();
