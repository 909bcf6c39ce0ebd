#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmShowResponsaveis;
}
class TDataSource;
class TSimpleDataSet;

// The responsible browser: lists the persons whose name contains the search text and opens the
// register on a row when it is double-clicked.
class TfrmShowResponsaveis : public QDialog {
  Q_OBJECT

public:
  explicit TfrmShowResponsaveis(QWidget* aParent = nullptr);
  ~TfrmShowResponsaveis() override;

  // Shows the browser modally; returns when it closes.
  void Execute();

public slots:
  void FormShow();
  void btnBuscarClick();
  void btnSairClick();
  void grdReponsavelDblClick();

protected:
  void showEvent(QShowEvent* aEvent) override;

private:
  std::unique_ptr<Ui::TfrmShowResponsaveis> oUi;
  TSimpleDataSet* SDSResponsavel;  // the browser's own result set, bound by the first search
  TDataSource* DSResp;             // links the grid to it
};

// The browser while it is open.
extern TfrmShowResponsaveis* frmShowResponsaveis;
