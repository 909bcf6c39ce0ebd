// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/uDBConfiguration.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QTreeWidget;
class TReceita;

namespace Ui {
class TfrmReceita;
}

// The editor's ingredient list as the saving operations read it: the caption is column 0 (the
// quantity) and sub-item i is column i + 1 (unit, name, ingredient identifier).
class TLstViewRows : public IIngredienteRows {
public:
  explicit TLstViewRows(const QTreeWidget* aList) : oList(aList) {}
  int RowCount() const override;
  QString Caption(int aRow) const override;
  QString SubItem(int aRow, int aIndex) const override;

private:
  const QTreeWidget* oList;
};

// The recipe editor: enters a new recipe, or alters one of the catalogue through Alterar.
class TfrmReceita : public QDialog {
  Q_OBJECT

public:
  explicit TfrmReceita(QWidget* aOwner = nullptr);
  ~TfrmReceita() override;

  // Alteration mode for aReceita (which stays the catalogue's): fills the editor and shows it
  // modally; returns when it closes.
  void Alterar(const TReceita* aReceita);

  // What a save in a book without any responsible person says, before it offers the register.
  static QString SemResponsavelText();

private:
  void FormCreate();
  void FormDestroy();
  void edtRendimentoKeyPress(QObject* aSender, QChar& aKey);
  void btnAddClick();
  void btnRmvClick();
  void btnCancelarClick();
  void btnSalvarFecharClick();
  void btnSalvarNovoClick();
  void Salvar(bool aNovo);
  void OfereceCadastroResponsavel();
  void AddRow(const QString& aQuantidade, const QString& aUnidade, const QString& aNome, const QString& aID);

  std::unique_ptr<Ui::TfrmReceita> oUi;
  bool oIsAlter = false;
  int oID = 0;
  QByteArray oMarca;  // the recipe as the editor opened it, to find another's change at the save
  std::unique_ptr<QStringList> oLstResponsavel;
  std::unique_ptr<QStringList> oLstIDResp;
};

// The editor while it is open.
extern TfrmReceita* frmReceita;
