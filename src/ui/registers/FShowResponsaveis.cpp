#include "FShowResponsaveis.h"

#include "DBGridBinding.h"
#include "DataSource.h"
#include "FResponsavel.h"
#include "Forms.h"
#include "SimpleDataSet.h"
#include "uDBConfiguration.h"

#include "ui_FShowResponsaveis.h"

TfrmShowResponsaveis* frmShowResponsaveis = nullptr;

TfrmShowResponsaveis::TfrmShowResponsaveis(QWidget* aParent)
    : QDialog(aParent),
      oUi(std::make_unique<Ui::TfrmShowResponsaveis>()),
      SDSResponsavel(new TSimpleDataSet(this)),
      DSResp(new TDataSource(this)) {
  oUi->setupUi(this);
  SDSResponsavel->setObjectName(QStringLiteral("SDSResponsavel"));
  DSResp->setObjectName(QStringLiteral("DSResp"));
  DSResp->SetDataSet(SDSResponsavel);
  // The telephone column shows the stored digits as they are, without the register's mask.
  auto* lGrid = new TDBGridBinding(oUi->grdReponsavel, DSResp,
                                   {{QStringLiteral("NOME"), QStringLiteral("Nome"), 253},
                                    {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 98}});
  ApplyDialogStyle(this);
  oUi->grdReponsavel->setFocus();
  connect(lGrid, &TDBGridBinding::DblClick, this, &TfrmShowResponsaveis::grdReponsavelDblClick);
  connect(oUi->btnBuscar, &QPushButton::clicked, this, &TfrmShowResponsaveis::btnBuscarClick);
  connect(oUi->btnSair, &QPushButton::clicked, this, &TfrmShowResponsaveis::btnSairClick);
}

TfrmShowResponsaveis::~TfrmShowResponsaveis() = default;

void TfrmShowResponsaveis::Execute() { exec(); }

void TfrmShowResponsaveis::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  FormShow();
}

void TfrmShowResponsaveis::FormShow() { TDBConfig::GetInstance()->SearchResp(SDSResponsavel, oUi->edtNome->text()); }

void TfrmShowResponsaveis::btnBuscarClick() {
  TDBConfig::GetInstance()->SearchResp(SDSResponsavel, oUi->edtNome->text());
}

void TfrmShowResponsaveis::btnSairClick() { close(); }

void TfrmShowResponsaveis::grdReponsavelDblClick() {
  // The register is released before the refresh, on every path.
  RunThenRefresh(SDSResponsavel, [this] {
    TFormScope<TfrmResponsavel> lForm(frmResponsavel);
    // Senha is never read: the stored password stays in the database.
    const QString lTel = SDSResponsavel->FieldByName(QStringLiteral("Telefone")).AsString();
    const QString lEmail = SDSResponsavel->FieldByName(QStringLiteral("Email")).AsString();
    const QString lLogin = SDSResponsavel->FieldByName(QStringLiteral("Login")).AsString();
    const bool lIsUser = SDSResponsavel->FieldByName(QStringLiteral("IsUser")).AsString() == QLatin1String("1");
    const QString lNome = SDSResponsavel->FieldByName(QStringLiteral("NOME")).AsString();
    const int lID = SDSResponsavel->FieldByName(QStringLiteral("ID")).AsInteger();
    lForm->ExecuteToAlter(lID, lNome, lTel, lEmail, lLogin, lIsUser);
  });
}
