// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/registers/FIngrediente.h"

#include "platform/Forms.h"
#include "ui/common/Ask.h"
#include "ui/common/Handlers.h"
#include "platform/Notation.h"
#include "data/uDBConfiguration.h"

#include "ui_FIngrediente.h"

// Takes the typed name, unit and price to the book through TDBConfig: as a new row or, once
// ExecuteToAlter has set oIsAlter, oID and oMarca, as a change to that row. Both save buttons go
// through Salvar, whose argument only decides whether the dialog closes afterwards. The mark is
// read before the dialog is shown and handed back with the save, so a row that changed or vanished
// meanwhile leads to a question to the user.
TfrmIngrediente* frmIngrediente = nullptr;

TfrmIngrediente::TfrmIngrediente(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmIngrediente>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  oUi->edtIngrediente->setFocus();
  OnClick(oUi->btnSalvarFechar, this, &TfrmIngrediente::btnSalvarFecharClick);
  OnClick(oUi->btnSalvarNovo, this, &TfrmIngrediente::btnSalvarNovoClick);
  OnClick(oUi->btnCancelar, this, &TfrmIngrediente::btnCancelarClick);
}

// Defined here because the header only forward-declares Ui::TfrmIngrediente, and unique_ptr needs
// the complete type to delete it.
TfrmIngrediente::~TfrmIngrediente() = default;

bool TfrmIngrediente::Salvar(bool aNovo) {
  const QString lUnidade = oUi->edtUnidadeMedida->text();
  const QString lPreco = Notation::RegionalDecimalFromText(oUi->edtPreco->text());
  const QString lIngrediente = oUi->edtIngrediente->text();
  TDBConfig* lDB = TDBConfig::GetInstance();
  // Without a mark there is nothing to compare, so the change is written with no conflict
  // question.
  if (oIsAlter && oMarca.isEmpty()) {
    if (!lDB->AlterIngrediente(oID, lIngrediente, lUnidade, lPreco)) return true;
  } else if (oIsAlter) {
    // Another program's change since the dialog opened is replaced only when the user says so.
    const TDBConfig::TAlteracao lAlteracao = lDB->AlterIngredienteSeIgual(oID, lIngrediente, lUnidade, lPreco, oMarca);
    bool lSaved = lAlteracao == TDBConfig::TAlteracao::Gravada;
    if (lAlteracao == TDBConfig::TAlteracao::MudouNoLivro || lAlteracao == TDBConfig::TAlteracao::ExcluidaNoLivro) {
      switch (AskConflict(this, QStringLiteral("este ingrediente"), QStringLiteral("novo ingrediente"),
                          lAlteracao == TDBConfig::TAlteracao::ExcluidaNoLivro)) {
        case TRespostaConflito::Substituir:
          lSaved = lDB->AlterIngrediente(oID, lIngrediente, lUnidade, lPreco);
          break;
        case TRespostaConflito::SalvarComoNovo:
          lSaved = lDB->SaveIngrediente(lIngrediente, lUnidade, lPreco);
          // What was typed now has a row of its own, so a later save from this dialog must not aim
          // at oID again.
          if (lSaved) oIsAlter = false;
          break;
        case TRespostaConflito::Voltar:
          // The one path that returns false: it skips close() and keeps btnSalvarNovoClick from
          // clearing the boxes.
          return false;
      }
    }
    if (!lSaved) return true;
    // The dialog may stay open after this save; with the old mark, the next one would take our own
    // write for another program's change.
    if (oIsAlter) oMarca = lDB->MarcaIngredienteNoLivro(oID);
  } else {
    if (!lDB->SaveIngrediente(lIngrediente, lUnidade, lPreco)) return true;
  }
  if (!aNovo) close();
  return true;
}

void TfrmIngrediente::btnSalvarFecharClick() { Salvar(false); }

void TfrmIngrediente::btnSalvarNovoClick() {
  if (!Salvar(true)) return;
  oUi->edtPreco->clear();
  oUi->edtUnidadeMedida->clear();
  oUi->edtIngrediente->clear();
}

void TfrmIngrediente::btnCancelarClick() { close(); }

void TfrmIngrediente::ExecuteToAlter(int aID, const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  oIsAlter = true;
  oID = aID;
  // The row as the book holds it as the dialog opens; none for one that is not there.
  oMarca = TDBConfig::GetInstance()->MarcaIngredienteNoLivro(aID);
  oUi->edtPreco->setText(Notation::RegionalText(aPreco, 2));
  oUi->edtUnidadeMedida->setText(aUnidade);
  oUi->edtIngrediente->setText(aIngrediente);
  exec();
}
