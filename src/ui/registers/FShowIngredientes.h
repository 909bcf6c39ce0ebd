#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmShowIngredientes;
}
class TDataSource;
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

public slots:
  void FormShow();
  void btnBuscarClick();
  void btnSainrClick();
  void grdIngredienteDblClick();

protected:
  void showEvent(QShowEvent* aEvent) override;

private:
  std::unique_ptr<Ui::TfrmShowIngredientes> oUi;
  TSimpleDataSet* SDSIngrediente;  // the browser's own result set, bound by the first search
  TDataSource* DsINgrediente;      // links the grid to it
};

// The browser while it is open.
extern TfrmShowIngredientes* frmShowIngredientes;
