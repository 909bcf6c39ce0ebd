// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kitchen/FCustoReceita.h"

#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "ui/common/Lists.h"
#include "ui/kitchen/TabelaCusto.h"

#include "ui_FCustoReceita.h"

#include <QSpinBox>

// Shows what a recipe costs for a number of servings. Execute stores the recipe and prices, sets
// the servings box to the recipe's yield and computes once before showing the dialog; each later
// change of the box computes everything again. The recipe is held by pointer, so it must outlive
// the modal run.
TfrmCustoReceita* frmCustoReceita = nullptr;

TfrmCustoReceita::TfrmCustoReceita(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmCustoReceita>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this, TEscape::Closes);
  oUi->grdCusto->setItemDelegate(new TWholeTextDelegate(oUi->grdCusto));
  OnSignal(oUi->edtPorcoes, &QSpinBox::valueChanged, this, &TfrmCustoReceita::edtPorcoesChange);
  OnClick(oUi->btnFechar, this, &TfrmCustoReceita::btnFecharClick);
}

TfrmCustoReceita::~TfrmCustoReceita() = default;

void TfrmCustoReceita::Execute(const TReceita& aReceita, const TPrecos& aPrecos) {
  oReceita = &aReceita;
  oPrecos = aPrecos;
  oUi->lblReceita->setText(aReceita.Titulo());
  // A recipe without a yield cannot be scaled: it is costed as stored.
  const bool lEscala = aReceita.Rendimeneto() > 0;
  oUi->edtPorcoes->setEnabled(lEscala);
  if (!lEscala) oUi->edtPorcoes->setSpecialValueText(QStringLiteral("—"));
  {
    // Signals are held back while the box is set up, and the call below computes once, even when
    // the value did not change and no signal would have come.
    const QSignalBlocker lQuieto(oUi->edtPorcoes);
    // A yield beyond the box's range still opens at itself, not at a scaled-down cost.
    if (aReceita.Rendimeneto() > oUi->edtPorcoes->maximum()) oUi->edtPorcoes->setMaximum(aReceita.Rendimeneto());
    oUi->edtPorcoes->setValue(lEscala ? aReceita.Rendimeneto() : 1);
  }
  edtPorcoesChange();
  exec();
}

void TfrmCustoReceita::edtPorcoesChange() {
  // Built anew from the stored recipe each time, so repeated changes do not accumulate rounding.
  const TCustoReceita lCusto(*oReceita, oPrecos, oUi->edtPorcoes->value());
  MostraLinhasCusto(oUi->grdCusto, lCusto.Linhas(), true);
  MostraTotal(oUi->lblTotal, oUi->lblForaDoTotal, lCusto.Total(), lCusto.SemPreco());
  oUi->lblPorPorcao->setText(lCusto.TextoPorPorcao());
}

void TfrmCustoReceita::btnFecharClick() { close(); }
