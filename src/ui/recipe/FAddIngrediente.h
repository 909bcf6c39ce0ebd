// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TfrmAddIngrediente;
}

// The ingredient picker: one registered ingredient and its quantity for a line of the recipe
// editor, with "Novo" to register an ingredient on the way.
class TfrmAddIngrediente : public QDialog {
  Q_OBJECT

public:
  explicit TfrmAddIngrediente(QWidget* aOwner = nullptr);
  ~TfrmAddIngrediente() override;

  // Shows the picker modally; once it has closed, however, gives the chosen ingredient's name,
  // unit and identifier and the typed quantity. No ingredient chosen raises EListError(-1).
  void Execute(QString& aIngrediente, QString& aUnidade, double& aQtde, QString& aID);

private:
  void FormCreate();
  void FormDestroy();
  void FormShow();
  void edtQtdeKeyPress(QObject* aSender, QChar& aKey);
  void btnSalvarClick();
  void btnNovoClick();
  void FillCombo();

  std::unique_ptr<Ui::TfrmAddIngrediente> oUi;
  std::unique_ptr<QStringList> oLstIngredientes;
  std::unique_ptr<QStringList> oLstUnidades;
  std::unique_ptr<QStringList> oLstID;
};

// The picker while it is open.
extern TfrmAddIngrediente* frmAddIngrediente;
