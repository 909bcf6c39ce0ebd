// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FMain.h"
#include "ui/main/FCopias.h"

#include "ui_FMain.h"

#include "ui/main/ReservaDeItens.h"

#include "ui/common/Ask.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "ui/kitchen/FBuscaReceitas.h"
#include "ui/kitchen/FCustoReceita.h"
#include "ui/common/FProgresso.h"
#include "ui/exchange/FExportar.h"
#include "ui/exchange/FImportar.h"
#include "ui/exchange/FImportarInternet.h"
#include "ui/registers/FIngrediente.h"
#include "ui/kitchen/FListaCompras.h"
#include "ui/recipe/FFotosReceita.h"
#include "platform/Imagem.h"
#include "ui/recipe/FReceita.h"
#include "ui/registers/FResponsavel.h"
#include "ui/registers/FShowIngredientes.h"
#include "ui/registers/FShowResponsaveis.h"
#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "ui/common/RunForm.h"
#include "ui/kitchen/Impressao.h"
#include "data/CopiaSeguranca.h"
#include "data/uDBConfiguration.h"
#include "platform/Notation.h"
#include "platform/db/EngineMode.h"
#include "catalogue/RecipeTreeEdits.h"
#include "catalogue/uReceita.h"

#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

TfrmMain* frmMain = nullptr;

