#pragma once

// What the users of the Firebird client in this folder share; nothing outside it includes this.
#include <firebird/Interface.h>

Firebird::IMaster* FbMaster();
// Throws the status's error as an EDatabaseError with the library's own text.
[[noreturn]] void RaiseFbStatus(Firebird::IStatus* aStatus);
// Makes sure the embedded engine has a lock folder this user can write.
void FbEnsureLockFolder();
