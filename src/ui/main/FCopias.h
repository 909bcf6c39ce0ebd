// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/CopiasAutomaticas.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmCopias;
}

// "Restaurar Cópia...": the book's automatic copies first, each with its day and its recipes, the
// newest chosen; "Outro Arquivo..." asks for any backup file instead.
class TfrmCopias : public QDialog {
  Q_OBJECT

public:
  explicit TfrmCopias(QWidget* aParent = nullptr);
  ~TfrmCopias() override;

  // Shows aCopias modally. The file chosen: a copy's, or the one "Outro Arquivo..." asked for;
  // empty when cancelled.
  QString Execute(const QList<TCopiasAutomaticas::TCopia>& aCopias);

private:
  void btnRestaurarClick();
  void btnOutroArquivoClick();
  void btnCancelarClick();

  std::unique_ptr<Ui::TfrmCopias> oUi;
  QList<TCopiasAutomaticas::TCopia> oCopias;
  QString oArquivo;
};

// The dialog while it is open.
extern TfrmCopias* frmCopias;

// The backup files a backup or restore asks for, and the kind of file whose folder the file dialog
// remembers: backups are written and restored from one folder, the one last used for either.
extern const QString kFiltroCopia;
extern const QString kPastaCopia;