namespace {

void SetBlackFont(QWidget* aWidget, int aPixelHeight) {
  aWidget->setFont(FormFont(aPixelHeight));
  QPalette lPalette = aWidget->palette();
  lPalette.setColor(QPalette::WindowText, Qt::black);
  aWidget->setPalette(lPalette);
}

constexpr int kIDReceitaRole = Qt::UserRole;  // a node's recipe identifier; -1 for a category
// Past this many items leaving their parents a rebuild costs less: each removal costs the view a
// pass over the indexes it keeps.
constexpr int kMaxRetirados = 2000;
// How often a book that others may change is asked for their changes, and a book out of reach
// whether it answers again.
constexpr int kConsultaMs = 500;
// The widest the status bar's word on the book gets, in pixels.
constexpr int kLarguraLivro = 560;

// A sheet's text as the box gives it back: line breaks as LF only.
QString TextoDaCaixa(QString aTexto) {
  aTexto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return aTexto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A node of the tree, which keeps its text and its recipe's identifier itself: the toolkit's item
// keeps each in a list of values of its own, a few allocations an item, which in a book of 250,000
// recipes is most of what the tree holds.
// Under AddressSanitizer the items come from the heap, so that a use after delete is still caught.
class TItemArvore : public QTreeWidgetItem {
public:
  TItemArvore(const QString& aTexto, int aID) : oTexto(aTexto), oID(aID) {}
  QVariant data(int aColumn, int aRole) const override {
    if (aColumn == 0 && (aRole == Qt::DisplayRole || aRole == Qt::EditRole)) return oTexto;
    if (aColumn == 0 && aRole == kIDReceitaRole) return oID;
    return QTreeWidgetItem::data(aColumn, aRole);
  }
  void setData(int aColumn, int aRole, const QVariant& aValue) override {
    if (aColumn == 0 && (aRole == Qt::DisplayRole || aRole == Qt::EditRole)) {
      oTexto = aValue.toString();
    } else if (aColumn == 0 && aRole == kIDReceitaRole) {
      oID = aValue.toInt();
    } else {
      QTreeWidgetItem::setData(aColumn, aRole, aValue);
      return;
    }
    emitDataChanged();
  }
#if !defined(__SANITIZE_ADDRESS__)
  static void* operator new(std::size_t aSize) {
    return aSize == TReservaDeItens::kTamanho ? TReservaDeItens::Unica().Pega() : ::operator new(aSize);
  }
  static void operator delete(void* aItem, std::size_t aSize) {
    if (!aItem) return;
    if (aSize == TReservaDeItens::kTamanho)
      TReservaDeItens::Unica().Devolve(aItem);
    else
      ::operator delete(aItem);
  }
#endif

private:
  QString oTexto;
  int oID;  // with its padding, the room kTamanho leaves
};
static_assert(sizeof(TItemArvore) == TReservaDeItens::kTamanho);

}  // namespace

TfrmMain::TfrmMain(QWidget* aParent) : QMainWindow(aParent), oUi(std::make_unique<Ui::TfrmMain>()) {
  oUi->setupUi(this);
  ApplyFormStyle(this);
  SetBlackFont(oUi->Label1, 16);
  SetBlackFont(oUi->pnlReceitaTitulo, 16);
  // The form's client area, 729 x 653, does not count the menu bar.
  resize(729, 653 + oUi->mnuMain->sizeHint().height());
  oUi->sptMain->setStretchFactor(0, 0);
  oUi->sptMain->setStretchFactor(1, 1);
  oUi->sptMain->setSizes({233, 490});
  CenterOnScreen(this);

  OnSignal(oUi->trvReceita, &QTreeWidget::itemSelectionChanged, this, &TfrmMain::trvReceitaChange);
  OnSignal(oUi->trvReceita, &QWidget::customContextMenuRequested, this,
           [this](const QPoint& aPos) { oUi->ppmMain->popup(oUi->trvReceita->viewport()->mapToGlobal(aPos)); });
  oUi->trvReceita->viewport()->installEventFilter(this);
  // Nodes changed by anything but the tree's own loading (the user cannot rename them) leave the
  // nodes kept beside the items behind: the next update rebuilds.
  QAbstractItemModel* lModel = oUi->trvReceita->model();
  const auto lAlterada = [this] { oArvoreAlterada = oArvoreAlterada || !oCarregando; };
  OnSignal(lModel, &QAbstractItemModel::dataChanged, this, lAlterada);
  OnSignal(lModel, &QAbstractItemModel::rowsInserted, this, lAlterada);
  OnSignal(lModel, &QAbstractItemModel::rowsRemoved, this, lAlterada);
  OnSignal(lModel, &QAbstractItemModel::rowsMoved, this, lAlterada);
  OnSignal(lModel, &QAbstractItemModel::layoutChanged, this, lAlterada);
  OnSignal(lModel, &QAbstractItemModel::modelReset, this, lAlterada);
  OnTriggered(oUi->actCadastroReceita, this, &TfrmMain::actCadastroReceitaClick);
  OnTriggered(oUi->actCadastrarIngrediente, this, &TfrmMain::actCadastrarIngredienteClick);
  OnTriggered(oUi->actCadastrarResponsavel, this, &TfrmMain::actCadastrarResponsavelClick);
  OnTriggered(oUi->actImportarReceitas, this, &TfrmMain::actImportarReceitasClick);
  OnTriggered(oUi->actImportarInternet, this, &TfrmMain::actImportarInternetClick);
  OnTriggered(oUi->actExportarReceitas, this, &TfrmMain::actExportarReceitasClick);
  OnTriggered(oUi->actCopiaSeguranca, this, &TfrmMain::actCopiaSegurancaClick);
  OnTriggered(oUi->actRestaurarCopia, this, &TfrmMain::actRestaurarCopiaClick);
  OnTriggered(oUi->actSair, this, &TfrmMain::actSairClick);
  OnTriggered(oUi->actAlterIngrediente, this, &TfrmMain::actAlterIngredienteClick);
  OnTriggered(oUi->actAltResponsavel, this, &TfrmMain::actAltResponsavelClick);
  OnTriggered(oUi->actAlterarReceita, this, &TfrmMain::actAlterarReceitaClick);
  OnTriggered(oUi->actExcluirReceita, this, &TfrmMain::actExcluirReceitaClick);
  OnTriggered(oUi->actBuscarReceitas, this, &TfrmMain::actBuscarReceitasClick);
  OnTriggered(oUi->actImprimirReceita, this, &TfrmMain::actImprimirReceitaClick);
  OnTriggered(oUi->actExportarPDF, this, &TfrmMain::actExportarPDFClick);
  OnTriggered(oUi->actCustoReceita, this, &TfrmMain::actCustoReceitaClick);
  OnTriggered(oUi->actListaCompras, this, &TfrmMain::actListaComprasClick);
  OnTriggered(oUi->actFotosReceita, this, &TfrmMain::actFotosReceitaClick);
  OnTriggered(oUi->actRecarregar, this, &TfrmMain::actRecarregarClick);
  OnSignal(&oVigia, &QTimer::timeout, this, &TfrmMain::tmrVigiaTimer);
  oLblLivro = new QLabel(oUi->stbMain);
  oLblLivro->setObjectName(QStringLiteral("lblLivro"));
  oUi->stbMain->addPermanentWidget(oLblLivro);
  SetOnShow(this, [this] {
    // Brought within a screen smaller than the form before the book is read.
    if (FitOnScreen(this)) CenterOnScreen(this);
    FormShow();
  });

  Guarded([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() {
  // The tree outlives the catalogue by a moment; its last selection change must not reach it.
  disconnect(oUi->trvReceita, nullptr, this, nullptr);
  disconnect(oUi->trvReceita->model(), nullptr, this, nullptr);
  oUi->trvReceita->viewport()->removeEventFilter(this);
  Guarded([this] { FormDestroy(); });
  if (frmMain == this) frmMain = nullptr;
}

bool TfrmMain::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // A right click opens the popup only: the commands act on the node already selected.
  if (aWatched == oUi->trvReceita->viewport()) {
    switch (aEvent->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(aEvent)->button() == Qt::RightButton) return true;
        break;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(aWatched, aEvent);
}

// ---------------------------------------------------------------------------------------------
// Life of the window.
// ---------------------------------------------------------------------------------------------

void TfrmMain::FormCreate() { oReceita = std::make_unique<TReceitaMain>(); }

QString TfrmMain::NenhumLivroText() {
  return QStringLiteral(
      "Nenhum livro de receitas está aberto: resolva o que a mensagem de abertura disse e abra o "
      "Mexolar de novo.");
}

void TfrmMain::FormShow() {
  // A book that could not be opened was reported once; the window says where it stands instead
  // of a second box over an empty tree.
  const TSQLConnection* lConexao = TDBConfig::GetInstance()->SQLConnection();
  if (!lConexao || !lConexao->Connected()) {
    oUi->stbMain->showMessage(NenhumLivroText());
    return;
  }
  oUi->stbMain->clearMessage();
  Reload();
}

void TfrmMain::FormDestroy() {
  oVigia.stop();
  oReceita.reset();
  TDBConfig::DestroyInstance();
}

void TfrmMain::Reload() {
  // The first Reload loads the whole book; the later ones read only what changed since.
  TDBConfig::GetInstance()->AtualizaReceitas(oReceita.get());
  AtualizaArvore();
  VigiaLivro();
}

// ---------------------------------------------------------------------------------------------
// Several programs on one book.
// ---------------------------------------------------------------------------------------------

void TfrmMain::AcompanhaLivro() {
  TDBConfig* lDB = TDBConfig::GetInstance();
  TSQLConnection* lConexao = lDB->SQLConnection();
  if (!oReceita || !lConexao) return;
  // Inside another operation's transaction (an import under its progress) the log would be read in
  // that transaction, with its own rows: the next asking comes after the operation.
  if (lConexao->InTransaction()) return;
  try {
    const quint64 lVersao = oReceita->ListReceitas().Versao();
    lDB->AtualizaReceitas(oReceita.get());
    // Nothing new, as most askings find: the tree is not built again for it.
    const bool lMudou = oReceita->ListReceitas().Versao() != lVersao || oArvoreAlterada;
    if (lMudou) AtualizaArvore(true);
    if (lMudou || oForaDeAlcance) VigiaLivro();
  } catch (const EDatabaseError& e) {
    if (!e.ConnectionLost() && !lConexao->Lost()) throw;
    PerdeLivro();
  }
}

void TfrmMain::VigiaLivro() {
  TDBConfig* lDB = TDBConfig::GetInstance();
  TSQLConnection* lConexao = lDB->SQLConnection();
  if (!lConexao || !lConexao->Connected()) return;
  if (oForaDeAlcance) {
    oForaDeAlcance = false;
    oUi->stbMain->showMessage(QStringLiteral("O livro de receitas está de novo ao alcance."), 5000);
  }
  // A book that others may change (on a server, or a file an engine in Classic mode shares with
  // other programs) is asked for its changes twice a second: two statements on a few index
  // entries of the change log. The server's events would spare them, but a program registered for
  // events holds the server up for seconds when it stops (as "fb-server restore" stops it) until
  // it is killed. A book opened by this program alone changes only through it: nothing runs.
  if (lDB->LivroNoServidor() || EmbeddedEngineShared()) {
    if (!oVigia.isActive()) oVigia.start(kConsultaMs);
  } else {
    oVigia.stop();
  }
  MostraLivro();
}

void TfrmMain::MostraLivro() {
  const int lReceitas = oReceita ? oReceita->ListReceitas().Count() : 0;
  const QString lTexto = QStringLiteral("%1 · %2 %3")
                             .arg(TDBConfig::GetInstance()->DescricaoLivro(), Notation::CountText(lReceitas),
                                  lReceitas == 1 ? QStringLiteral("receita") : QStringLiteral("receitas"));
  // A long path gives up its middle, not the window's width; the whole text is the hint.
  oLblLivro->setToolTip(lTexto);
  oLblLivro->setText(oLblLivro->fontMetrics().elidedText(lTexto, Qt::ElideMiddle, kLarguraLivro));
  if (QLayout* lLayout = oUi->stbMain->layout()) lLayout->activate();
}

void TfrmMain::PerdeLivro() {
  if (!oForaDeAlcance) {
    oForaDeAlcance = true;
    oUi->stbMain->showMessage(
        QStringLiteral("O livro de receitas está fora de alcance: o servidor não responde. "
                       "O programa volta a ele sozinho quando ele responder."));
  }
  if (!oVigia.isActive()) oVigia.start(kConsultaMs);
}

void TfrmMain::tmrVigiaTimer() {
  TSQLConnection* lConexao = TDBConfig::GetInstance()->SQLConnection();
  if (!lConexao || lConexao->InTransaction()) return;
  // Out of reach: one round trip tries the server again; back, it reads the book again (a new
  // session reads it whole).
  if (oForaDeAlcance && !lConexao->Ping()) return;
  AcompanhaLivro();
}

void TfrmMain::actRecarregarClick() {
  // For a user who wants to be sure: the whole book read again, the view kept.
  TDBConfig::GetInstance()->CarregaReceitas(oReceita.get());
  AtualizaArvore(true);
  VigiaLivro();
}

// ---------------------------------------------------------------------------------------------
// The tree.
// ---------------------------------------------------------------------------------------------

QTreeWidgetItem* TfrmMain::NovoItem(const TTreeNode& aNode, bool aComFilhos) {
  // The recipe a node stands for, so that a command reaches that very recipe, not the first of its
  // title; by identifier, which a change to another recipe leaves as it is.
  auto* lItem = new TItemArvore(aNode.Text, aNode.Receita < 0 ? -1 : aNode.ID);
  MarcaFolha(lItem, aComFilhos);
  return lItem;
}

void TfrmMain::MarcaFolha(QTreeWidgetItem* aItem, bool aComFilhos) {
  // A node without children says so: the view's layout of a big open tree then skips, for each
  // leaf, the lookups that ask whether it has children or is open.
  const Qt::ItemFlags lFlags =
      aComFilhos ? aItem->flags() & ~Qt::ItemNeverHasChildren : aItem->flags() | Qt::ItemNeverHasChildren;
  if (lFlags != aItem->flags()) aItem->setFlags(lFlags);
}

void TfrmMain::CarregaArvore() {
  TRecipeTree lArvore;
  lArvore.Build(*oReceita);
  CarregaArvore(std::move(lArvore));
}

void TfrmMain::CarregaArvore(TRecipeTree&& aArvore) {
  const QScopedValueRollback lCarregando(oCarregando, true);
  oArvoreAlterada = false;
  oUi->trvReceita->clear();
  oItens.clear();
  oArvore = std::move(aArvore);
  // Built apart and inserted at once: the view lays itself out once instead of once a node.
  oItens.reserve(oArvore.Nodes().size());
  QList<QTreeWidgetItem*> lTopLevel;
  for (const TTreeNode& lNode : oArvore.Nodes()) {
    QTreeWidgetItem* lItem = NovoItem(lNode, oArvore.HasChildren(oItens.size()));
    if (lNode.Parent < 0)
      lTopLevel.append(lItem);
    else
      oItens[static_cast<size_t>(lNode.Parent)]->addChild(lItem);
    oItens.push_back(lItem);
  }
  oUi->trvReceita->addTopLevelItems(lTopLevel);
}

void TfrmMain::ExpandeArvore() {
  // Only the nodes with children: an opened leaf shows nothing more, and the view keeps an index
  // for each opened node that every later insertion or removal walks.
  for (size_t i = 0; i < oItens.size(); ++i)
    if (oArvore.HasChildren(i) && !oItens[i]->isExpanded()) oItens[i]->setExpanded(true);
}

namespace {

// What finds a node again after a rebuild: its recipe's identifier (-1 for a category) and text.
struct TChaveNo {
  int ID = -2;
  QString Texto;
  bool Igual(const QTreeWidgetItem* aItem) const {
    return aItem->data(0, kIDReceitaRole).toInt() == ID && aItem->text(0) == Texto;
  }
};

TChaveNo ChaveDe(const QTreeWidgetItem* aItem) {
  if (!aItem) return {};
  return {aItem->data(0, kIDReceitaRole).toInt(), aItem->text(0)};
}

int IndexOfItem(const std::vector<QTreeWidgetItem*>& aItens, const QTreeWidgetItem* aItem) {
  if (!aItem) return -1;
  const auto lFound = std::find(aItens.begin(), aItens.end(), aItem);
  return lFound == aItens.end() ? -1 : static_cast<int>(lFound - aItens.begin());
}

}  // namespace

void TfrmMain::MostraFicha() {
  QTreeWidgetItem* lNode = SelectedNode();
  const QString lFicha = lNode ? oReceita->ShowReceita(lNode->text(0)) : QString();
  if (TextoDaCaixa(lFicha) == oUi->edtReceita->toPlainText()) return;
  QScrollBar* lRolagem = oUi->edtReceita->verticalScrollBar();
  const int lPosicao = lRolagem->value();
  oUi->edtReceita->setPlainText(lFicha);
  lRolagem->setValue(lPosicao);
}

void TfrmMain::AtualizaArvore(bool aMantemVista) {
  // Built into the spare tree and planned with the last plan's lists: a big book's vectors are
  // worth reusing rather than asking for again after every change.
  oArvoreNova.Build(*oReceita);
  oEdicoes.Plan(oArvore, oArvoreNova);
  const std::vector<TTreeNode>& lNodes = oArvoreNova.Nodes();
  const std::vector<int>& lKept = oEdicoes.Kept();
  QTreeWidget* lTree = oUi->trvReceita;
  // The user's view as it stands, to be given back: the selected node, the first one shown, which
  // nodes are open, and how far the tree is scrolled.
  QTreeWidgetItem* lSelecionado = aMantemVista ? SelectedNode() : nullptr;
  QTreeWidgetItem* lTopo = aMantemVista ? lTree->itemAt(0, 0) : nullptr;
  const int lRolagem = lTree->verticalScrollBar()->value();
  // The view neither scrolls to nor opens the parents of a node made current again.
  const bool lAutoScroll = lTree->hasAutoScroll();
  if (aMantemVista) lTree->setAutoScroll(false);
  const auto lDevolveVista = [&](QTreeWidgetItem* aSelecionado, QTreeWidgetItem* aTopo) {
    if (!aMantemVista) return;
    {
      const QSignalBlocker lSemAviso(lTree);
      if (aSelecionado) lTree->setCurrentItem(aSelecionado);
    }
    if (aTopo)
      lTree->scrollToItem(aTopo, QAbstractItemView::PositionAtTop);
    else
      lTree->verticalScrollBar()->setValue(lRolagem);
    lTree->setAutoScroll(lAutoScroll);
    if (lSelecionado) MostraFicha();
  };
  // The first load, or a book changed nearly whole (a restored copy): a rebuild costs less.
  if (oItens.empty() || oArvoreAlterada || oEdicoes.Taken() > kMaxRetirados ||
      oEdicoes.Created() > static_cast<int>(lNodes.size()) / 2) {
    const TChaveNo lChaveSelecionado = ChaveDe(lSelecionado);
    const TChaveNo lChaveTopo = ChaveDe(lTopo);
    {
      const QSignalBlocker lSemAviso(aMantemVista ? lTree : nullptr);
      CarregaArvore(std::move(oArvoreNova));
      ExpandeArvore();
    }
    QTreeWidgetItem* lNovoSelecionado = nullptr;
    QTreeWidgetItem* lNovoTopo = nullptr;
    if (aMantemVista)
      for (QTreeWidgetItem* lItem : oItens) {
        if (!lNovoSelecionado && lChaveSelecionado.Igual(lItem)) lNovoSelecionado = lItem;
        if (!lNovoTopo && lChaveTopo.Igual(lItem)) lNovoTopo = lItem;
      }
    lDevolveVista(lNovoSelecionado, lNovoTopo);
    return;
  }
  const int lIndiceSelecionado = IndexOfItem(oItens, lSelecionado);
  const int lIndiceTopo = IndexOfItem(oItens, lTopo);
  std::vector<bool> lAberto;
  if (aMantemVista) {
    lAberto.resize(oItens.size());
    for (size_t i = 0; i < oItens.size(); ++i) lAberto[i] = oItens[i]->isExpanded();
  }
  const QScopedValueRollback lCarregando(oCarregando, true);
  const QSignalBlocker lSemAviso(aMantemVista ? lTree : nullptr);
  // As the rebuild leaves it: no node selected and none current; the sheet keeps its text.
  if (!aMantemVista) lTree->selectionModel()->clear();
  std::vector<QTreeWidgetItem*>& lItens = oItensNovos;
  lItens.assign(lNodes.size(), nullptr);
  std::vector<bool> lMantido(oItens.size(), false);
  for (size_t i = 0; i < lNodes.size(); ++i) {
    if (lKept[i] >= 0) {
      lItens[i] = oItens[static_cast<size_t>(lKept[i])];
      lMantido[static_cast<size_t>(lKept[i])] = true;
      continue;
    }
    lItens[i] = NovoItem(lNodes[i], oArvoreNova.HasChildren(i));
    // Below a new node everything is new, and goes in with it.
    const int lParent = lNodes[i].Parent;
    if (lParent >= 0 && lKept[static_cast<size_t>(lParent)] < 0)
      lItens[static_cast<size_t>(lParent)]->addChild(lItens[i]);
  }
  for (const TTreeEdit& lEdit : oEdicoes.Edits()) {
    QTreeWidgetItem* lParent = lEdit.Parent < 0 ? nullptr : lItens[static_cast<size_t>(lEdit.Parent)];
    switch (lEdit.Kind) {
      case TTreeEdit::TKind::Take: {
        QTreeWidgetItem* lItem = lParent ? lParent->takeChild(lEdit.Row) : lTree->takeTopLevelItem(lEdit.Row);
        if (!lMantido[static_cast<size_t>(lEdit.Nodes.front())]) delete lItem;
        break;
      }
      case TTreeEdit::TKind::Insert: {
        QList<QTreeWidgetItem*> lInserted;
        lInserted.reserve(static_cast<qsizetype>(lEdit.Nodes.size()));
        for (int lNode : lEdit.Nodes) lInserted.append(lItens[static_cast<size_t>(lNode)]);
        if (lParent)
          lParent->insertChildren(lEdit.Row, lInserted);
        else
          lTree->insertTopLevelItems(lEdit.Row, lInserted);
        break;
      }
      case TTreeEdit::TKind::Rename: {
        const size_t lNode = static_cast<size_t>(lEdit.Nodes.front());
        lItens[lNode]->setText(0, lNodes[lNode].Text);
        break;
      }
    }
  }
  // Open as the rebuild opens: new items, those the view forgot when they moved and those closed by
  // hand; a node left without children is closed again. The view neither opens nor closes a node
  // marked a leaf, so a kept node is unmarked before it opens and marked after it closes.
  // Kept in the user's view: a kept node that had children stays open or closed as it was.
  QTreeWidgetItem* lNovoSelecionado = nullptr;
  QTreeWidgetItem* lNovoTopo = nullptr;
  for (size_t i = 0; i < lNodes.size(); ++i) {
    const bool lMantida = lKept[i] >= 0;
    const bool lTinha = lMantida && oArvore.HasChildren(static_cast<size_t>(lKept[i]));
    if (lMantida && lKept[i] == lIndiceSelecionado) lNovoSelecionado = lItens[i];
    if (lMantida && lKept[i] == lIndiceTopo) lNovoTopo = lItens[i];
    if (oArvoreNova.HasChildren(i)) {
      if (lMantida && !lTinha) MarcaFolha(lItens[i], true);
      const bool lAbre = !aMantemVista || !lTinha || lAberto[static_cast<size_t>(lKept[i])];
      if (lItens[i]->isExpanded() != lAbre) lItens[i]->setExpanded(lAbre);
    } else if (lTinha) {
      lItens[i]->setExpanded(false);
      MarcaFolha(lItens[i], false);
    }
  }
  std::swap(oArvore, oArvoreNova);
  oItens.swap(lItens);
  lDevolveVista(lNovoSelecionado, lNovoTopo);
}

QTreeWidgetItem* TfrmMain::SelectedNode() const {
  const QList<QTreeWidgetItem*> lSelected = oUi->trvReceita->selectedItems();
  return lSelected.isEmpty() ? nullptr : lSelected.first();
}

void TfrmMain::trvReceitaChange() {
  QTreeWidgetItem* lNode = SelectedNode();
  if (!lNode) return;
  oUi->edtReceita->setPlainText(oReceita->ShowReceita(lNode->text(0)));
}

// ---------------------------------------------------------------------------------------------
// Commands.
// ---------------------------------------------------------------------------------------------

QTreeWidgetItem* TfrmMain::SelectedRecipeNode(const QString& aRefusal) const {
  QTreeWidgetItem* lNode = SelectedNode();
  if (lNode && !lNode->parent()) {
    ShowInformation(aRefusal);
    return nullptr;
  }
  return lNode;
}

void TfrmMain::actExcluirReceitaClick() {
  QTreeWidgetItem* lNode = SelectedRecipeNode(QStringLiteral("Não é possível excluir categorias."));
  if (!lNode) return;
  const int lID = oReceita->GetIDReceita(lNode->text(0));
  TDBConfig::GetInstance()->DeleteReceita(lID);
  Reload();
}

void TfrmMain::actSairClick() { QCoreApplication::quit(); }

// The dialog commands.

void TfrmMain::ThenReload(const std::function<void()>& aCommand) {
  RunThen(aCommand, [this] { Reload(); });
}

void TfrmMain::actCadastroReceitaClick() {
  ThenReload([] { RunForm(frmReceita, &TfrmReceita::exec); });
}

void TfrmMain::actAlterarReceitaClick() {
  QTreeWidgetItem* lNode = SelectedRecipeNode(QStringLiteral("Não é possível alterar categorias."));
  if (!lNode) return;
  // The Reload rebuilds the tree, so the node is read before anything else.
  const QString lTitulo = lNode->text(0);
  ThenReload([this, &lTitulo] {
    RunForm(frmReceita, &TfrmReceita::Alterar, oReceita->ListReceitas().Items(oReceita->IndexOfReceitaByTit(lTitulo)));
  });
}

// The ingredient and responsible dialogs change no recipe, so the tree is not reloaded after them.

void TfrmMain::actCadastrarIngredienteClick() { RunForm(frmIngrediente, &TfrmIngrediente::exec); }

void TfrmMain::actCadastrarResponsavelClick() { RunForm(frmResponsavel, &TfrmResponsavel::exec); }

void TfrmMain::actAlterIngredienteClick() { RunForm(frmShowIngredientes, &TfrmShowIngredientes::Execute); }

void TfrmMain::actAltResponsavelClick() { RunForm(frmShowResponsaveis, &TfrmShowResponsaveis::Execute); }

// Recipes in and out of files.

void TfrmMain::actImportarReceitasClick() {
  ThenReload([] { RunForm(frmImportar, &TfrmImportar::exec); });
}

void TfrmMain::actImportarInternetClick() {
  ThenReload([] { RunForm(frmImportarInternet, &TfrmImportarInternet::exec); });
}

// From the book as the window shows it; the selected node's recipe when it is one.
void TfrmMain::actExportarReceitasClick() {
  QList<const TReceita*> lLivro;
  for (const auto& lReceita : oReceita->ListReceitas()) lLivro << lReceita.get();
  const TReceita* lSelecionada = nullptr;
  if (QTreeWidgetItem* lNode = SelectedNode(); lNode && lNode->parent()) {
    const int lPos = oReceita->IndexOfReceitaByTit(lNode->text(0));
    if (lPos >= 0) lSelecionada = oReceita->ListReceitas().Items(lPos);
  }
  RunForm(frmExportar, &TfrmExportar::Execute, lLivro, lSelecionada);
}

// ---------------------------------------------------------------------------------------------
// The commands of the "Receitas" menu; they read the book and change nothing, so no Reload.
// ---------------------------------------------------------------------------------------------

const TReceita* TfrmMain::SelectedReceita(const QString& aRefusal) const {
  if (!SelectedNode()) {
    ShowInformation(QStringLiteral("Selecione uma receita."));
    return nullptr;
  }
  QTreeWidgetItem* lNode = SelectedRecipeNode(aRefusal);
  if (!lNode) return nullptr;
  return oReceita->ListReceitas().Items(oReceita->IndexOfReceita(lNode->data(0, kIDReceitaRole).toInt()));
}

void TfrmMain::SelectReceita(int aPosicao) {
  const int lID = oReceita->ListReceitas().Items(aPosicao)->ID();
  for (QTreeWidgetItemIterator it(oUi->trvReceita); *it; ++it) {
    if (!(*it)->parent() || (*it)->data(0, kIDReceitaRole).toInt() != lID) continue;
    oUi->trvReceita->setCurrentItem(*it);
    oUi->trvReceita->scrollToItem(*it);
    // The change handler shows the first recipe of the title; this one may be a later one.
    oUi->edtReceita->setPlainText(FichaReceita(*oReceita->ListReceitas().Items(aPosicao)));
    return;
  }
}

void TfrmMain::actBuscarReceitasClick() {
  // The search window is gone before the tree moves to the recipe found.
  const int lPosicao = RunForm(frmBuscaReceitas, &TfrmBuscaReceitas::Execute, *oReceita);
  if (lPosicao >= 0) SelectReceita(lPosicao);
}

namespace {

// The cover as the page prints it: about 240 dots an inch across the printed width.
constexpr int kCapaImpressa = 1600;

QImage CapaImpressa(int aReceita) {
  return LeImagem(TDBConfig::GetInstance()->CapaReceita(aReceita).Bytes, kCapaImpressa);
}

}  // namespace

void TfrmMain::actImprimirReceitaClick() {
  const TReceita* lReceita = SelectedReceita(QStringLiteral("Não é possível imprimir categorias."));
  if (lReceita) ImprimeReceita(*lReceita, CapaImpressa(lReceita->ID()));
}

void TfrmMain::actExportarPDFClick() {
  const TReceita* lReceita = SelectedReceita(QStringLiteral("Não é possível exportar categorias."));
  if (lReceita) ExportaPDFReceita(*lReceita, CapaImpressa(lReceita->ID()));
}

void TfrmMain::actCustoReceitaClick() {
  const TReceita* lReceita = SelectedReceita(QStringLiteral("Não é possível calcular o custo de categorias."));
  if (!lReceita) return;
  const TPrecos lPrecos = TDBConfig::GetInstance()->GetPrecosIngredientes();
  RunForm(frmCustoReceita, &TfrmCustoReceita::Execute, *lReceita, lPrecos);
}

void TfrmMain::actListaComprasClick() {
  const TPrecos lPrecos = TDBConfig::GetInstance()->GetPrecosIngredientes();
  RunForm(frmListaCompras, &TfrmListaCompras::Execute, *oReceita, lPrecos);
}

// The photos change no text of the book: the tree and the sheet stay as they are.
void TfrmMain::actFotosReceitaClick() {
  const TReceita* lReceita = SelectedReceita(QStringLiteral("Categorias não têm fotos: selecione uma receita."));
  if (lReceita) RunForm(frmFotosReceita, &TfrmFotosReceita::Execute, lReceita->ID(), lReceita->Titulo());
}

// The backup of the book and its restore.

namespace {

// Runs a backup or restore under the progress dialog, which is released on every path.
bool WithProgress(const QString& aCaption, int aSteps,
                  const std::function<bool(const TServiceManager::TLineHandler&)>& aWork) {
  TFormScope<TfrmProgresso> lProgresso(frmProgresso);
  return lProgresso->Run(aCaption, aSteps, [&](const TfrmProgresso::TReport& aReport) {
    return aWork([&](const QString& aLine) { aReport(aLine, TCopiaSeguranca::IsStepLine(aLine)); });
  });
}

}  // namespace

void TfrmMain::actCopiaSegurancaClick() {
  TCopiaSeguranca lCopia(*TDBConfig::GetInstance());
  if (lCopia.RefuseBackupOnServer()) return;
  const QString lArquivo =
      AskFileName(this, {QStringLiteral("dlgCopiaSeguranca"), QStringLiteral("Cópia de Segurança"), kFiltroCopia,
                         kPastaCopia, TCopiaSeguranca::DefaultFileName(Today()), true, QString()});
  if (lArquivo.isEmpty()) return;
  if (WithProgress(
          QStringLiteral("Cópia de Segurança"), lCopia.StepCount(),
          [&](const TServiceManager::TLineHandler& aOnLine) { return lCopia.BackupReceitas(lArquivo, aOnLine); }))
    ShowInformation(QStringLiteral("Cópia de segurança gravada em \"%1\".").arg(lArquivo));
}

void TfrmMain::actRestaurarCopiaClick() {
  TCopiaSeguranca lCopia(*TDBConfig::GetInstance());
  if (lCopia.RefuseOnServer()) return;
  // The book's automatic copies come first; any other backup file is one button away.
  const QList<TCopiasAutomaticas::TCopia> lCopias = TCopiasAutomaticas::Lista(lCopia.Book());
  const QString lArquivo =
      lCopias.isEmpty() ? AskFileName(this, {QStringLiteral("dlgRestaurarCopia"), QStringLiteral("Restaurar Cópia"),
                                             kFiltroCopia, kPastaCopia, QString(), false, QString()})
                        : RunForm(frmCopias, &TfrmCopias::Execute, lCopias);
  if (lArquivo.isEmpty()) return;
  // The file is restored and read before the question: a file that is no backup of a book gives
  // its message and asks nothing.
  if (!WithProgress(
          QStringLiteral("Restaurar Cópia"), lCopia.StepCount(),
          [&](const TServiceManager::TLineHandler& aOnLine) { return lCopia.PrepareRestore(lArquivo, aOnLine); }))
    return;
  if (!AskConfirmation(this,
                       QStringLiteral("Restaurar a cópia \"%1\"? O livro de receitas aberto será substituído "
                                      "por ela; o atual fica guardado como %2.")
                           .arg(lArquivo, QFileInfo(TCopiaSeguranca::PreviousFileName(lCopia.Book())).fileName()))) {
    lCopia.DiscardRestored();
    return;
  }
  const bool lRestaurada = lCopia.SwapRestored();
  if (!lRestaurada) return;
  Reload();
  ShowInformation(QStringLiteral("Cópia restaurada. O livro anterior foi guardado em \"%1\".")
                      .arg(TCopiaSeguranca::PreviousFileName(lCopia.Book())));
}
