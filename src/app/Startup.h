// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QIcon;
class QString;
class TApplication;

// Whether the program may hope for a window: a display named in DISPLAY or WAYLAND_DISPLAY, or a
// platform chosen by QT_QPA_PLATFORM or the -platform argument (offscreen, for one).
bool GraphicalSessionAvailable(int aArgc, char** aArgv);
// The one line said instead of starting without a graphical session.
QString NoGraphicalSessionText();
// Until the application object is made: a display that cannot be opened (DISPLAY naming a
// server that is gone) ends the program with that line and status 1 instead of Qt's abort.
void ExitQuietlyWhenTheDisplayFails();

// The program's icon, drawn from its SVG in the sizes window decorations and task bars ask for.
QIcon ProgramIcon();

// The program's life on its application object: the main window, then the data module, then the
// event loop; when the loop ends, the window is hidden, the data module and then the main window
// go, and the day's automatic copy of the book begins on a thread of its own (WaitForEndCopy).
// Gives the exit status.
int RunMexolar(TApplication& aApplication);

// After RunMexolar: waits for the automatic copy its end began, if any.
void WaitForEndCopy();

// Runs aStartup and gives its status; an error that escapes it is shown in the "Application Error"
// box and gives status 1.
int RunReportingApplicationError(const std::function<int()>& aStartup);
