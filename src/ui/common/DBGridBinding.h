// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTableView;
class TDataSource;
class TSimpleDataSet;

// A column of a browser's grid: the field it shows, its title and its width in pixels.
struct TGridColumn {
  QString FieldName;
  QString Title;
  int Width = 64;
};

// What makes a QTableView the browsers' data grid: it shows only the listed columns, in their order,
// with their titles and widths, whatever else the query returns; the data set's current row follows
// the grid's and is shown again after every refresh; and a double-click anywhere on the rows' area,
// also where there is no row, is reported.
class TDBGridBinding : public QObject {
  Q_OBJECT

public:
  TDBGridBinding(QTableView* aGrid, TDataSource* aDataSource, const QList<TGridColumn>& aColumns);

signals:
  void DblClick();

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  void ApplyColumns();

  QTableView* oGrid;
  // Kept from the start: the filter still sees the viewport's last events while the grid is being
  // destroyed, when the grid can no longer be asked for it.
  QObject* oViewport;
  TDataSource* oDataSource;
  QList<TGridColumn> oColumns;
};

// Runs aAction (a register opened on the grid's row), then refreshes aDataSet so that the grid shows
// the rows of the same search as they now stand; the refresh runs also when aAction ends with an
// error, which then goes on to the caller.
void RunThenRefresh(TSimpleDataSet* aDataSet, const std::function<void()>& aAction);
