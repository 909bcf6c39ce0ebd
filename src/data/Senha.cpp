// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Senha.h"

#include <QByteArray>
#include <QStringEncoder>

#include <sodium.h>

#include <cstring>
#include <mutex>

namespace {

// libsodium is initialised once, by the first hash or check, whichever thread comes first.
void InitSodium() {
  static std::once_flag lOnce;
  std::call_once(lOnce, [] {
    if (sodium_init() < 0) throw ESenhaError("Não foi possível iniciar a biblioteca de criptografia.");
  });
}

// The UTF-8 bytes of a clear password in a buffer of our own, sized once so that no reallocation
// leaves an unwiped copy behind; wiped when it goes out of scope.
class TClearBytes {
public:
  explicit TClearBytes(const QString& aText) {
    QStringEncoder lEncoder(QStringEncoder::Utf8);
    oBytes = QByteArray(qMax<qsizetype>(1, lEncoder.requiredSpace(aText.size())), Qt::Uninitialized);
    oLength = lEncoder.appendToBuffer(oBytes.data(), aText) - oBytes.data();
  }
  ~TClearBytes() { sodium_memzero(oBytes.data(), static_cast<size_t>(oBytes.size())); }
  TClearBytes(const TClearBytes&) = delete;
  TClearBytes& operator=(const TClearBytes&) = delete;

  const char* Data() const { return oBytes.constData(); }
  unsigned long long Length() const { return static_cast<unsigned long long>(oLength); }

private:
  QByteArray oBytes;
  qsizetype oLength = 0;
};

}  // namespace

QString HashSenha(const QString& aSenha) {
  if (aSenha.isEmpty()) return QString();
  InitSodium();
  char lHash[crypto_pwhash_STRBYTES] = {};
  {
    const TClearBytes lClear(aSenha);
    if (crypto_pwhash_str(lHash, lClear.Data(), lClear.Length(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
      throw ESenhaError("Não foi possível calcular o resumo da senha: memória insuficiente.");
  }
  return QString::fromLatin1(lHash);
}

bool VerifySenha(const QString& aHash, const QString& aSenha) {
  const QByteArray lStored = aHash.toLatin1();
  if (lStored.isEmpty() || static_cast<size_t>(lStored.size()) >= crypto_pwhash_STRBYTES) return false;
  InitSodium();
  // The check reads a NUL-terminated text of at most crypto_pwhash_STRBYTES bytes.
  char lHash[crypto_pwhash_STRBYTES] = {};
  std::memcpy(lHash, lStored.constData(), static_cast<size_t>(lStored.size()));
  const TClearBytes lClear(aSenha);
  return crypto_pwhash_str_verify(lHash, lClear.Data(), lClear.Length()) == 0;
}
