// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CustoReceita.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmCustoReceita;
}

// What one recipe costs at the register's current prices, for the servings in "Porções".
class TfrmCustoReceita : public QDialog {
  Q_OBJECT

public:
  explicit TfrmCustoReceita(QWidget* aParent = nullptr);
  ~TfrmCustoReceita() override;

  // Shows the cost of aReceita at aPrecos modally, starting at its yield; returns when it closes.
  void Execute(const TReceita& aReceita, const TPrecos& aPrecos);

private:
  void edtPorcoesChange();
  void btnFecharClick();

  std::unique_ptr<Ui::TfrmCustoReceita> oUi;
  const TReceita* oReceita = nullptr;
  TPrecos oPrecos;
};

// The cost while it is open.
extern TfrmCustoReceita* frmCustoReceita;
