// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmImportar;
}
struct TResumoImportacao;

// The import of a recipe file: the file, the responsible person the recipes get (the first in name
// order unless another is chosen), a progress that can be cancelled, and the summary at the end.
class TfrmImportar : public QDialog {
  Q_OBJECT

public:
  explicit TfrmImportar(QWidget* aParent = nullptr);
  ~TfrmImportar() override;

  // What the summary box says of an import.
  static QString TextoResumo(const TResumoImportacao& aResumo);

private:
  void btnProcurarClick();
  void btnImportarClick();
  void btnCancelarClick();

  std::unique_ptr<Ui::TfrmImportar> oUi;
  QStringList oIDs;  // the responsible persons' identifiers, in the order of the box
};

// The import dialog while it is open.
extern TfrmImportar* frmImportar;
