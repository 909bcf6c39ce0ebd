// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmShowResponsaveis;
}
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

private:
  void grdReponsavelDblClick(TSimpleDataSet* aSDSResponsavel);

  std::unique_ptr<Ui::TfrmShowResponsaveis> oUi;
};

// The browser while it is open.
extern TfrmShowResponsaveis* frmShowResponsaveis;
