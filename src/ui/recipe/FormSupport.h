#pragma once

#include "Forms.h"

#include <QAbstractButton>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;
class QKeyEvent;

// A button's click runs aHandler of aForm, guarded.
template <typename TForm>
void OnClick(QAbstractButton* aButton, TForm* aForm, void (TForm::*aHandler)()) {
  QObject::connect(aButton, &QAbstractButton::clicked, aForm, [aForm, aHandler] { Guarded([=] { (aForm->*aHandler)(); }); });
}

// A dialog created for one use, held in its unit's global form reference while it lives, and
// released with the holder on every path.
template <typename TForm>
class THeldForm {
public:
  THeldForm(TForm*& aReference, std::unique_ptr<TForm> aForm) : oReference(aReference), oForm(std::move(aForm)) {
    oReference = oForm.get();
  }
  ~THeldForm() {
    if (oReference == oForm.get()) oReference = nullptr;
  }
  THeldForm(const THeldForm&) = delete;
  THeldForm& operator=(const THeldForm&) = delete;
  TForm* operator->() const { return oForm.get(); }
  TForm* get() const { return oForm.get(); }

private:
  TForm*& oReference;
  std::unique_ptr<TForm> oForm;
};

// A key-press handler in the manner of our forms: it sees each typed character and discards it by
// setting it to the null character. Keys that type nothing (arrows, Delete, Home) and the focus keys
// Tab and Backtab never reach it, so they keep working in a filtered box.
using TKeyPressHandler = std::function<void(QObject* aSender, QChar& aKey)>;

// Installs aHandler as the key filter of aBox; the filter is a child of aBox.
void SetKeyPress(QObject* aBox, TKeyPressHandler aHandler);

// Entry aIndex of a string list; a position outside 0 to count - 1 raises EListError, as the
// dialogs' parallel lists do for an item that is not selected (index -1).
const QString& ListItem(const QStringList& aList, int aIndex);

// Our dialogs have no default and no cancel button: Enter and Esc press nothing. Call from the
// dialog's keyPressEvent; true when the key was swallowed.
bool SwallowDialogKey(QKeyEvent* aEvent);

// The dialog frame of our modal forms: fixed client size, title bar with the close box only.
void SetDialogBorder(QDialog* aForm, int aClientWidth, int aClientHeight);
