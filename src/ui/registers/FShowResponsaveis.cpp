// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/registers/FShowResponsaveis.h"

#include "ui/common/Browser.h"
#include "ui/registers/FResponsavel.h"
#include "platform/Forms.h"
#include "platform/db/SimpleDataSet.h"
#include "data/uDBConfiguration.h"

#include "ui_FShowResponsaveis.h"

// Joins the person search of TDBConfig to the register dialog by way of a TBrowser, which receives
// the widgets, the two visible columns and a callback for each direction. A search text goes out
// to SearchResp, which gets the data set to work on; a double-clicked row comes back as a data
// set, whose fields are copied into locals and passed to the modal register.
TfrmShowResponsaveis* frmShowResponsaveis = nullptr;

TfrmShowResponsaveis::TfrmShowResponsaveis(QWidget* aParent)
    : QDialog(aParent), oUi(std::make_unique<Ui::TfrmShowResponsaveis>()) {
  oUi->setupUi(this);
  // The telephone column shows the stored digits as they are, without the register's mask.
  new TBrowser(this, {oUi->grdReponsavel,
                      oUi->edtNome,
                      oUi->btnBuscar,
                      oUi->btnSair,
                      QStringLiteral("SDSResponsavel"),
                      QStringLiteral("DSResp"),
                      {{QStringLiteral("NOME"), QStringLiteral("Nome"), 253},
                       {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 98}},
                      [](TSimpleDataSet* aDataSet, const QString& aText) {
                        TDBConfig::GetInstance()->SearchResp(aDataSet, aText);
                      },
                      [this](TSimpleDataSet* aDataSet) { grdReponsavelDblClick(aDataSet); }});
}

TfrmShowResponsaveis::~TfrmShowResponsaveis() = default;

void TfrmShowResponsaveis::Execute() { exec(); }

void TfrmShowResponsaveis::grdReponsavelDblClick(TSimpleDataSet* aSDSResponsavel) {
  TFormScope<TfrmResponsavel> lForm(frmResponsavel);
  // Senha is never read: the stored password stays in the database.
  const QString lTel = aSDSResponsavel->FieldByName(QStringLiteral("Telefone")).AsString();
  // Email, Login, IsUser and ID are not shown in the grid, but the search result must still supply
  // them for this handler.
  const QString lEmail = aSDSResponsavel->FieldByName(QStringLiteral("Email")).AsString();
  const QString lLogin = aSDSResponsavel->FieldByName(QStringLiteral("Login")).AsString();
  // The flag is compared as text: "1" gives true, while "0", an empty text or anything else gives
  // false and leaves the register's user box unticked.
  const bool lIsUser = aSDSResponsavel->FieldByName(QStringLiteral("IsUser")).AsString() == QLatin1String("1");
  const QString lNome = aSDSResponsavel->FieldByName(QStringLiteral("NOME")).AsString();
  const int lID = aSDSResponsavel->FieldByName(QStringLiteral("ID")).AsInteger();
  // Four strings in a row: a swapped pair would compile and put, say, the e-mail in the login box.
  lForm->ExecuteToAlter(lID, lNome, lTel, lEmail, lLogin, lIsUser);
}
