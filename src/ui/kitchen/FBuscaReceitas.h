// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QHash>
#include <QPixmap>

#include <memory>

class TReceitaMain;
class TAchadosModel;

namespace Ui {
class TfrmBuscaReceitas;
}

// Finds a recipe by the words typed: the list follows each keystroke, and Enter, a double click or
// "Selecionar" chooses the recipe under the cursor.
class TfrmBuscaReceitas : public QDialog {
  Q_OBJECT

public:
  // The longer side of the cover beside the list.
  static constexpr int kCapa = 128;

  explicit TfrmBuscaReceitas(QWidget* aParent = nullptr);
  ~TfrmBuscaReceitas() override;

  // Shows the dialog modally over aLivro; the position in the book of the recipe chosen, or -1
  // when the dialog was closed without one.
  int Execute(const TReceitaMain& aLivro);

private:
  void edtBuscaChange();
  void Escolhe();
  void btnFecharClick();
  void lstReceitasChange();  // shows the cover of the recipe under the cursor, small

  std::unique_ptr<Ui::TfrmBuscaReceitas> oUi;
  std::unique_ptr<TAchadosModel> oAchados;
  int oEscolhida = -1;
  QHash<int, QPixmap> oCapas;  // by recipe identifier, once read; a null one for none
};

// The search while it is open.
extern TfrmBuscaReceitas* frmBuscaReceitas;
