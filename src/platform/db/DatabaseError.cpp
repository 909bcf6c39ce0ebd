// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DatabaseError.h"

EDatabaseError::EDatabaseError(const QString& aMessage, long aErrorCode, const QString& aSqlState)
    : std::runtime_error(aMessage.toStdString()), oMessage(aMessage), oErrorCode(aErrorCode), oSqlState(aSqlState) {}
