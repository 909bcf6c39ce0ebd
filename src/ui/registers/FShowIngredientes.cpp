// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/registers/FShowIngredientes.h"

#include "ui/common/Browser.h"
#include "ui/registers/FIngrediente.h"
#include "platform/Forms.h"
#include "platform/db/SimpleDataSet.h"
#include "data/uDBConfiguration.h"

#include "ui_FShowIngredientes.h"

// Hands the grid, search box, buttons and column list to a TBrowser, together with two callbacks
// that hold what is particular to ingredients. One fills the data set from TDBConfig for a search
// text; the other takes the data set of a double-clicked row, reads its fields and opens the
// register on them.
TfrmShowIngredientes* frmShowIngredientes = nullptr;

TfrmShowIngredientes::TfrmShowIngredientes(QWidget* aParent)
    : QDialog(aParent), oUi(std::make_unique<Ui::TfrmShowIngredientes>()) {
  oUi->setupUi(this);
  // Must follow setupUi, which creates the widgets whose pointers are passed here.
  new TBrowser(this, {oUi->grdIngrediente,
                      oUi->edtBuscar,
                      oUi->btnBuscar,
                      oUi->btnSainr,
                      QStringLiteral("SDSIngrediente"),
                      QStringLiteral("DsINgrediente"),
                      {{QStringLiteral("NOME"), QStringLiteral("Ingrediente"), 230},
                       {QStringLiteral("UNIDADE"), QStringLiteral("Unidade"), 54},
                       {QStringLiteral("PRECO"), QStringLiteral("Preço R$"), 81}},
                      [](TSimpleDataSet* aDataSet, const QString& aText) {
                        TDBConfig::GetInstance()->SearchIngredientes(aDataSet, aText);
                      },
                      [this](TSimpleDataSet* aDataSet) { grdIngredienteDblClick(aDataSet); }});
}

TfrmShowIngredientes::~TfrmShowIngredientes() = default;

void TfrmShowIngredientes::Execute() { exec(); }

void TfrmShowIngredientes::grdIngredienteDblClick(TSimpleDataSet* aSDSIngrediente) {
  // Has to outlive the modal ExecuteToAlter call below, so it is a local of the whole handler.
  TFormScope<TfrmIngrediente> lForm(frmIngrediente);
  const QString lUnidade = aSDSIngrediente->FieldByName(QStringLiteral("Unidade")).AsString();
  const double lPreco = aSDSIngrediente->FieldByName(QStringLiteral("Preco")).AsFloat();
  const QString lNome = aSDSIngrediente->FieldByName(QStringLiteral("NOME")).AsString();
  // ID is not a grid column, yet the search result must carry it: it tells the register which row
  // to change.
  const int lID = aSDSIngrediente->FieldByName(QStringLiteral("ID")).AsInteger();
  // Name comes before unit here, unlike the reading order above; both are strings, so the compiler
  // would accept a swap.
  lForm->ExecuteToAlter(lID, lNome, lUnidade, lPreco);
}
