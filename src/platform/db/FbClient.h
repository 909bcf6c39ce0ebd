// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the users of the Firebird client in this folder share; nothing outside it includes this.
#include <firebird/Interface.h>

#include <functional>

class TSQLConnection;

Firebird::IMaster* FbMaster();
// Throws the status's error as an EDatabaseError with the library's own text.
[[noreturn]] void RaiseFbStatus(Firebird::IStatus* aStatus);
// Makes sure the embedded engine has a lock folder this user can write.
void FbEnsureLockFolder();

// A status for a series of client calls that throws on an error, disposed of on every path.
class TFbStatus {
public:
  TFbStatus() : oWrapper(FbMaster()->getStatus()) {}
  ~TFbStatus() { oWrapper.dispose(); }
  TFbStatus(const TFbStatus&) = delete;
  TFbStatus& operator=(const TFbStatus&) = delete;
  Firebird::ThrowStatusWrapper* operator&() { return &oWrapper; }

private:
  Firebird::ThrowStatusWrapper oWrapper;
};

// What a statement prepared on a connection needs of it.
struct TFbConnectionAccess {
  // The attachment of the open connection; raises when it is closed.
  static Firebird::IAttachment* Attachment(TSQLConnection& aConnection);
  static unsigned Dialect(const TSQLConnection& aConnection);
  // Runs aWork in the connection's explicit transaction, or in one of its own committed at once.
  static void InTransaction(TSQLConnection& aConnection, const std::function<void(Firebird::ITransaction*)>& aWork);
};
