// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QObject>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Every handler of ours that Qt calls is connected through these helpers: what it raises ends in
// the general error report instead of unwinding through the toolkit's frames.

// aSignal of aSender runs aHandler of aForm, guarded; the connection ends with aForm.
template <typename TSender, typename TSignal, typename TForm>
void OnSignal(TSender* aSender, TSignal aSignal, TForm* aForm, void (TForm::*aHandler)()) {
  QObject::connect(aSender, aSignal, aForm, [aForm, aHandler] { Guarded([=] { (aForm->*aHandler)(); }); });
}

namespace HandlersDetail {
// Calls aHandler with as many of the leading arguments as it takes, as Qt would.
template <std::size_t N, typename THandler, typename TArgs>
void CallWithLeading(const THandler& aHandler, const TArgs& aArgs) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    if constexpr (std::is_invocable_v<const THandler&, std::tuple_element_t<I, TArgs>...>) {
      aHandler(std::get<I>(aArgs)...);
    } else {
      static_assert(N > 0, "the handler cannot take the signal's arguments");
      if constexpr (N > 0) CallWithLeading<N - 1>(aHandler, aArgs);
    }
  }
  (std::make_index_sequence<N>{});
}
}  // namespace HandlersDetail

// aSignal of aSender runs aHandler, any callable, with the signal's leading arguments it takes,
// guarded; the connection ends with aContext.
template <typename TSender, typename TSignal, typename THandler>
QMetaObject::Connection OnSignal(TSender* aSender, TSignal aSignal, const QObject* aContext, THandler aHandler) {
  return QObject::connect(aSender, aSignal, aContext, [aHandler](const auto&... aArgs) {
    Guarded([&] { HandlersDetail::CallWithLeading<sizeof...(aArgs)>(aHandler, std::forward_as_tuple(aArgs...)); });
  });
}

// A button's click.
template <typename TForm>
void OnClick(QAbstractButton* aButton, TForm* aForm, void (TForm::*aHandler)()) {
  OnSignal(aButton, &QAbstractButton::clicked, aForm, aHandler);
}

// A menu command.
template <typename TForm>
void OnTriggered(QAction* aAction, TForm* aForm, void (TForm::*aHandler)()) {
  OnSignal(aAction, &QAction::triggered, aForm, aHandler);
}

// aHandler runs each time aForm is shown by the program, after the form's own show event; a window
// coming back from the task bar is not shown anew.
void SetOnShow(QWidget* aForm, std::function<void()> aHandler);

// A key-press handler in the manner of our forms: it sees each typed character and discards it by
// setting it to the null character. Keys that type nothing (arrows, Delete, Home) and the focus keys
// Tab and Backtab never reach it, so they keep working in a filtered box.
using TKeyPressHandler = std::function<void(QObject* aSender, QChar& aKey)>;

// Installs aHandler as the key filter of aBox; the filter is a child of aBox.
void SetKeyPress(QObject* aBox, TKeyPressHandler aHandler);

// Runs aAction, then aAfter, also when aAction ends with an error, which then goes on to the caller.
void RunThen(const std::function<void()>& aAction, const std::function<void()>& aAfter);
