#pragma once

#include <functional>

// What SIGTERM and SIGINT do: aHandler runs on the main thread, from the event loop. The Firebird
// client puts in handlers of its own at its first attach that only shut its connections down and
// leave the program running; ours replace them.
void SetTerminationSignalHandler(std::function<void()> aHandler);

// Puts our handlers in again over whatever was installed since; the connection calls it after
// every attach. Nothing happens before SetTerminationSignalHandler.
void ReinstallTerminationSignalHandler();
