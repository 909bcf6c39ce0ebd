#include "FShowIngredientes.h"

#include "DBGridBinding.h"
#include "DataSource.h"
#include "FIngrediente.h"
#include "Forms.h"
#include "SimpleDataSet.h"
#include "uDBConfiguration.h"

#include "ui_FShowIngredientes.h"

TfrmShowIngredientes* frmShowIngredientes = nullptr;

TfrmShowIngredientes::TfrmShowIngredientes(QWidget* aParent)
    : QDialog(aParent),
      oUi(std::make_unique<Ui::TfrmShowIngredientes>()),
      SDSIngrediente(new TSimpleDataSet(this)),
      DsINgrediente(new TDataSource(this)) {
  oUi->setupUi(this);
  SDSIngrediente->setObjectName(QStringLiteral("SDSIngrediente"));
  DsINgrediente->setObjectName(QStringLiteral("DsINgrediente"));
  DsINgrediente->SetDataSet(SDSIngrediente);
  auto* lGrid = new TDBGridBinding(oUi->grdIngrediente, DsINgrediente,
                                   {{QStringLiteral("NOME"), QStringLiteral("Ingrediente"), 230},
                                    {QStringLiteral("UNIDADE"), QStringLiteral("Unidade"), 54},
                                    {QStringLiteral("PRECO"), QStringLiteral("Preço R$"), 81}});
  ApplyDialogStyle(this);
  oUi->grdIngrediente->setFocus();
  connect(lGrid, &TDBGridBinding::DblClick, this, &TfrmShowIngredientes::grdIngredienteDblClick);
  connect(oUi->btnBuscar, &QPushButton::clicked, this, &TfrmShowIngredientes::btnBuscarClick);
  connect(oUi->btnSainr, &QPushButton::clicked, this, &TfrmShowIngredientes::btnSainrClick);
}

TfrmShowIngredientes::~TfrmShowIngredientes() = default;

void TfrmShowIngredientes::Execute() { exec(); }

void TfrmShowIngredientes::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  FormShow();
}

void TfrmShowIngredientes::FormShow() {
  TDBConfig::GetInstance()->SearchIngredientes(SDSIngrediente, oUi->edtBuscar->text());
}

void TfrmShowIngredientes::btnBuscarClick() {
  TDBConfig::GetInstance()->SearchIngredientes(SDSIngrediente, oUi->edtBuscar->text());
}

void TfrmShowIngredientes::btnSainrClick() { close(); }

void TfrmShowIngredientes::grdIngredienteDblClick() {
  // The register is released before the refresh, on every path.
  RunThenRefresh(SDSIngrediente, [this] {
    TFormScope<TfrmIngrediente> lForm(frmIngrediente);
    const QString lUnidade = SDSIngrediente->FieldByName(QStringLiteral("Unidade")).AsString();
    const double lPreco = SDSIngrediente->FieldByName(QStringLiteral("Preco")).AsFloat();
    const QString lNome = SDSIngrediente->FieldByName(QStringLiteral("NOME")).AsString();
    const int lID = SDSIngrediente->FieldByName(QStringLiteral("ID")).AsInteger();
    lForm->ExecuteToAlter(lID, lNome, lUnidade, lPreco);
  });
}
