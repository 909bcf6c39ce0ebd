// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

// A control of aForm by its object name, as the form's description names it; a control that is
// not there, or not of kind T, fails the step that asks for it.
template <typename T>
T* Control(const QObject* aForm, const QString& aName) {
  T* lControl = aForm->findChild<T*>(aName);
  if (!lControl) throw std::runtime_error("no control " + aName.toStdString());
  return lControl;
}

template <typename T>
T* Control(const QObject* aForm, const char* aName) {
  return Control<T>(aForm, QString::fromLatin1(aName));
}
