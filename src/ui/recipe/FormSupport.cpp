#include "FormSupport.h"

#include "uReceita.h"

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
    for (QChar lChar : lText) {
      oHandler(aWatched, lChar);
      if (lChar.isNull()) return true;
    }
    return false;
  }

private:
  TKeyPressHandler oHandler;
};

}  // namespace

void SetKeyPress(QObject* aBox, TKeyPressHandler aHandler) {
  aBox->installEventFilter(new TKeyPressFilter(aBox, std::move(aHandler)));
}

const QString& ListItem(const QStringList& aList, int aIndex) {
  if (aIndex < 0 || aIndex >= aList.size()) throw EListError(aIndex);
  return aList.at(aIndex);
}
