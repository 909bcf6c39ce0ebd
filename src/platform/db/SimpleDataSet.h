// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SqlConnection.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

// A value of the current row, read by kind. A NULL reads as empty text, 0, the zero date-time or false.
class TField {
public:
  TField() = default;
  TField(const TFieldDef& aDef, const QVariant& aValue) : oDef(aDef), oValue(aValue) {}

  QString FieldName() const { return oDef.Name; }
  bool IsNull() const { return oValue.isNull(); }
  QVariant Value() const { return oValue; }
  int AsInteger() const;
  double AsFloat() const;
  QDateTime AsDateTime() const;
  QString AsString() const;
  bool AsBoolean() const;

private:
  TFieldDef oDef;
  QVariant oValue;
};

// Our stand-in for the simple client data set: opening runs the command text on the connection and
// fetches every row into memory; the rows are then walked with First/Next/Eof.
class TSimpleDataSet : public QObject {
  Q_OBJECT

public:
  explicit TSimpleDataSet(QObject* aParent = nullptr);

  TSQLConnection* Connection() const { return oConnection; }
  void SetConnection(TSQLConnection* aConnection) { oConnection = aConnection; }
  QString CommandText() const { return oCommandText; }
  void SetCommandText(const QString& aText) { oCommandText = aText; }

  void Open();
  // Opens the data set now and fetches its rows when something first reads them: a browse set
  // that no grid shows costs nothing.
  void OpenOnDemand();
  void Close();
  bool Active() const { return oActive; }
  // Runs the same command text again; the current row stays where it was when it still exists.
  void Refresh();

  void First() { oRecNo = 0; }
  void Next() {
    if (oRecNo < RecordCount()) ++oRecNo;
  }
  bool Eof() const { return oRecNo >= RecordCount(); }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const { return static_cast<int>(Result().Rows.size()); }
  int RecNo() const { return oRecNo; }  // counted from 0
  void SetRecNo(int aRecNo);

  int FieldCount() const { return static_cast<int>(Result().Fields.size()); }
  const TFieldDef& FieldDef(int aIndex) const { return Result().Fields.at(aIndex); }
  int FindField(const QString& aName) const;  // -1 when absent; letter case ignored
  // A field of the current row; with no current row its value is NULL.
  TField FieldByName(const QString& aName) const;
  QVariant Value(int aRow, int aColumn) const { return Result().Rows.at(aRow).at(aColumn); }

signals:
  // After every open, close and refresh.
  void DataChanged();

private:
  void Load();
  const TQueryResult& Result() const;

  TSQLConnection* oConnection = nullptr;
  QString oCommandText;
  bool oActive = false;
  mutable bool oPending = false;  // opened on demand, rows not fetched yet
  mutable TQueryResult oResult;
  mutable QHash<QString, int> oFieldIndex;  // case-folded name -> column
  int oRecNo = 0;
};
