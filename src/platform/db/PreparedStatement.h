// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

class TSQLConnection;

// A statement the engine compiles once and runs many times, each run with the values bound to its
// parameters (the "?" of its text) at that moment. The values travel beside the text, never in
// it, so nothing a value holds can change the statement. Parameters are counted from 0 and are
// NULL until bound; a bound value stays until it is bound again. Each run goes in the connection's
// explicit transaction, or in one of its own committed at once. Every failure is an
// EDatabaseError; the statement belongs to the connection as it was opened and refuses to run
// once that connection was closed.
class TPreparedStatement {
public:
  TPreparedStatement(TSQLConnection& aConnection, const QString& aSQL);
  ~TPreparedStatement();
  TPreparedStatement(const TPreparedStatement&) = delete;
  TPreparedStatement& operator=(const TPreparedStatement&) = delete;

  int ParamCount() const;

  void SetNull(int aParam);
  void SetInteger(int aParam, int aValue) { SetBigInt(aParam, aValue); }
  void SetBigInt(int aParam, qint64 aValue);
  // Into an exact number the value is rounded to its decimals, half away from zero.
  void SetFloat(int aParam, double aValue);
  // An exact decimal text with a point ("12.50", "-3"), kept exact into NUMERIC and DECIMAL;
  // decimals beyond the parameter's are rounded half away from zero.
  void SetDecimal(int aParam, const QString& aDecimal);
  // An invalid date binds NULL.
  void SetDate(int aParam, const QDate& aValue);
  // A CHAR or VARCHAR, or a text blob of any length.
  void SetString(int aParam, const QString& aValue);
  // The bytes as they stand into a blob (an image, any binary content), of any length.
  void SetBytes(int aParam, const QByteArray& aValue);

  // Runs the statement with the values bound now.
  void Execute();
  // The rows the last run inserted, changed or deleted (over a server this asks it once more).
  int RowsAffected();
  // A column of the row the last run returned (INSERT ... RETURNING): a whole number, a scaled
  // one as a double, or a text; a null QVariant for NULL.
  QVariant Returned(int aColumn) const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> oImpl;
};
