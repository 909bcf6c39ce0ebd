// SPDX-License-Identifier: GPL-3.0-or-later
// The application title, the general error report and the replaceable message boxes.
#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// These tests check how the application title is derived from a file name, how an error message is
// finished for display, and that an exception leaving an event handler ends up in a message box.
// In the title, the folder and everything from the first dot on are dropped, so "Mex.olar.exe"
// gives "Mex". A name wholly in capitals keeps only its first one, accented letters included.
TEST(ApplicationTitle, ComesFromTheProgramFileName) {
  const struct {
    const char* File;
    const char* Title;
  } lCases[] = {
      {"Mexolar.exe", "Mexolar"}, {"MEXOLAR.EXE", "Mexolar"},
      {"mexolar", "mexolar"},     {"/opt/receitas/Bin/Mexolar", "Mexolar"},
      {"Mex.olar.exe", "Mex"},    {"ÁGUA.bin", "Água"},
  };
  for (const auto& c : lCases)
    EXPECT_EQ(TitleFromFileName(QString::fromUtf8(c.File)), QString::fromUtf8(c.Title)) << c.File;
}

// The last character is compared with the full stop by code: "!" and ")" come before it and stay
// as they are, while "1" and ":" come after it and get one. An empty message stays empty.
TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
  const struct {
    const char* Message;
    const char* Shown;
  } lCases[] = {
      {"Falhou", "Falhou."},   {"Falhou.", "Falhou."}, {"Falhou!", "Falhou!"},
      {"(-1)", "(-1)"},        {"erro 1", "erro 1."},  {"", ""},
      {"acabou:", "acabou:."},
  };
  for (const auto& c : lCases)
    EXPECT_EQ(ErrorReportText(QString::fromUtf8(c.Message)), QString::fromUtf8(c.Shown)) << c.Message;
}

class TThrowing : public QObject {
public:
  bool event(QEvent* aEvent) override {
    if (aEvent->type() == QEvent::User) throw std::runtime_error("Algo deu errado");
    return QObject::event(aEvent);
  }
};

TEST(ErrorReport, AnErrorLeavingAnEventHandlerIsShownAndTheProgramGoesOn) {
  QList<TMessageBoxRequest> lShown;
  TMessageHandler lOld = SetMessageHandler([&](const TMessageBoxRequest& r) { lShown << r; });
  TThrowing lReceiver;
  QEvent lEvent(QEvent::User);
  // The exception has to be caught during delivery. If it came out of sendEvent, the test would
  // end here with its own message handler still installed.
  QCoreApplication::sendEvent(&lReceiver, &lEvent);
  SetMessageHandler(lOld);
  ASSERT_EQ(lShown.size(), 1);
  EXPECT_EQ(lShown[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(lShown[0].Text, QStringLiteral("Algo deu errado."));
  EXPECT_EQ(lShown[0].Caption, TApplication::Instance()->Title());
  EXPECT_FALSE(lShown[0].Caption.isEmpty());
}

}  // namespace
