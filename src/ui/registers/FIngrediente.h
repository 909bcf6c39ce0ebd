// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmIngrediente;
}

// The ingredient register: enters a new ingredient, or changes one after ExecuteToAlter.
class TfrmIngrediente : public QDialog {
  Q_OBJECT

public:
  explicit TfrmIngrediente(QWidget* aParent = nullptr);
  ~TfrmIngrediente() override;

  // Fills the dialog with one ingredient, switches it to alteration mode for aID and shows it
  // modally; returns when it closes.
  void ExecuteToAlter(int aID, const QString& aIngrediente, const QString& aUnidade, double aPreco);

private:
  void btnSalvarFecharClick();
  void btnSalvarNovoClick();
  void btnCancelarClick();
  // False when the user went back to editing: what was typed stays.
  bool Salvar(bool aNovo);

  std::unique_ptr<Ui::TfrmIngrediente> oUi;
  bool oIsAlter = false;
  int oID = 0;
  QByteArray oMarca;  // the ingredient as the dialog opened it
};

// The register while it is open.
extern TfrmIngrediente* frmIngrediente;
