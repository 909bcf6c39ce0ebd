#pragma once

#include "Forms.h"

#include <QAbstractButton>
#include <QObject>
#include <QStringList>

#include <functional>

// A button's click runs aHandler of aForm, guarded.
template <typename TForm>
void OnClick(QAbstractButton* aButton, TForm* aForm, void (TForm::*aHandler)()) {
  QObject::connect(aButton, &QAbstractButton::clicked, aForm, [aForm, aHandler] { Guarded([=] { (aForm->*aHandler)(); }); });
}

// A key-press handler in the manner of our forms: it sees each typed character and discards it by
// setting it to the null character. Keys that type nothing (arrows, Delete, Home) and the focus keys
// Tab and Backtab never reach it, so they keep working in a filtered box.
using TKeyPressHandler = std::function<void(QObject* aSender, QChar& aKey)>;

// Installs aHandler as the key filter of aBox; the filter is a child of aBox.
void SetKeyPress(QObject* aBox, TKeyPressHandler aHandler);

// Entry aIndex of a string list; a position outside 0 to count - 1 raises EListError, as the
// dialogs' parallel lists do for an item that is not selected (index -1).
const QString& ListItem(const QStringList& aList, int aIndex);
