// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exchange/FExportar.h"

#include "ui_FExportar.h"

#include "ui/common/Ask.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "ui/common/Handlers.h"

#include "exchange/RecipeFile.h"
#include "exchange/TextFile.h"

#include <QDir>
#include <QFileInfo>

// Writes recipes to a file the user names. The caller hands the book and an optional selection to
// Execute, which prepares the two choices and blocks until the dialog closes. The export button
// turns the checked choice into one list for WriteRecipeFile. Recipes are held as plain pointers,
// so they must stay alive while the dialog is open.
TfrmExportar* frmExportar = nullptr;

TfrmExportar::TfrmExportar(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmExportar>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  oUi->edtArquivo->setText(QDir::home().filePath(QStringLiteral("receitas.mmf")));
  OnClick(oUi->btnProcurar, this, &TfrmExportar::btnProcurarClick);
  OnClick(oUi->btnExportar, this, &TfrmExportar::btnExportarClick);
  OnClick(oUi->btnCancelar, this, &TfrmExportar::btnCancelarClick);
}

TfrmExportar::~TfrmExportar() = default;

void TfrmExportar::Execute(const QList<const TReceita*>& aLivro, const TReceita* aSelecionada) {
  oLivro = aLivro;
  oSelecionada = aSelecionada;
  oUi->rbLivro->setText(QStringLiteral("Todo o livro (%1 receitas)").arg(aLivro.size()));
  // Without a selection only the whole book can be chosen.
  oUi->rbReceita->setEnabled(aSelecionada != nullptr);
  if (aSelecionada) oUi->rbReceita->setText(QStringLiteral("Só a receita selecionada: %1").arg(aSelecionada->Titulo()));
  (aSelecionada ? oUi->rbReceita : oUi->rbLivro)->setChecked(true);
  exec();
}

void TfrmExportar::btnProcurarClick() {
  AskFileInto(this, oUi->edtArquivo,
              {QStringLiteral("dlgExportarReceitas"), QStringLiteral("Exportar Receitas"),
               QStringLiteral("MealMaster (*.mmf);;JSON-LD (*.json)"), QStringLiteral("Receitas"),
               oUi->edtArquivo->text().trimmed(), true, QString()});
}

void TfrmExportar::btnExportarClick() {
  const QString lArquivo = NamedFile(oUi->edtArquivo, QStringLiteral("Escolha o arquivo para as receitas."));
  if (lArquivo.isEmpty()) return;
  // The pointer is tested as well as the button, so a null recipe cannot become the list's single
  // entry.
  const QList<const TReceita*> lReceitas =
      oUi->rbReceita->isChecked() && oSelecionada ? QList<const TReceita*>{oSelecionada} : oLivro;
  // A format error is reported here and leaves the dialog open for another try; other exceptions
  // pass on to the guard around the click.
  try {
    WriteRecipeFile(lReceitas, lArquivo);
  } catch (const EFormatError& e) {
    ShowErrorBox(QStringLiteral("As receitas não foram exportadas.\n\n%1").arg(e.Message()));
    return;
  }
  ShowInformation(QStringLiteral("%1 receita(s) exportada(s) para \"%2\".")
                      .arg(lReceitas.size())
                      .arg(QFileInfo(lArquivo).fileName()));
  accept();
}

void TfrmExportar::btnCancelarClick() { reject(); }
