// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/common/DBGridBinding.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QDialog;
class QLineEdit;
class QTableView;
class TDataSource;
class TSimpleDataSet;

// What a browser is made of: its controls, the names of its result set and of the link to the
// grid, the grid's columns, the search it runs and the register it opens on a row.
struct TBrowserParts {
  QTableView* Grid = nullptr;
  QLineEdit* SearchBox = nullptr;
  QAbstractButton* Buscar = nullptr;
  QAbstractButton* Sair = nullptr;
  QString DataSetName;
  QString DataSourceName;
  QList<TGridColumn> Columns;
  // Fills the result set with the rows whose name contains the text.
  std::function<void(TSimpleDataSet* aDataSet, const QString& aText)> Search;
  // Opens the register on the result set's current row and returns when it has closed.
  std::function<void(TSimpleDataSet* aDataSet)> OpenRegister;
};

// The one shape of the browsers: the search runs when the browser is shown and on "Buscar", "Sair"
// closes it, and a double-click on the grid opens the register on the row, after which the rows of
// the same search are shown as they now stand, on every path.
class TBrowser : public QObject {
public:
  TBrowser(QDialog* aForm, TBrowserParts aParts);

  TSimpleDataSet* DataSet() const { return oDataSet; }

private:
  void FormShow();
  void btnBuscarClick();
  void btnSairClick();
  void grdDblClick();

  QDialog* oForm;
  TBrowserParts oParts;
  TSimpleDataSet* oDataSet;  // the browser's own result set, bound by the first search
  TDataSource* oDataSource;  // links the grid to it
};
