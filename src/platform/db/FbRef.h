// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

// Owns one interface of the Firebird client: an attachment, transaction, statement, cursor, blob,
// metadata, provider, service manager (released) or a builder or status (disposed). The interface
// goes back on every path out of the scope that holds it, once, and the pointer is cleared as it
// goes, so no error between two client calls can leak it or hand it back twice.
//
// Calls that end an interface themselves when they succeed (close, free, detach, commit, rollback)
// go through End(): after such a call the holder has nothing left to give back; when the call
// fails the interface is still held and released with the holder.
template <typename TInterface>
class TFbRef {
public:
  TFbRef() = default;
  explicit TFbRef(TInterface* aInterface) : oInterface(aInterface) {}
  ~TFbRef() { Reset(); }
  TFbRef(const TFbRef&) = delete;
  TFbRef& operator=(const TFbRef&) = delete;
  TFbRef(TFbRef&& aOther) noexcept : oInterface(std::exchange(aOther.oInterface, nullptr)) {}
  TFbRef& operator=(TFbRef&& aOther) noexcept {
    if (this != &aOther) {
      Reset();
      oInterface = std::exchange(aOther.oInterface, nullptr);
    }
    return *this;
  }

  TInterface* Get() const { return oInterface; }
  TInterface* operator->() const { return oInterface; }
  explicit operator bool() const { return oInterface != nullptr; }

  // Gives the interface back now.
  void Reset() {
    TInterface* lInterface = std::exchange(oInterface, nullptr);
    if (!lInterface) return;
    if constexpr (requires { lInterface->release(); })
      lInterface->release();
    else
      lInterface->dispose();
  }

  // Runs a call that ends the interface when it returns normally; an exception leaves it held.
  template <typename TEnd>
  void End(TEnd aEnd) {
    if (!oInterface) return;
    aEnd(oInterface);
    oInterface = nullptr;
  }

private:
  TInterface* oInterface = nullptr;
};
