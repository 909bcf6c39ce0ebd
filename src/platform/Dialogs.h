// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Message boxes of the program. Every box goes through one handler, so that tests read what would
// have been shown instead of blocking on a window; the windowed program installs one that shows a
// real box (see Forms.h).
enum class TMsgDlgType { mtError, mtInformation, mtWarning };

struct TMessageBoxRequest {
  TMsgDlgType Type = TMsgDlgType::mtError;
  QString Caption;
  QString Text;
};

using TMessageHandler = std::function<void(const TMessageBoxRequest&)>;

// Installs aHandler and gives back the one it replaces.
TMessageHandler SetMessageHandler(TMessageHandler aHandler);

// A box with no owner window, the given caption and icon, and a single OK button.
void MessageBox(TMsgDlgType aType, const QString& aCaption, const QString& aText);
// The data layer's error box: the application title as caption, the error icon.
void ShowErrorBox(const QString& aText);
// The information dialog with a single OK button.
void ShowInformation(const QString& aText);

// The program file's name without its folder and without everything from its first point on, every
// character after the first in lower case: Mexolar.exe and MEXOLAR.EXE give Mexolar.
QString TitleFromFileName(const QString& aFileName);
// The application title: set by the application object, else derived from the running program.
QString ApplicationTitle();
void SetApplicationTitle(const QString& aTitle);

// The text of the general error report: a full stop is added when the last character sorts after it.
QString ErrorReportText(const QString& aMessage);
