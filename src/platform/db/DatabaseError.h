// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// An error raised by the database layer. The text is the client library's own formatted message;
// its error code and SQLSTATE are kept for callers that need to tell errors apart.
class EDatabaseError : public std::runtime_error {
public:
  explicit EDatabaseError(const QString& aMessage, long aErrorCode = 0, const QString& aSqlState = {});
  QString Message() const { return oMessage; }
  long ErrorCode() const { return oErrorCode; }
  QString SqlState() const { return oSqlState; }

private:
  QString oMessage;
  long oErrorCode;
  QString oSqlState;
};
