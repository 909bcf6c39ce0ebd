// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/exchange/FImportarInternet.h"

#include "data/uDBConfiguration.h"
#include "data/Importacao.h"
#include "exchange/BuscaWeb.h"
#include "exchange/ImagensReceita.h"
#include "exchange/JsonLd.h"
#include "exchange/PaginaReceita.h"
#include "exchange/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Imagem.h"
#include "ui/common/Handlers.h"
#include "ui/common/Lists.h"

#include "ui_FImportarInternet.h"

#include <QPixmap>
#include <QProgressDialog>

// Fetches a web page, extracts the recipe it publishes, previews it and imports it on
// confirmation. The search button does the network work and builds the result in a local
// TRecipeFile, moving it into oLida only once everything has succeeded. Mostra draws the window
// from oLida, and an empty oLida means there is nothing to import, so it must be called after each
// change to that field. Editing the address empties oLida again, which keeps the preview tied to
// the address it came from.
TfrmImportarInternet* frmImportarInternet = nullptr;

namespace {

// The photo's side beside the lines.
constexpr int kCapa = 160;

}  // namespace

TfrmImportarInternet::TfrmImportarInternet(QWidget* aParent)
    : QDialog(aParent), oUi(std::make_unique<Ui::TfrmImportarInternet>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  FillResponsaveis(oUi->cmbResponsavel, oIDs);
  OnClick(oUi->btnBuscar, this, &TfrmImportarInternet::btnBuscarClick);
  OnClick(oUi->btnImportar, this, &TfrmImportarInternet::btnImportarClick);
  OnClick(oUi->btnCancelar, this, &TfrmImportarInternet::btnCancelarClick);
  OnSignal(oUi->edtEndereco, &QLineEdit::returnPressed, this, &TfrmImportarInternet::btnBuscarClick);
  // textEdited comes only from the user's typing, not from setText, so a change made by the
  // program would not discard the recipe.
  OnSignal(oUi->edtEndereco, &QLineEdit::textEdited, this, &TfrmImportarInternet::edtEnderecoChange);
  Mostra();
}

TfrmImportarInternet::~TfrmImportarInternet() = default;

void TfrmImportarInternet::edtEnderecoChange() {
  // A recipe shown belongs to the address it was fetched from.
  if (oLida.Recipes.empty()) return;
  oLida = TRecipeFile();
  Mostra();
}

// Redraws the whole preview from oLida. The import button is enabled only while a recipe is held,
// and the early return keeps front() from being called on an empty list.
void TfrmImportarInternet::Mostra() {
  oUi->lstLinhas->clear();
  oUi->lblFoto->clear();
  const bool lTem = !oLida.Recipes.empty();
  oUi->grpReceita->setEnabled(lTem);
  oUi->btnImportar->setEnabled(lTem);
  if (!lTem) {
    oUi->lblTitulo->setText(QStringLiteral("Nenhuma receita buscada."));
    oUi->lblRendimento->clear();
    return;
  }
  const TRecipeRead& lLida = oLida.Recipes.front();
  const TReceita& r = *lLida.Receita;
  oUi->lblTitulo->setText(r.Titulo());
  oUi->lblRendimento->setText(QStringLiteral("%1  ·  %2")
                                  .arg(r.Rendimeneto() == 1 ? QStringLiteral("Rende 1 porção")
                                                            : QStringLiteral("Rende %1 porções").arg(r.Rendimeneto()),
                                       r.Categoria()));
  for (const auto& lLinha : r.LstIngrediente())
    oUi->lstLinhas->addItem(IngredientText(lLinha->Quantidade(), lLinha->Unidade(), lLinha->Descricao()));
  // Empty pieces are skipped, so "a\r\n\r\nb" counts as 2 lines.
  const int lPassos = int(r.Preparo().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size());
  oUi->lstLinhas->addItem(lPassos == 1 ? QStringLiteral("Modo de preparo: 1 linha")
                                       : QStringLiteral("Modo de preparo: %1 linhas").arg(lPassos));
  if (lLida.Fotos.empty())
    oUi->lblFoto->setText(QStringLiteral("Sem foto"));
  else
    oUi->lblFoto->setPixmap(QPixmap::fromImage(LeImagem(lLida.Fotos.front().Bytes, kCapa)));
}

