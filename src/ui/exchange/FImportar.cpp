// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exchange/FImportar.h"

#include "exchange/ImagensArquivo.h"

#include "ui_FImportar.h"

#include "ui/common/Ask.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "ui/common/Lists.h"
#include "data/uDBConfiguration.h"
#include "data/Importacao.h"

#include "exchange/TextFile.h"

#include <QDir>
#include <QProgressDialog>

// Imports a recipe file into the database on behalf of a chosen responsible person. The
// constructor fills the person box and oIDs together, and the import button uses the box's
// position to pick the identifier. TImportacao does the work and reports through a callback that
// drives the progress dialog and carries a cancel back. Its summary decides the outcome: a format
// error or a cancel leaves the dialog open, and a finished import shows the counts and closes it.
TfrmImportar* frmImportar = nullptr;

TfrmImportar::TfrmImportar(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmImportar>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  FillResponsaveis(oUi->cmbResponsavel, oIDs);
  OnClick(oUi->btnProcurar, this, &TfrmImportar::btnProcurarClick);
  OnClick(oUi->btnImportar, this, &TfrmImportar::btnImportarClick);
  OnClick(oUi->btnCancelar, this, &TfrmImportar::btnCancelarClick);
}

// Defined here, where Ui::TfrmImportar is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
TfrmImportar::~TfrmImportar() = default;

// The four counts at the top appear even when zero; each later section is added only when it has
// something to tell.
QString TfrmImportar::TextoResumo(const TResumoImportacao& aResumo) {
  QString lTexto = QStringLiteral(
                       "Receitas importadas: %1\nIngredientes cadastrados: %2\n"
                       "Linhas levadas ao modo de preparo: %3\nCodificação do arquivo: %4")
                       .arg(aResumo.Receitas)
                       .arg(aResumo.IngredientesCadastrados)
                       .arg(aResumo.LinhasMovidas)
                       .arg(aResumo.Codificacao);
  // Each reason is paired with its count and the pairs are joined by semicolons, so reasons A with
  // 3 and B with 1 read "A: 3; B: 1".
  if (!aResumo.MotivosMovidas.isEmpty()) {
    QStringList lMotivos;
    for (auto lMotivo = aResumo.MotivosMovidas.cbegin(); lMotivo != aResumo.MotivosMovidas.cend(); ++lMotivo)
      lMotivos << QStringLiteral("%1: %2").arg(lMotivo.key()).arg(lMotivo.value());
    lTexto += QStringLiteral("\nLevadas ao modo de preparo por serem %1").arg(lMotivos.join(QStringLiteral("; ")));
  }
  if (aResumo.ControlesDescartados > 0)
    lTexto += QStringLiteral("\nCaracteres de controle descartados: %1").arg(aResumo.ControlesDescartados);
  if (!aResumo.Ilegiveis.isEmpty())
    lTexto += QStringLiteral("\n\nDeixadas de fora, por não se lerem (%1):\n").arg(aResumo.Ilegiveis.size()) +
              aResumo.Ilegiveis.join(u'\n');
  if (!aResumo.Deixadas.isEmpty())
    lTexto += QStringLiteral("\n\nDeixadas de fora, com texto maior que o livro guarda (%1):\n")
                  .arg(aResumo.Deixadas.size()) +
              aResumo.Deixadas.join(u'\n');
  if (aResumo.Fotos > 0) lTexto += QStringLiteral("\nFotos guardadas: %1").arg(aResumo.Fotos);
  if (!aResumo.FotosDeixadas.isEmpty())
    lTexto += QStringLiteral("\n\nImagens que não puderam ser lidas (%1):\n").arg(aResumo.FotosDeixadas.size()) +
              aResumo.FotosDeixadas.join(u'\n');
  return lTexto;
}

void TfrmImportar::btnProcurarClick() {
  AskFileInto(this, oUi->edtArquivo,
              {QStringLiteral("dlgImportarReceitas"), QStringLiteral("Importar Receitas"),
               QStringLiteral("Receitas (*.mmf *.txt *.json);;Todos os arquivos (*)"), QStringLiteral("Receitas"),
               QString(), false, QString()});
}

void TfrmImportar::btnImportarClick() {
  const QString lArquivo = NamedFile(oUi->edtArquivo, QStringLiteral("Escolha o arquivo de receitas."));
  if (lArquivo.isEmpty()) return;
  const int lPos = oUi->cmbResponsavel->currentIndex();
  // An empty box gives -1, which would be an invalid index into oIDs below.
  if (lPos < 0 || lPos >= oIDs.size()) {
    ShowInformation(QStringLiteral("Escolha o responsável pelas receitas; cadastre um se não houver nenhum."));
    return;
  }
  QProgressDialog lProgresso(QStringLiteral("Importando receitas..."), QStringLiteral("Cancelar"), 0, 100, this);
  lProgresso.setObjectName(QStringLiteral("dlgProgressoImportacao"));
  lProgresso.setWindowTitle(QStringLiteral("Importar Receitas"));
  lProgresso.setWindowModality(Qt::WindowModal);
  // Zero drops Qt's usual delay before a progress dialog appears.
  lProgresso.setMinimumDuration(0);
  // Otherwise reaching the maximum would reset the dialog, which by default also hides it, before
  // ImportaArquivo has returned.
  lProgresso.setAutoReset(false);
  TResumoImportacao lResumo;
  try {
    lResumo = TImportacao(*TDBConfig::GetInstance())
                  .ImportaArquivo(
                      lArquivo, oIDs[lPos].toInt(),
                      [&lProgresso](int aFeitas, int aTotal) {
                        lProgresso.setMaximum(aTotal);
                        // For a modal progress dialog setValue also processes pending events,
                        // which is how a click on Cancel gets noticed while the import occupies
                        // this thread.
                        lProgresso.setValue(aFeitas);
                        // False asks the import to stop.
                        return !lProgresso.wasCanceled();
                      },
                      ResolveImagensDaReceita);
  } catch (const EFormatError& e) {
    lProgresso.close();
    ShowErrorBox(QStringLiteral("O arquivo não pôde ser importado; nada foi gravado.\n\n%1").arg(e.Message()));
    return;
  }
  lProgresso.close();
  // A cancelled import returns normally with this flag set, so it must be told apart before the
  // summary is shown.
  if (lResumo.Cancelada) {
    ShowInformation(QStringLiteral("Importação cancelada; nada foi gravado."));
    return;
  }
  ShowInformation(TextoResumo(lResumo));
  accept();
}

void TfrmImportar::btnCancelarClick() { reject(); }
