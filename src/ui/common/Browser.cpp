// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Browser.h"

#include "platform/db/DataSource.h"
#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "platform/db/SimpleDataSet.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>

TBrowser::TBrowser(QDialog* aForm, TBrowserParts aParts)
    : QObject(aForm),
      oForm(aForm),
      oParts(std::move(aParts)),
      oDataSet(new TSimpleDataSet(this)),
      oDataSource(new TDataSource(this)) {
  // Children of the shape, which the form creates after its controls: they outlive the grid.
  oDataSet->setObjectName(oParts.DataSetName);
  oDataSource->setObjectName(oParts.DataSourceName);
  oDataSource->SetDataSet(oDataSet);
  // Not kept in a field: the binding makes itself a child of the grid, which deletes it.
  auto* lGrid = new TDBGridBinding(oParts.Grid, oDataSource, oParts.Columns);
  ApplyDialogStyle(oForm);
  oParts.Grid->setFocus();
  OnSignal(lGrid, &TDBGridBinding::DblClick, this, &TBrowser::grdDblClick);
  OnClick(oParts.Buscar, this, &TBrowser::btnBuscarClick);
  OnClick(oParts.Sair, this, &TBrowser::btnSairClick);
  SetOnShow(oForm, [this] { FormShow(); });
}

void TBrowser::FormShow() { oParts.Search(oDataSet, oParts.SearchBox->text()); }

void TBrowser::btnBuscarClick() { oParts.Search(oDataSet, oParts.SearchBox->text()); }

void TBrowser::btnSairClick() { oForm->close(); }

// The refresh repeats the search already made, so text typed since then waits for "Buscar".
void TBrowser::grdDblClick() {
  // The register is released before the refresh, on every path.
  RunThenRefresh(oDataSet, [this] { oParts.OpenRegister(oDataSet); });
}
