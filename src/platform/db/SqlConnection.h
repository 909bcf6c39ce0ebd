// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DatabaseError.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

// One column of a query result as the data set keeps it.
struct TFieldDef {
  QString Name;  // the alias the database gives, as it gives it (unquoted names in upper case)
  int SqlType = 0;
  int Scale = 0;  // negative for scaled numerics: NUMERIC(15,2) comes back with scale -2
};

// A fully fetched query result.
struct TQueryResult {
  QVector<TFieldDef> Fields;
  QVector<QVector<QVariant>> Rows;  // a null value is a null QVariant
};

// What the database's own metadata says of one column of its tables: the limits a value must keep
// to be stored whole.
struct TColumnInfo {
  int CharacterLength = 0;  // CHAR and VARCHAR: the width in characters; 0 for every other kind
  bool Exact = false;       // a whole or exact decimal number (SMALLINT, INTEGER, BIGINT, NUMERIC, DECIMAL)
  int Scale = 0;            // exact numbers: the digits after the point
  QString Largest;          // exact numbers: the largest value it takes, as decimal text ("9999999999999.99")
};

// The characters of a text as the database counts them: one beyond the basic plane is one, not two.
int CharacterCount(const QString& aText);

// One row of a forward cursor, valid only during the call that hands it over. Values are decoded
// only when read, straight from the fetch buffer; a NULL reads as 0, the empty text or the null date.
class TCursorRow {
public:
  virtual ~TCursorRow() = default;
  virtual bool IsNull(int aColumn) const = 0;
  virtual int AsInteger(int aColumn) const = 0;
  virtual double AsFloat(int aColumn) const = 0;
  virtual QString AsString(int aColumn) const = 0;  // text columns and text blobs
  virtual QDate AsDate(int aColumn) const = 0;
  virtual QVariant Value(int aColumn) const = 0;  // what a fetched result holds
};

// How a transaction sees the others: as the connection's parameters say, or one unchanging
// read-only view of the whole book, so that several queries read one state of it.
enum class TIsolation { Configured, ReadSnapshot };

// Our stand-in for the connection component: a parameter list of "Name=Value" entries mapped onto
// the Firebird client's attach and transaction parameters. A statement run outside an explicit
// transaction runs in one of its own, committed at once.
class TSQLConnection {
public:
  TSQLConnection();
  ~TSQLConnection();
  TSQLConnection(const TSQLConnection&) = delete;
  TSQLConnection& operator=(const TSQLConnection&) = delete;

  QStringList& Params() { return oParams; }
  const QStringList& Params() const { return oParams; }
  // Kept for the data module's design; parameters always come from Params().
  bool LoadParamsOnConnect() const { return oLoadParamsOnConnect; }
  void SetLoadParamsOnConnect(bool aValue) { oLoadParamsOnConnect = aValue; }
  QString ConnectionName() const { return oConnectionName; }
  void SetConnectionName(const QString& aName) { oConnectionName = aName; }
  QString DriverName() const { return oDriverName; }
  void SetDriverName(const QString& aName) { oDriverName = aName; }

  void Open();
  void Close();
  bool Connected() const;
  // A connection whose server went away gives its attachment up and says so here; the next
  // statement, transaction or Ping opens it again with the same parameters (a new Session).
  bool Lost() const;
  // Whether the book answers: a lost connection tries to open again first. Raises nothing.
  bool Ping();
  // Changes with every open, never given twice in a process: whoever keeps state about the
  // database sees that the connection may now reach another file.
  quint64 Session() const;
  // The database file's FileStamp as it stood just before this session attached; empty for a
  // book reached through a server.
  QByteArray FileStampAtOpen() const;
  // The value of a "Name=Value" entry of Params() (names in any letter case); empty when absent.
  QString Param(const QString& aName) const;

  // Runs a statement that returns no rows; gives the number of rows it affected.
  int ExecuteDirect(const QString& aSQL);
  // Runs a query (or a statement with RETURNING) and fetches every row.
  TQueryResult Query(const QString& aSQL);
  // Runs a query and hands each row to aOnRow as it is fetched; nothing is kept.
  void Stream(const QString& aSQL, const std::function<void(const TCursorRow&)>& aOnRow);

  // The metadata of aTable's aColumn (names in any letter case), read from the database once a
  // connection; nullptr when the table has no such column.
  const TColumnInfo* Column(const QString& aTable, const QString& aColumn);
  // The statement Column reads every column of the book's own tables with.
  static QString ColumnSQL();

  // The parameters the program opens a book with: the file (or server:file), the login and its
  // password, in the dialect and isolation the program's statements are written for.
  static QStringList BookParams(const QString& aDatabase, const QString& aUserName, const QString& aPassword);

  void StartTransaction(TIsolation aIsolation = TIsolation::Configured);
  void Commit();
  void Rollback();
  bool InTransaction() const;

private:
  friend struct TFbConnectionAccess;  // the statements prepared on it, in this folder
  // Opens again a connection that was lost; nothing for one that is open or was closed.
  void Reattach();
  struct TImpl;
  std::unique_ptr<TImpl> oImpl;
  QStringList oParams;
  bool oLoadParamsOnConnect = false;
  QString oConnectionName;
  QString oDriverName;
};

// Runs the statements of one operation in one transaction: committed by Commit(), rolled back when
// the scope is left without it (a failed check or an error on the way).
class TTransactionScope {
public:
  explicit TTransactionScope(TSQLConnection& aConnection, TIsolation aIsolation = TIsolation::Configured);
  ~TTransactionScope();
  TTransactionScope(const TTransactionScope&) = delete;
  TTransactionScope& operator=(const TTransactionScope&) = delete;
  void Commit();

private:
  TSQLConnection& oConnection;
  bool oOwned;
  bool oDone = false;
};
