// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FCopias.h"

#include "platform/Forms.h"
#include "platform/Notation.h"
#include "ui/common/Ask.h"
#include "ui/common/Handlers.h"

#include "ui_FCopias.h"

// Lets the user choose which backup file to restore and hands back its path; nothing is restored
// here. Execute fills the list and blocks in exec(), the handlers store the choice in oArquivo
// before closing, and Execute returns it.
TfrmCopias* frmCopias = nullptr;

const QString kFiltroCopia = QStringLiteral("Cópias de segurança (*.fbk)");
const QString kPastaCopia = QStringLiteral("CopiaSeguranca");

TfrmCopias::TfrmCopias(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmCopias>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  OnClick(oUi->btnRestaurar, this, &TfrmCopias::btnRestaurarClick);
  OnClick(oUi->btnOutroArquivo, this, &TfrmCopias::btnOutroArquivoClick);
  OnClick(oUi->btnCancelar, this, &TfrmCopias::btnCancelarClick);
  OnSignal(oUi->lstCopias, &QTreeWidget::itemDoubleClicked, this, &TfrmCopias::btnRestaurarClick);
}

// Defined here, where Ui::TfrmCopias is complete, as the unique_ptr needs to delete it.
TfrmCopias::~TfrmCopias() = default;

QString TfrmCopias::Execute(const QList<TCopiasAutomaticas::TCopia>& aCopias) {
  // Rows are added in this list's order, so row 2 is oCopias.at(2); sorting the widget would break
  // that.
  oCopias = aCopias;
  // Without this, cancelling a second Execute would return the earlier choice.
  oArquivo.clear();
  oUi->lstCopias->clear();
  for (const TCopiasAutomaticas::TCopia& lCopia : aCopias)
    new QTreeWidgetItem(oUi->lstCopias, {Notation::RegionalDateText(lCopia.Dia), QString::number(lCopia.Receitas)});
  if (oUi->lstCopias->topLevelItemCount() > 0) oUi->lstCopias->setCurrentItem(oUi->lstCopias->topLevelItem(0));
  oUi->lstCopias->resizeColumnToContents(0);
  exec();
  return oArquivo;
}

void TfrmCopias::btnRestaurarClick() {
  const int lLinha = oUi->lstCopias->indexOfTopLevelItem(oUi->lstCopias->currentItem());
  // With no current item the index is -1, and the dialog stays open.
  if (lLinha < 0 || lLinha >= oCopias.size()) return;
  oArquivo = oCopias.at(lLinha).Arquivo;
  accept();
}

void TfrmCopias::btnOutroArquivoClick() {
  const QString lArquivo = AskFileName(this, {QStringLiteral("dlgRestaurarCopia"), QStringLiteral("Restaurar Cópia"),
                                              kFiltroCopia, kPastaCopia, QString(), false, QString()});
  if (lArquivo.isEmpty()) return;
  oArquivo = lArquivo;
  accept();
}

void TfrmCopias::btnCancelarClick() { reject(); }
