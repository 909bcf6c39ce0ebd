// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Forms.h"

#include <functional>
#include <utility>

// The whole life of a dialog a command opens: a TForm made as aReference, shown by aShow (its modal
// exec or its own Execute) with aArgs, and released when aShow returns, on every path. Gives what
// aShow gives.
template <typename TForm, typename TShow, typename... TArgs>
auto RunForm(TForm*& aReference, TShow aShow, TArgs&&... aArgs) {
  TFormScope<TForm> lForm(aReference);
  return std::invoke(aShow, *lForm.Get(), std::forward<TArgs>(aArgs)...);
}
