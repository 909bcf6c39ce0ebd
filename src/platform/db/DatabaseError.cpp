// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DatabaseError.h"

#include <ibase.h>

#include <cerrno>

// Carries a database error as an exception and sorts it by cause. ConnectionLost and OpenFailureOf
// search the whole list of codes, so the constructor puts a lone error code into an empty list for
// them to find. OpenFailureOf consults the system error number only when the codes report a failed
// system operation.
EDatabaseError::EDatabaseError(const QString& aMessage, long aErrorCode, const QString& aSqlState,
                               const QVector<long>& aCodes, int aSystemError)
    : std::runtime_error(aMessage.toStdString()),
      oMessage(aMessage),
      oErrorCode(aErrorCode),
      oSqlState(aSqlState),
      oCodes(aCodes),
      oSystemError(aSystemError) {
  if (oCodes.isEmpty() && oErrorCode != 0) oCodes.append(oErrorCode);
}

bool EDatabaseError::ConnectionLost() const {
  // A server that stops or restarts answers with one of these somewhere in the status, not always
  // first.
  for (const long lCode : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                           isc_att_shutdown, isc_conn_lost, isc_shutdown})
    if (oCodes.contains(lCode)) return true;
  return false;
}

TOpenFailure OpenFailureOf(const EDatabaseError& aError) {
  const QVector<long> lCodes = aError.Codes();
  auto lHas = [&lCodes](long aCode) { return lCodes.contains(aCode); };
  // The order decides when a status holds several codes: isc_login together with isc_network_error
  // gives LoginRefused.
  if (lHas(isc_login)) return TOpenFailure::LoginRefused;
  if (lHas(isc_network_error)) return TOpenFailure::Unreachable;
  if (lHas(isc_already_opened)) return TOpenFailure::InUse;
  if (lHas(isc_no_priv) || lHas(isc_read_only_database) || lHas(isc_lock_dir_access)) return TOpenFailure::NoPermission;
  // These codes alone do not tell the cause, so the system's number does: ENOENT gives Missing,
  // EACCES gives NoPermission.
  if (lHas(isc_io_error) || lHas(isc_sys_request)) {
    switch (aError.SystemError()) {
      case ENOENT:
        return TOpenFailure::Missing;
      case EACCES:
      case EPERM:
      case EROFS:
        return TOpenFailure::NoPermission;
      default:
        break;
    }
  }
  return TOpenFailure::Other;
}
