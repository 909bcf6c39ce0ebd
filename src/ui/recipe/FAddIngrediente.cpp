// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recipe/FAddIngrediente.h"

#include "ui/registers/FIngrediente.h"
#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "ui/common/Lists.h"
#include "platform/Notation.h"
#include "data/uDBConfiguration.h"

#include "ui_FAddIngrediente.h"

// Runs a modal picker that hands one ingredient and its quantity back through the caller's
// reference arguments. Names, units and identifiers sit in three parallel lists filled by one
// query; the combo shows the names, so its current index finds the matching unit and identifier.
// The constructor creates the lists, showing the dialog loads them, and closing the register
// opened by the new-ingredient button loads them again.
TfrmAddIngrediente* frmAddIngrediente = nullptr;

TfrmAddIngrediente::TfrmAddIngrediente(QWidget* aOwner)
    : QDialog(aOwner), oUi(std::make_unique<Ui::TfrmAddIngrediente>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  SetKeyPress(oUi->edtQtde, [this](QObject* aSender, QChar& aKey) { edtQtdeKeyPress(aSender, aKey); });
  OnClick(oUi->btnSalvar, this, &TfrmAddIngrediente::btnSalvarClick);
  OnClick(oUi->btnNovo, this, &TfrmAddIngrediente::btnNovoClick);
  SetOnShow(this, [this] { FormShow(); });
  FormCreate();
}

TfrmAddIngrediente::~TfrmAddIngrediente() { FormDestroy(); }

void TfrmAddIngrediente::FormCreate() {
  oLstIngredientes = std::make_unique<QStringList>();
  oLstUnidades = std::make_unique<QStringList>();
  oLstID = std::make_unique<QStringList>();
}

void TfrmAddIngrediente::FormDestroy() {
  oLstIngredientes.reset();
  oLstUnidades.reset();
  oLstID.reset();
}

void TfrmAddIngrediente::FormShow() {
  TDBConfig::GetInstance()->SearchIngForCombo(*oLstIngredientes, *oLstUnidades, *oLstID);
  FillCombo();
}

void TfrmAddIngrediente::FillCombo() { ::FillCombo(oUi->cmbIngrediente, *oLstIngredientes); }

void TfrmAddIngrediente::edtQtdeKeyPress(QObject*, QChar& aKey) {
  // Backspace (8), digits and the comma pass; another key becomes a null QChar. Keys are judged
  // one at a time, so the text as a whole is only interpreted by QuantityFromText.
  if (aKey != QChar(8) && aKey != QLatin1Char(',') && (aKey < QLatin1Char('0') || aKey > QLatin1Char('9')))
    aKey = QChar();
}

// Nothing is stored here: Execute reads the widgets once exec returns.
void TfrmAddIngrediente::btnSalvarClick() { close(); }

void TfrmAddIngrediente::btnNovoClick() {
  // The register, modal over the picker, released on every path.
  TFormScope<TfrmIngrediente> lRegister(frmIngrediente);
  lRegister->exec();
  // The combo and the three lists are emptied and refilled together, so that one index keeps
  // meaning the same ingredient in all of them.
  oUi->cmbIngrediente->clear();
  oLstIngredientes->clear();
  oLstUnidades->clear();
  oLstID->clear();
  TDBConfig::GetInstance()->SearchIngForCombo(*oLstIngredientes, *oLstUnidades, *oLstID);
  FillCombo();
}

void TfrmAddIngrediente::Execute(QString& aIngrediente, QString& aUnidade, double& aQtde, QString& aID) {
  aIngrediente.clear();
  aUnidade.clear();
  aID.clear();
  exec();
  // The dialog is only hidden at this point, so its widgets still hold the input. With nothing
  // chosen the index is -1 and the unit lookup raises, after the quantity and name were already
  // assigned.
  aQtde = Notation::QuantityFromText(oUi->edtQtde->text());
  const int lIndex = oUi->cmbIngrediente->currentIndex();
  aIngrediente = oUi->cmbIngrediente->currentText();
  aUnidade = ListItem(*oLstUnidades, lIndex);
  aID = ListItem(*oLstID, lIndex);
}
