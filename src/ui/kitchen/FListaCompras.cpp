// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kitchen/FListaCompras.h"

#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "ui/kitchen/Impressao.h"
#include "ui/kitchen/TabelaCusto.h"
#include "catalogue/BuscaReceitas.h"

#include "ui_FListaCompras.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSpinBox>
#include <QStyledItemDelegate>

TfrmListaCompras* frmListaCompras = nullptr;

namespace {

constexpr int kPosicao = Qt::UserRole;  // the recipe's position in the book, on column 0
const QString kTitulo = QStringLiteral("Lista de Compras");

// The servings column is edited in a box of 1 to 9,999.
class TPorcoesDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* lEditor = new QSpinBox(aParent);
    lEditor->setObjectName(QStringLiteral("edtPorcoes"));
    lEditor->setAccessibleName(QStringLiteral("Porções"));
    lEditor->setRange(1, 9999);
    lEditor->setFrame(false);
    return lEditor;
  }
};

}  // namespace

TfrmListaCompras::TfrmListaCompras(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmListaCompras>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  oUi->lstReceitas->setItemDelegateForColumn(1, new TPorcoesDelegate(oUi->lstReceitas));
  oUi->lstReceitas->header()->resizeSection(0, 260);
  oUi->edtFiltro->setFocus();
  OnSignal(oUi->edtFiltro, &QLineEdit::textChanged, this, &TfrmListaCompras::edtFiltroChange);
  OnSignal(oUi->lstReceitas, &QTreeWidget::itemChanged, this,
           [this](QTreeWidgetItem* aItem, int aColuna) { lstReceitasChange(aItem, aColuna); });
  OnClick(oUi->btnImprimir, this, &TfrmListaCompras::btnImprimirClick);
  OnClick(oUi->btnExportarPDF, this, &TfrmListaCompras::btnExportarPDFClick);
  OnClick(oUi->btnCopiar, this, &TfrmListaCompras::btnCopiarClick);
  OnClick(oUi->btnFechar, this, &TfrmListaCompras::btnFecharClick);
}

TfrmListaCompras::~TfrmListaCompras() = default;

void TfrmListaCompras::Execute(const TReceitaMain& aLivro, const TPrecos& aPrecos) {
  oLivro = &aLivro;
  oPrecos = aPrecos;
  {
    const QSignalBlocker lQuieto(oUi->lstReceitas);
    QList<QTreeWidgetItem*> lItens;
    for (int i = 0; i < aLivro.ListReceitas().Count(); ++i) {
      const TReceita* r = aLivro.ListReceitas().Items(i);
      auto* lItem = new QTreeWidgetItem(QStringList{r->Titulo()});
      lItem->setData(0, kPosicao, i);
      lItem->setCheckState(0, Qt::Unchecked);
      // A recipe without a yield cannot be scaled: it goes in as stored.
      if (r->Rendimeneto() > 0) {
        lItem->setData(1, Qt::EditRole, r->Rendimeneto());
        lItem->setFlags(lItem->flags() | Qt::ItemIsEditable);
      } else {
        lItem->setText(1, QStringLiteral("—"));
      }
      lItem->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
      lItens << lItem;
    }
    oUi->lstReceitas->addTopLevelItems(lItens);
  }
  Atualiza();
  exec();
}

TListaCompras TfrmListaCompras::Lista() const {
  std::vector<TEscolhaCompra> lEscolhas;
  for (int i = 0; i < oUi->lstReceitas->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* lItem = oUi->lstReceitas->topLevelItem(i);
    if (lItem->checkState(0) != Qt::Checked) continue;
    const TReceita* r = oLivro->ListReceitas().Items(lItem->data(0, kPosicao).toInt());
    lEscolhas.push_back({r, r->Rendimeneto() > 0 ? lItem->data(1, Qt::EditRole).toInt() : 0});
  }
  return TListaCompras(lEscolhas, oPrecos);
}

void TfrmListaCompras::Atualiza() {
  const TListaCompras lLista = Lista();
  MostraLinhasCusto(oUi->grdLista, lLista.Linhas(), false);
  MostraTotal(oUi->lblTotal, oUi->lblForaDoTotal, lLista.Total(), lLista.SemPreco());
}

void TfrmListaCompras::edtFiltroChange() {
  // Every word of the filter in the title, letter case and accents aside; checked recipes stay
  // checked while hidden.
  const QStringList lPalavras = DobraTexto(oUi->edtFiltro->text()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (int i = 0; i < oUi->lstReceitas->topLevelItemCount(); ++i) {
    QTreeWidgetItem* lItem = oUi->lstReceitas->topLevelItem(i);
    const QString lTitulo = DobraTexto(lItem->text(0));
    bool lMostra = true;
    for (const QString& p : lPalavras) lMostra = lMostra && lTitulo.contains(p);
    lItem->setHidden(!lMostra);
  }
}

void TfrmListaCompras::lstReceitasChange(QTreeWidgetItem*, int) { Atualiza(); }

void TfrmListaCompras::btnImprimirClick() { ImprimeTexto(kTitulo, Lista().Texto()); }

void TfrmListaCompras::btnExportarPDFClick() { ExportaPDF(kTitulo, Lista().Texto()); }

void TfrmListaCompras::btnCopiarClick() { QGuiApplication::clipboard()->setText(Lista().Texto()); }

void TfrmListaCompras::btnFecharClick() { close(); }
