#include "FAddIngrediente.h"

#include "FIngrediente.h"
#include "FormSupport.h"
#include "Forms.h"
#include "uDBConfiguration.h"

#include <QShowEvent>


TfrmAddIngrediente* frmAddIngrediente = nullptr;

TfrmAddIngrediente::TfrmAddIngrediente(QWidget* aOwner) : QDialog(aOwner) {
  setupUi(this);
  ApplyDialogStyle(this);
  SetKeyPress(edtQtde, [this](QObject* aSender, QChar& aKey) { edtQtdeKeyPress(aSender, aKey); });
  OnClick(btnSalvar, this, &TfrmAddIngrediente::btnSalvarClick);
  OnClick(btnNovo, this, &TfrmAddIngrediente::btnNovoClick);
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

void TfrmAddIngrediente::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // A window coming back from the task bar is not shown anew.
  if (!aEvent->spontaneous()) Guarded([this] { FormShow(); });
}

void TfrmAddIngrediente::FormShow() {
  TDBConfig::GetInstance()->SearchIngForCombo(*oLstIngredientes, *oLstUnidades, *oLstID);
  FillCombo();
}

void TfrmAddIngrediente::FillCombo() {
  cmbIngrediente->clear();
  cmbIngrediente->addItems(*oLstIngredientes);
  cmbIngrediente->setCurrentIndex(-1);
}

void TfrmAddIngrediente::edtQtdeKeyPress(QObject*, QChar& aKey) {
  if (aKey != QChar(8) && aKey != QLatin1Char(',') && (aKey < QLatin1Char('0') || aKey > QLatin1Char('9')))
    aKey = QChar();
}

void TfrmAddIngrediente::btnSalvarClick() { close(); }

void TfrmAddIngrediente::btnNovoClick() {
  // The register, modal over the picker, released on every path.
  TFormScope<TfrmIngrediente> lRegister(frmIngrediente);
  lRegister->exec();
  cmbIngrediente->clear();
  oLstIngredientes->clear();
  oLstUnidades->clear();
  oLstID->clear();
  TDBConfig::GetInstance()->SearchIngForCombo(*oLstIngredientes, *oLstUnidades, *oLstID);
  FillCombo();
}

double TfrmAddIngrediente::QuantidadeOf(const QString& aText) { return TDBConfig::QuantityFromText(aText); }

void TfrmAddIngrediente::Execute(QString& aIngrediente, QString& aUnidade, double& aQtde, QString& aID) {
  aIngrediente.clear();
  aUnidade.clear();
  aID.clear();
  exec();
  aQtde = QuantidadeOf(edtQtde->text());
  const int lIndex = cmbIngrediente->currentIndex();
  aIngrediente = cmbIngrediente->currentText();
  aUnidade = ListItem(*oLstUnidades, lIndex);
  aID = ListItem(*oLstID, lIndex);
}
