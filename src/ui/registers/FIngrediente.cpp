#include "FIngrediente.h"

#include "Forms.h"
#include "Handlers.h"
#include "uDBConfiguration.h"

#include "ui_FIngrediente.h"

#include <QLocale>

#include <cmath>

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

double TfrmIngrediente::PrecoFromText(const QString& aText) {
  QLocale lLocale;
  // Without this, "1.234" would read as a thousand two hundred and thirty-four under pt_BR.
  lLocale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool lOk = false;
  const double lPreco = lLocale.toDouble(aText, &lOk);
  // "inf" and "nan" parse, but no statement could hold them.
  return lOk && std::isfinite(lPreco) ? lPreco : 0.0;
}

QString TfrmIngrediente::PrecoToText(double aPreco) {
  QLocale lLocale;
  lLocale.setNumberOptions(QLocale::OmitGroupSeparator);
  return lLocale.toString(aPreco, 'f', 2);
}

void TfrmIngrediente::Salvar(bool aNovo) {
  const QString lUnidade = oUi->edtUnidadeMedida->text();
  const double lPreco = PrecoFromText(oUi->edtPreco->text());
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
  oUi->edtPreco->setText(PrecoToText(aPreco));
  oUi->edtUnidadeMedida->setText(aUnidade);
  oUi->edtIngrediente->setText(aIngrediente);
  exec();
}
