// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/DBGridBinding.h"

#include "platform/db/DataSource.h"
#include "ui/common/Handlers.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

// Makes a table view show chosen fields of a data source and keeps the current row of both in
// step. The constructor sets titles and model before connecting; from then on each model reset
// runs ApplyColumns, which lays out the columns and returns the grid to the data set's record.
// Moving in the grid sets that record in turn.
TDBGridBinding::TDBGridBinding(QTableView* aGrid, TDataSource* aDataSource, const QList<TGridColumn>& aColumns)
    : QObject(aGrid), oGrid(aGrid), oViewport(aGrid->viewport()), oDataSource(aDataSource), oColumns(aColumns) {
  for (const TGridColumn& lColumn : oColumns) oDataSource->SetDisplayLabel(lColumn.FieldName, lColumn.Title);
  oGrid->setModel(oDataSource);
  oGrid->verticalHeader()->hide();
  // Rows as high as a line of the grid's font and a small margin, as a data grid draws them.
  oGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  oGrid->verticalHeader()->setDefaultSectionSize(oGrid->fontMetrics().height() + 4);
  oGrid->horizontalHeader()->setHighlightSections(false);
  oGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Connected after the view's own slots, so the view has taken the new rows when this runs.
  OnSignal(oDataSource, &QAbstractItemModel::modelReset, this, &TDBGridBinding::ApplyColumns);
  // The selection model belongs to the model set above, so this connection must come after
  // setModel.
  OnSignal(oGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& aCurrent) {
    if (aCurrent.isValid() && oDataSource->DataSet()) oDataSource->DataSet()->SetRecNo(aCurrent.row());
  });
  oViewport->installEventFilter(this);
  ApplyColumns();
}

void TDBGridBinding::ApplyColumns() {
  QHeaderView* lHeader = oGrid->horizontalHeader();
  for (int i = 0; i < oDataSource->columnCount(); ++i) oGrid->setColumnHidden(i, true);
  int lVisual = 0;
  int lFirst = -1;
  for (const TGridColumn& lColumn : oColumns) {
    const int lIndex = oDataSource->ColumnOf(lColumn.FieldName);
    if (lIndex < 0) continue;
    if (lFirst < 0) lFirst = lIndex;
    oGrid->setColumnHidden(lIndex, false);
    // The visual index is asked anew each time because a move shifts other columns. With listed
    // fields at 2 and 0 of three, the order becomes 2, 0, 1. A field the query lacks uses up no
    // position.
    lHeader->moveSection(lHeader->visualIndex(lIndex), lVisual++);
    oGrid->setColumnWidth(lIndex, lColumn.Width);
  }
  TSimpleDataSet* lDataSet = oDataSource->DataSet();
  // After a refresh with fewer rows the record is held to the last one: RecNo 9 of 7 rows gives
  // row 6.
  if (lFirst >= 0 && lDataSet && !lDataSet->IsEmpty())
    oGrid->setCurrentIndex(oDataSource->index(qMin(lDataSet->RecNo(), lDataSet->RecordCount() - 1), lFirst));
}

bool TDBGridBinding::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == oViewport && aEvent->type() == QEvent::MouseButtonDblClick) {
    emit DblClick();
    return true;
  }
  return QObject::eventFilter(aWatched, aEvent);
}

// If the refresh fails after a failed action, its error replaces the action's.
void RunThenRefresh(TSimpleDataSet* aDataSet, const std::function<void()>& aAction) {
  RunThen(aAction, [aDataSet] { aDataSet->Refresh(); });
}
