// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class TfrmExportar;
}
class TReceita;

// The export of the book, or of the selected recipe, to a MealMaster or JSON-LD file (by the
// file's extension), in UTF-8.
class TfrmExportar : public QDialog {
  Q_OBJECT

public:
  explicit TfrmExportar(QWidget* aParent = nullptr);
  ~TfrmExportar() override;

  // The recipes of the book, and the selected one (null when the node is no recipe); shows the
  // dialog modally and returns when it closes.
  void Execute(const QList<const TReceita*>& aLivro, const TReceita* aSelecionada);

private:
  void btnProcurarClick();
  void btnExportarClick();
  void btnCancelarClick();

  std::unique_ptr<Ui::TfrmExportar> oUi;
  QList<const TReceita*> oLivro;
  const TReceita* oSelecionada = nullptr;
};

// The export dialog while it is open.
extern TfrmExportar* frmExportar;
