// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kitchen/FListaCompras.h"

#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "ui/common/Lists.h"
#include "ui/kitchen/Impressao.h"
#include "ui/kitchen/TabelaCusto.h"
#include "catalogue/BuscaReceitas.h"

#include "ui_FListaCompras.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSpinBox>
#include <QStyledItemDelegate>

// Runs the dialog where recipes of a book are ticked and given servings, and shows the summed
// ingredients with their cost. Execute fills the tree once, and each row carries its recipe's
// position in the book, which leads back to the recipe. The ticks and servings live only in the
// tree: Lista reads them afresh for the grid, the total, the printed text and the clipboard. A
// change to a row comes back through itemChanged to Atualiza, while the filter only hides rows and
// so leaves the list as it is.
TfrmListaCompras* frmListaCompras = nullptr;

namespace {

constexpr int kPosicao = Qt::UserRole;  // the recipe's position in the book, on column 0
const QString kTitulo = QStringLiteral("Lista de Compras");

// The servings column is edited in a box of 1 to 9,999.
class TPorcoesDelegate : public TWholeTextDelegate {
public:
  using TWholeTextDelegate::TWholeTextDelegate;
  // lstReceitasKeyPress looks for this editor as a QSpinBox; with another widget type it would no
  // longer pass on the typed digit.
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* lEditor = new QSpinBox(aParent);
    lEditor->setObjectName(QStringLiteral("edtPorcoes"));
    lEditor->setAccessibleName(QStringLiteral("Porções"));
    // The minimum of 1 keeps an edited row apart from the 0 that Lista passes for a recipe without
    // a yield.
    lEditor->setRange(1, 9999);
    lEditor->setFrame(false);
    return lEditor;
  }
};

// The titles are the book's: they are not edited in the list.
class TSemEdicaoDelegate : public TWholeTextDelegate {
public:
  using TWholeTextDelegate::TWholeTextDelegate;
  // The editable flag belongs to the whole row, so column 0 needs this null editor to stay closed
  // while column 1 opens.
  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

}  // namespace

TfrmListaCompras::TfrmListaCompras(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmListaCompras>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this, TEscape::Closes);
  // The view does not take ownership of a delegate; the parent given here frees it.
  oUi->lstReceitas->setItemDelegateForColumn(0, new TSemEdicaoDelegate(oUi->lstReceitas));
  oUi->lstReceitas->setItemDelegateForColumn(1, new TPorcoesDelegate(oUi->lstReceitas));
  oUi->lstReceitas->installEventFilter(this);
  oUi->grdLista->setItemDelegate(new TWholeTextDelegate(oUi->grdLista));
  oUi->lstReceitas->header()->resizeSection(0, 260);
  oUi->edtFiltro->setFocus();
  OnSignal(oUi->edtFiltro, &QLineEdit::textChanged, this, &TfrmListaCompras::edtFiltroChange);
  // Both a tick in column 0 and a committed number in column 1 arrive here.
  OnSignal(oUi->lstReceitas, &QTreeWidget::itemChanged, this,
           [this](QTreeWidgetItem* aItem, int aColuna) { lstReceitasChange(aItem, aColuna); });
  OnClick(oUi->btnImprimir, this, &TfrmListaCompras::btnImprimirClick);
  OnClick(oUi->btnExportarPDF, this, &TfrmListaCompras::btnExportarPDFClick);
  OnClick(oUi->btnCopiar, this, &TfrmListaCompras::btnCopiarClick);
  OnClick(oUi->btnFechar, this, &TfrmListaCompras::btnFecharClick);
}

// Defined here, where the Ui class is complete, as unique_ptr needs that to delete it.
TfrmListaCompras::~TfrmListaCompras() = default;

