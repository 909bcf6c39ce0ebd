// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// Raised when a password cannot be hashed (the hash needs 64 MiB and the memory was refused).
// Its text never holds the password.
class ESenhaError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The stored form of a typed password: empty for the empty password, otherwise libsodium's
// Argon2id string (a random salt for every call, at most 127 characters). The clear text is
// copied only into a buffer that is wiped before returning, on every path. Raises ESenhaError
// when the hash cannot be made, so that nothing is stored in its place.
QString HashSenha(const QString& aSenha);

// Whether aSenha is the password whose stored form is aHash. An empty or malformed stored form
// verifies no password at all.
bool VerifySenha(const QString& aHash, const QString& aSenha);
