// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recipe/FFotosReceita.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Imagem.h"
#include "ui/common/Ask.h"
#include "ui/common/Handlers.h"

#include "ui_FFotosReceita.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>
#include <QPixmap>

#include <limits>

// Shows and edits the photos of one recipe, keeping a list of thumbnails beside a large view.
// Mostra sets the recipe, and Carrega then reads its photos into oFotos and rebuilds the list, so
// a row number is also an index into oFotos. Adding, removing and choosing the cover write to the
// database first and then call Carrega again, instead of patching the list in place. The cover is
// simply the photo at row 0.
TfrmFotosReceita* frmFotosReceita = nullptr;

namespace {

// The files the dialog offers: WebP only where Qt reads it.
QString FiltroImagens() {
  QString lPadroes = QStringLiteral("*.jpg *.jpeg *.png");
  if (QImageReader::supportedImageFormats().contains("webp")) lPadroes += QStringLiteral(" *.webp");
  return QStringLiteral("Imagens (%1)").arg(lPadroes);
}

}  // namespace

TfrmFotosReceita::TfrmFotosReceita(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmFotosReceita>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  oUi->lstFotos->setIconSize(QSize(kMiniatura, kMiniatura));
  OnClick(oUi->btnAdicionar, this, &TfrmFotosReceita::btnAdicionarClick);
  OnClick(oUi->btnRemover, this, &TfrmFotosReceita::btnRemoverClick);
  OnClick(oUi->btnCapa, this, &TfrmFotosReceita::btnCapaClick);
  OnClick(oUi->btnFechar, this, &TfrmFotosReceita::btnFecharClick);
  OnSignal(oUi->lstFotos, &QListWidget::currentRowChanged, this, &TfrmFotosReceita::lstFotosChange);
}

TfrmFotosReceita::~TfrmFotosReceita() = default;

void TfrmFotosReceita::Execute(int aReceita, const QString& aTitulo) {
  Mostra(aReceita, aTitulo);
  exec();
}

void TfrmFotosReceita::Mostra(int aReceita, const QString& aTitulo) {
  // Set before Carrega, which queries by it; AdicionaArquivos and btnCapaClick also write to this
  // recipe.
  oReceita = aReceita;
  oUi->lblReceita->setText(aTitulo);
  Carrega(0);
}

// Rereads the photos and selects the row nearest to aSelecionada. After removing row 2 of three
// photos, two remain and the request for 2 becomes row 1; the largest int selects the last row.
void TfrmFotosReceita::Carrega(int aSelecionada) {
  oFotos = TDBConfig::GetInstance()->FotosReceita(oReceita);
  {
    // Clearing and filling the list would fire currentRowChanged midway and decode large photos
    // for passing rows. Signals stay blocked until the row is settled.
    const QSignalBlocker lQuieto(oUi->lstFotos);
    oUi->lstFotos->clear();
    for (int i = 0; i < oFotos.size(); ++i) {
      // Only the thumbnail is decoded here: the large view decodes the one photo it shows.
      const QImage lMiniatura = LeImagem(oFotos[i].Imagem.Bytes, kMiniatura);
      auto* lItem = new QListWidgetItem(QIcon(QPixmap::fromImage(lMiniatura)),
                                        i == 0 ? QStringLiteral("Capa") : QStringLiteral("Foto %1").arg(i + 1));
      oUi->lstFotos->addItem(lItem);
    }
    // The check for an empty list also keeps std::clamp valid, since its upper bound would
    // otherwise be -1, below the lower one.
    if (!oFotos.isEmpty()) oUi->lstFotos->setCurrentRow(std::clamp(aSelecionada, 0, int(oFotos.size()) - 1));
  }
  oUi->lblQuantas->setText(oFotos.isEmpty()     ? QStringLiteral("Nenhuma foto. Adicione uma com \"Adicionar...\".")
                           : oFotos.size() == 1 ? QStringLiteral("1 foto; a primeira é a capa.")
                                                : QStringLiteral("%1 fotos; a primeira é a capa.").arg(oFotos.size()));
  // Called by hand because the selection above was made with signals blocked; it also resets the
  // view and buttons when no photo is left.
  lstFotosChange();
}

