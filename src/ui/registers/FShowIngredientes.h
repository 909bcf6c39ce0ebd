// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmShowIngredientes;
}
class TSimpleDataSet;

// The ingredient browser: lists the ingredients whose name contains the search text and opens the
// register on a row when it is double-clicked.
class TfrmShowIngredientes : public QDialog {
  Q_OBJECT

public:
  explicit TfrmShowIngredientes(QWidget* aParent = nullptr);
  ~TfrmShowIngredientes() override;

  // Shows the browser modally; returns when it closes.
  void Execute();

private:
  void grdIngredienteDblClick(TSimpleDataSet* aSDSIngrediente);

  std::unique_ptr<Ui::TfrmShowIngredientes> oUi;
};

// The browser while it is open.
extern TfrmShowIngredientes* frmShowIngredientes;