void TfrmImportarInternet::btnBuscarClick() {
  const QUrl lEndereco = EnderecoWeb(oUi->edtEndereco->text());
  if (!lEndereco.isValid()) {
    ShowInformation(QStringLiteral("Informe o endereço de uma página da internet, começando por http:// ou https://."));
    return;
  }
  // The earlier result goes before the fetch starts, so each failure or cancel below leaves an
  // empty preview instead of the previous page's recipe.
  oLida = TRecipeFile();
  Mostra();
  // A range of 0 to 0 shows a busy bar until a total size is known.
  QProgressDialog lProgresso(QStringLiteral("Buscando a página %1...").arg(lEndereco.host()),
                             QStringLiteral("Cancelar"), 0, 0, this);
  lProgresso.setObjectName(QStringLiteral("dlgProgressoInternet"));
  lProgresso.setWindowTitle(QStringLiteral("Importar da Internet"));
  lProgresso.setWindowModality(Qt::WindowModal);
  lProgresso.setMinimumDuration(0);
  // One progress dialog serves both the page and the photo; with automatic reset and close it
  // would vanish when the page reaches its maximum.
  lProgresso.setAutoReset(false);
  lProgresso.setAutoClose(false);
  lProgresso.show();
  // Used by both downloads. Sizes are counted in units of 1024 bytes to keep them small enough for
  // int: 51200 of 204800 bytes shows as 50 of 200. With no total the bar is left as it is, and the
  // result still reports a cancel.
  const auto lAndamento = [&lProgresso](qint64 aLidos, qint64 aTotal) {
    if (aTotal > 0) {
      lProgresso.setMaximum(int(aTotal / 1024));
      lProgresso.setValue(int(aLidos / 1024));
    }
    return !lProgresso.wasCanceled();
  };
  const TRespostaWeb lPagina = BuscaWeb(lEndereco, {}, lAndamento);
  if (lPagina.Falha != TRespostaWeb::Nenhuma) {
    lProgresso.close();
    // A cancel was the user's own choice, so it closes without an error box.
    if (lPagina.Falha != TRespostaWeb::Cancelada)
      ShowErrorBox(QStringLiteral("%1\n\nNada foi importado.").arg(lPagina.Mensagem));
    return;
  }
  // The final address is passed on, which may differ from the typed one after a redirect.
  const TReceitaDaPagina lAchada = LeReceitaDaPagina(lPagina.Corpo, lPagina.Final);
  if (!lAchada.Achada) {
    lProgresso.close();
    ShowErrorBox(QStringLiteral("A página \"%1\" não traz nenhuma receita que o programa leia (schema.org Recipe, em "
                                "JSON-LD ou microdados).\n\nNada foi importado.")
                     .arg(lPagina.Final.toDisplayString()));
    return;
  }
  // The mapping of a JSON-LD file's Recipe, applied to the page's.
  TRecipeFile lArquivo;
  QString lRecusa;
  std::unique_ptr<TReceita> lReceita = RecipeOfJsonLd(lAchada.Receita, lArquivo, lRecusa);
  if (!lReceita) {
    lProgresso.close();
    ShowErrorBox(QStringLiteral("A receita da página não pôde ser lida; nada foi importado.\n\n%1").arg(lRecusa));
    return;
  }
  lArquivo.Recipes.push_back({std::move(lReceita), 1});
  // The first image the recipe names is its cover; one that cannot be had leaves the recipe without it.
  QString lSemFoto;
  // At most one image is tried: every path through the body ends in break or return.
  for (const QString& lImagem : lAchada.Imagens) {
    QByteArray lBytes;
    // An image embedded in the page as a data URI needs no download.
    if (const auto lDados = DataUriBytes(lImagem)) {
      lBytes = *lDados;
    } else {
      lProgresso.setLabelText(QStringLiteral("Buscando a foto da receita..."));
      const TRespostaWeb lFoto = BuscaWeb(QUrl(lImagem), {kMaiorImagem, 20000, 5}, lAndamento);
      // Cancelling during the photo abandons the whole search: lArquivo is dropped and oLida stays
      // empty.
      if (lFoto.Falha == TRespostaWeb::Cancelada) {
        lProgresso.close();
        return;
      }
      // Any other failure costs only the photo; its message is kept for the label and the recipe
      // goes on.
      if (lFoto.Falha != TRespostaWeb::Nenhuma) {
        lSemFoto = lFoto.Mensagem;
        break;
      }
      lBytes = lFoto.Corpo;
    }
    if (const auto lGuardada = PreparaImagem(lBytes, lSemFoto)) lArquivo.Recipes.front().Fotos.push_back(*lGuardada);
    break;
  }
  lProgresso.close();
  oLida = std::move(lArquivo);
  oEndereco = lPagina.Final.toDisplayString();
  Mostra();
  // This must follow Mostra, which writes its own text for a recipe without a photo and would
  // overwrite the reason.
  if (!lSemFoto.isEmpty()) oUi->lblFoto->setText(QStringLiteral("Sem foto: %1").arg(lSemFoto));
}

void TfrmImportarInternet::btnImportarClick() {
  if (oLida.Recipes.empty()) return;
  const int lPos = oUi->cmbResponsavel->currentIndex();
  // The position must index oIDs; with no person registered it is -1.
  if (lPos < 0 || lPos >= oIDs.size()) {
    ShowInformation(QStringLiteral("Escolha o responsável pela receita; cadastre um se não houver nenhum."));
    return;
  }
  const TResumoImportacao lResumo = TImportacao(*TDBConfig::GetInstance()).ImportaReceitas(oLida, oIDs[lPos].toInt());
  // Zero imported recipes means this one was left out, so the dialog stays open with the reasons
  // listed.
  if (lResumo.Receitas == 0) {
    ShowErrorBox(QStringLiteral("A receita não foi importada: %1").arg(lResumo.Deixadas.join(u'\n')));
    return;
  }
  const QString lTitulo = oLida.Recipes.front().Receita->Titulo();
  // Both values go into a single arg call, so a title that itself contains "%2" is not substituted
  // a second time.
  ShowInformation(lResumo.Fotos > 0
                      ? QStringLiteral("Receita \"%1\" importada de %2, com sua foto.").arg(lTitulo, oEndereco)
                      : QStringLiteral("Receita \"%1\" importada de %2.").arg(lTitulo, oEndereco));
  accept();
}

void TfrmImportarInternet::btnCancelarClick() { reject(); }