// Checks the row against oFotos as well as for -1, so a result of 0 or more can index oFotos
// directly.
int TfrmFotosReceita::Selecionada() const {
  const int lLinha = oUi->lstFotos->currentRow();
  return lLinha >= 0 && lLinha < oFotos.size() ? lLinha : -1;
}

void TfrmFotosReceita::lstFotosChange() {
  const int lLinha = Selecionada();
  oUi->btnRemover->setEnabled(lLinha >= 0);
  // Row 0 is already the cover, so the button needs a later row.
  oUi->btnCapa->setEnabled(lLinha > 0);
  if (lLinha < 0) {
    oUi->lblFoto->setPixmap(QPixmap());
    oUi->lblFoto->setText(QStringLiteral("Sem foto"));
    return;
  }
  oUi->lblFoto->setPixmap(QPixmap::fromImage(LeImagem(oFotos[lLinha].Imagem.Bytes, kGrande)));
}

// Each file stands alone: those stored before a refused one stay stored. The list is reloaded once
// at the end, and not at all when nothing was added.
int TfrmFotosReceita::AdicionaArquivos(const QStringList& aArquivos) {
  int lAdicionadas = 0;
  for (const QString& lArquivo : aArquivos) {
    const QString lNome = QFileInfo(lArquivo).fileName();
    QFile lFile(lArquivo);
    QString lErro;
    std::optional<TImagemGuardada> lFoto;
    // A file over the limit is refused before it is read into memory.
    if (!lFile.open(QIODevice::ReadOnly))
      lErro = QStringLiteral("O arquivo não pôde ser aberto (%1).").arg(lFile.errorString());
    else if (lFile.size() > kMaiorImagem)
      lErro = ImagemGrandeDemais(lFile.size());
    else
      lFoto = PreparaImagem(lFile.readAll(), lErro);
    // An empty lFoto is the single sign of refusal, whether opening, the size limit or
    // PreparaImagem caused it; lErro carries the reason.
    if (!lFoto) {
      ShowErrorBox(QStringLiteral("A foto \"%1\" não foi adicionada. %2").arg(lNome, lErro));
      continue;
    }
    TDBConfig::GetInstance()->AddFotoReceita(oReceita, *lFoto);
    ++lAdicionadas;
  }
  if (lAdicionadas > 0) Carrega(std::numeric_limits<int>::max());  // the last one added
  return lAdicionadas;
}

void TfrmFotosReceita::btnAdicionarClick() {
  QFileDialog lDialogo(this, QStringLiteral("Adicionar Fotos"));
  lDialogo.setObjectName(QStringLiteral("dlgAdicionarFoto"));
  lDialogo.setOption(QFileDialog::DontUseNativeDialog);
  lDialogo.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Several files may be picked at once; AdicionaArquivos takes them in the order the dialog
  // returns.
  lDialogo.setFileMode(QFileDialog::ExistingFiles);
  lDialogo.setNameFilter(FiltroImagens());
  lDialogo.setDirectory(QDir::home());
  if (lDialogo.exec() != QDialog::Accepted) return;
  AdicionaArquivos(lDialogo.selectedFiles());
}

void TfrmFotosReceita::btnRemoverClick() {
  const int lLinha = Selecionada();
  if (lLinha < 0) return;
  if (!AskConfirmation(this, lLinha == 0
                                 ? QStringLiteral("Remover a capa desta receita? A foto seguinte passa a ser a capa.")
                                 : QStringLiteral("Remover a foto selecionada desta receita?")))
    return;
  TDBConfig::GetInstance()->RemoveFotoReceita(oFotos[lLinha].ID);
  // The same row now holds the photo that followed the removed one, or the clamp falls back to the
  // new last photo.
  Carrega(lLinha);
}

void TfrmFotosReceita::btnCapaClick() {
  const int lLinha = Selecionada();
  if (lLinha <= 0) return;
  // The chosen photo goes first and the others keep their relative order: with IDs 5, 8, 9 and row
  // 2 chosen, the new order is 9, 5, 8.
  QList<int> lOrdem{oFotos[lLinha].ID};
  for (int i = 0; i < oFotos.size(); ++i)
    if (i != lLinha) lOrdem << oFotos[i].ID;
  TDBConfig::GetInstance()->OrdenaFotosReceita(oReceita, lOrdem);
  // The new cover is at row 0 after the reload, so the selection follows the photo.
  Carrega(0);
}

void TfrmFotosReceita::btnFecharClick() { close(); }
