// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

#include <stdexcept>

// An error raised by the database layer. The text is the client library's own formatted message;
// its error code and SQLSTATE are kept for callers that need to tell errors apart, with every code
// of the engine's status (the first is ErrorCode) and the operating system's error number beneath
// it (0 when none), which tell a missing file from a forbidden one.
class EDatabaseError : public std::runtime_error {
public:
  explicit EDatabaseError(const QString& aMessage, long aErrorCode = 0, const QString& aSqlState = {},
                          const QVector<long>& aCodes = {}, int aSystemError = 0);
  QString Message() const { return oMessage; }
  long ErrorCode() const { return oErrorCode; }
  QString SqlState() const { return oSqlState; }
  QVector<long> Codes() const { return oCodes; }
  int SystemError() const { return oSystemError; }
  // The server went away or cut the connection (it stopped, restarted, or the network failed): the
  // attachment is gone, not the book.
  bool ConnectionLost() const;

private:
  QString oMessage;
  long oErrorCode;
  QString oSqlState;
  QVector<long> oCodes;
  int oSystemError;
};

// Why a database could not be opened, as far as the engine's status tells it.
enum class TOpenFailure {
  Other,
  NoPermission,  // the file (or its folder, or the engine's lock folder) may not be read or written
  Missing,       // no file at the path
  InUse,         // another process holds the file with an engine of its own
  Unreachable,   // the server does not answer
  LoginRefused,  // the server refused the user name or the password
};
TOpenFailure OpenFailureOf(const EDatabaseError& aError);
