// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFile.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TfrmImportarInternet;
}

// A recipe taken from a web page: the address, the page fetched under a progress that can be
// cancelled, the recipe it publishes shown (title, yield, lines, cover) for the cook to confirm, and
// only then imported, as a JSON-LD file's recipe is, with its photo as the cover.
class TfrmImportarInternet : public QDialog {
  Q_OBJECT

public:
  explicit TfrmImportarInternet(QWidget* aParent = nullptr);
  ~TfrmImportarInternet() override;

private:
  void btnBuscarClick();
  void btnImportarClick();
  void btnCancelarClick();
  void edtEnderecoChange();
  void Mostra();  // the recipe read, or nothing

  std::unique_ptr<Ui::TfrmImportarInternet> oUi;
  QStringList oIDs;   // the responsible persons' identifiers, in the order of the box
  TRecipeFile oLida;  // the page's recipe, once read
  QString oEndereco;  // of the page it came from
};

extern TfrmImportarInternet* frmImportarInternet;
