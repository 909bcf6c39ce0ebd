// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Handlers.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

class TKeyPressFilter : public QObject {
public:
  TKeyPressFilter(QObject* aBox, TKeyPressHandler aHandler) : QObject(aBox), oHandler(std::move(aHandler)) {}

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() != QEvent::KeyPress) return false;
    auto* lKey = static_cast<QKeyEvent*>(aEvent);
    if (lKey->key() == Qt::Key_Tab || lKey->key() == Qt::Key_Backtab) return false;
    const QString lText = lKey->text();
    if (lText.isEmpty()) return false;
    // A key press that types anything the handler refuses is discarded whole; this includes the
    // clipboard shortcuts, whose key presses carry a character.
    bool lRefused = false;
    Guarded([&] {
      for (QChar lChar : lText) {
        oHandler(aWatched, lChar);
        if (lChar.isNull()) {
          lRefused = true;
          return;
        }
      }
    });
    return lRefused;
  }

private:
  TKeyPressHandler oHandler;
};

class TShowFilter : public QObject {
public:
  TShowFilter(QWidget* aForm, std::function<void()> aHandler)
      : QObject(aForm), oForm(aForm), oHandler(std::move(aHandler)) {}

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    // ShowToParent follows the form's own show event, and only a show by the program sends it,
    // never a window coming back from the task bar.
    if (aWatched == oForm && aEvent->type() == QEvent::ShowToParent) Guarded(oHandler);
    return false;
  }

private:
  QObject* oForm;
  std::function<void()> oHandler;
};

}  // namespace

void SetOnShow(QWidget* aForm, std::function<void()> aHandler) {
  aForm->installEventFilter(new TShowFilter(aForm, std::move(aHandler)));
}

void SetKeyPress(QObject* aBox, TKeyPressHandler aHandler) {
  aBox->installEventFilter(new TKeyPressFilter(aBox, std::move(aHandler)));
}

void RunThen(const std::function<void()>& aAction, const std::function<void()>& aAfter) {
  try {
    aAction();
  } catch (...) {
    aAfter();
    throw;
  }
  aAfter();
}
