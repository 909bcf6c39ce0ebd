// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/CustoReceita.h"

#include <QDialog>

#include <memory>

class QKeyEvent;
class QTreeWidgetItem;

namespace Ui {
class TfrmListaCompras;
}

// The shopping list of the recipes checked, each at its servings: one row an ingredient, summed,
// with its cost; it can be printed, exported in PDF and copied as plain text.
class TfrmListaCompras : public QDialog {
  Q_OBJECT

public:
  explicit TfrmListaCompras(QWidget* aParent = nullptr);
  ~TfrmListaCompras() override;

  // Shows the recipes of aLivro, none checked, at their yields; returns when the dialog closes.
  void Execute(const TReceitaMain& aLivro, const TPrecos& aPrecos);

  // The list of the recipes checked now.
  TListaCompras Lista() const;

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  bool lstReceitasKeyPress(QKeyEvent* aKey);
  QString TextoImpresso() const;
  void edtFiltroChange();
  void lstReceitasChange(QTreeWidgetItem* aItem, int aColuna);
  void btnImprimirClick();
  void btnExportarPDFClick();
  void btnCopiarClick();
  void btnFecharClick();
  void Atualiza();

  std::unique_ptr<Ui::TfrmListaCompras> oUi;
  const TReceitaMain* oLivro = nullptr;
  TPrecos oPrecos;
};

// The shopping list while it is open.
extern TfrmListaCompras* frmListaCompras;
