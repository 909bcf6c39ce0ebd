// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/registers/FIngrediente.h"

#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "platform/Notation.h"
#include "data/uDBConfiguration.h"

#include "ui_FIngrediente.h"

TfrmIngrediente* frmIngrediente = nullptr;

TfrmIngrediente::TfrmIngrediente(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmIngrediente>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  oUi->edtIngrediente->setFocus();
  OnClick(oUi->btnSalvarFechar, this, &TfrmIngrediente::btnSalvarFecharClick);
  OnClick(oUi->btnSalvarNovo, this, &TfrmIngrediente::btnSalvarNovoClick);
  OnClick(oUi->btnCancelar, this, &TfrmIngrediente::btnCancelarClick);
}

TfrmIngrediente::~TfrmIngrediente() = default;

void TfrmIngrediente::Salvar(bool aNovo) {
  const QString lUnidade = oUi->edtUnidadeMedida->text();
  const QString lPreco = Notation::RegionalDecimalFromText(oUi->edtPreco->text());
  const QString lIngrediente = oUi->edtIngrediente->text();
  if (oIsAlter) {
    if (!TDBConfig::GetInstance()->AlterIngrediente(oID, lIngrediente, lUnidade, lPreco)) return;
  } else {
    if (!TDBConfig::GetInstance()->SaveIngrediente(lIngrediente, lUnidade, lPreco)) return;
  }
  if (!aNovo) close();
}

void TfrmIngrediente::btnSalvarFecharClick() { Salvar(false); }

void TfrmIngrediente::btnSalvarNovoClick() {
  Salvar(true);
  oUi->edtPreco->clear();
  oUi->edtUnidadeMedida->clear();
  oUi->edtIngrediente->clear();
}

void TfrmIngrediente::btnCancelarClick() { close(); }

void TfrmIngrediente::ExecuteToAlter(int aID, const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  oIsAlter = true;
  oID = aID;
  oUi->edtPreco->setText(Notation::RegionalText(aPreco, 2));
  oUi->edtUnidadeMedida->setText(aUnidade);
  oUi->edtIngrediente->setText(aIngrediente);
  exec();
}