bool TfrmListaCompras::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == oUi->lstReceitas && aEvent->type() == QEvent::KeyPress) {
    bool lTratada = false;
    Guarded([&] { lTratada = lstReceitasKeyPress(static_cast<QKeyEvent*>(aEvent)); });
    // A handled key stops here; otherwise the list would also take the digit for its own search by
    // typing.
    if (lTratada) return true;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

bool TfrmListaCompras::lstReceitasKeyPress(QKeyEvent* aKey) {
  // F2, or a digit typed on a recipe, opens its servings whatever column the cursor stands on (the
  // title's, where Space checks the recipe); the digit is the first of the new number.
  QTreeWidgetItem* lItem = oUi->lstReceitas->currentItem();
  // Rows without a yield never get the editable flag, so their keys go on to the list.
  if (!lItem || !(lItem->flags() & Qt::ItemIsEditable)) return false;
  const bool lDigito = aKey->text().size() == 1 && aKey->text().front().isDigit() &&
                       !(aKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (aKey->key() != Qt::Key_F2 && !lDigito) return false;
  oUi->lstReceitas->editItem(lItem, 1);
  auto* lPorcoes = qobject_cast<QSpinBox*>(oUi->lstReceitas->itemWidget(lItem, 1));
  if (!lPorcoes) return false;
  // With the old number selected, the digit sent below replaces it: on a yield of 12, typing 3 and
  // then 0 gives 30, not 1230 or 3012.
  lPorcoes->selectAll();
  if (lDigito) {
    QKeyEvent lTecla(QEvent::KeyPress, aKey->key(), aKey->modifiers(), aKey->text());
    QCoreApplication::sendEvent(lPorcoes, &lTecla);
  }
  return true;
}

// Only the address of aLivro is kept, and rows refer to recipes by position, so the book must stay
// alive and in the same order until exec returns. The prices are copied.
void TfrmListaCompras::Execute(const TReceitaMain& aLivro, const TPrecos& aPrecos) {
  oLivro = &aLivro;
  oPrecos = aPrecos;
  {
    // Holds back itemChanged while the rows are built; the one Atualiza after the block computes
    // the list.
    const QSignalBlocker lQuieto(oUi->lstReceitas);
    QList<QTreeWidgetItem*> lItens;
    QHash<QString, int> lTitulos;
    // Titles are counted in a pass of their own, so that the first of two equal titles gets its
    // category too.
    for (int i = 0; i < aLivro.ListReceitas().Count(); ++i) ++lTitulos[aLivro.ListReceitas().Items(i)->Titulo()];
    for (int i = 0; i < aLivro.ListReceitas().Count(); ++i) {
      const TReceita* r = aLivro.ListReceitas().Items(i);
      // Two recipes of one title are told apart by their categories.
      const QString lTexto =
          lTitulos.value(r->Titulo()) > 1 ? QStringLiteral("%1 (%2)").arg(r->Titulo(), r->Categoria()) : r->Titulo();
      auto* lItem = new QTreeWidgetItem(QStringList{lTexto});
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

// Ticked rows count even when the filter hides them. A recipe yielding 12 whose row was edited to
// 30 goes in as 30.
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
    // Matches the book's title, not the row's text, which may have a category added. Words may
    // come in any order or be parts of words: "fub bolo" finds "Bolo de Fubá". An empty filter has
    // no words and shows every row.
    const QString lTitulo = DobraTexto(oLivro->ListReceitas().Items(lItem->data(0, kPosicao).toInt())->Titulo());
    bool lMostra = true;
    for (const QString& p : lPalavras) lMostra = lMostra && lTitulo.contains(p);
    lItem->setHidden(!lMostra);
  }
}

void TfrmListaCompras::lstReceitasChange(QTreeWidgetItem*, int) { Atualiza(); }

// On paper the list says which recipes and servings it is for.
QString TfrmListaCompras::TextoImpresso() const {
  // One list serves both parts, so the recipes named and the rows below them agree.
  const TListaCompras lLista = Lista();
  return lLista.TextoReceitas() + QLatin1Char('\n') + lLista.Texto();
}

void TfrmListaCompras::btnImprimirClick() { ImprimeTexto(kTitulo, TextoImpresso()); }

void TfrmListaCompras::btnExportarPDFClick() { ExportaPDF(kTitulo, TextoImpresso()); }

// The clipboard gets the ingredient list without the recipes' heading that paper has.
void TfrmListaCompras::btnCopiarClick() { QGuiApplication::clipboard()->setText(Lista().Texto()); }

void TfrmListaCompras::btnFecharClick() { close(); }
