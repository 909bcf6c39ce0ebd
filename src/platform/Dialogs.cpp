// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>

namespace {

// Sends message boxes to a replaceable handler, or to stderr when none is set, and works out their
// title. Handler and title are statics shared by the whole process.
TMessageHandler& Handler() {
  static TMessageHandler lHandler;
  return lHandler;
}

QString& StoredTitle() {
  static QString lTitle;
  return lTitle;
}

}  // namespace

TMessageHandler SetMessageHandler(TMessageHandler aHandler) {
  // The former handler goes back to the caller, who can restore it later.
  TMessageHandler lOld = std::move(Handler());
  Handler() = std::move(aHandler);
  return lOld;
}

void MessageBox(TMsgDlgType aType, const QString& aCaption, const QString& aText) {
  TMessageBoxRequest lRequest{aType, aCaption, aText};
  if (Handler()) {
    Handler()(lRequest);
    return;
  }
  // Without a window system there is nobody to show a box to.
  std::fprintf(stderr, "%s: %s\n", qPrintable(aCaption), qPrintable(aText));
}

void ShowErrorBox(const QString& aText) { MessageBox(TMsgDlgType::mtError, ApplicationTitle(), aText); }

void ShowInformation(const QString& aText) { MessageBox(TMsgDlgType::mtInformation, ApplicationTitle(), aText); }

QString TitleFromFileName(const QString& aFileName) {
  QString lName = QFileInfo(aFileName).fileName();
  // Cuts at the first dot, not the last: "RECEITAS.old.exe" gives "Receitas".
  const qsizetype lDot = lName.indexOf(QLatin1Char('.'));
  if (lDot >= 0) lName.truncate(lDot);
  if (lName.size() > 1) lName = lName.left(1) + lName.mid(1).toLower();
  return lName;
}

QString ApplicationTitle() {
  // Before the application object exists the title stays empty, and the next call tries again.
  if (StoredTitle().isEmpty() && QCoreApplication::instance())
    StoredTitle() = TitleFromFileName(QCoreApplication::applicationFilePath());
  return StoredTitle();
}

void SetApplicationTitle(const QString& aTitle) { StoredTitle() = aTitle; }

QString ErrorReportText(const QString& aMessage) {
  // Compares character codes: letters, digits and "?" lie above the full stop and get one added,
  // while "!" and ")" lie below it and do not.
  if (!aMessage.isEmpty() && aMessage.back() > QLatin1Char('.')) return aMessage + QLatin1Char('.');
  return aMessage;
}
