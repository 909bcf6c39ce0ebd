#include "ui/main/FMain.h"

#include "ui_FMain.h"

#include "ui/common/Ask.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "ui/kitchen/FBuscaReceitas.h"
#include "ui/kitchen/FCustoReceita.h"
#include "ui/common/FProgresso.h"
#include "ui/exchange/FExportar.h"
#include "ui/exchange/FImportar.h"
#include "ui/registers/FIngrediente.h"
#include "ui/kitchen/FListaCompras.h"
#include "ui/recipe/FReceita.h"
#include "ui/registers/FResponsavel.h"
#include "ui/registers/FShowIngredientes.h"
#include "ui/registers/FShowResponsaveis.h"
#include "platform/Forms.h"
#include "ui/common/Handlers.h"
#include "ui/common/RunForm.h"
#include "ui/kitchen/Impressao.h"
#include "data/uCopiaSeguranca.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

#include <vector>

TfrmMain* frmMain = nullptr;

namespace {

void SetBlackFont(QWidget* aWidget, int aPixelHeight) {
  aWidget->setFont(FormFont(aPixelHeight));
  QPalette lPalette = aWidget->palette();
  lPalette.setColor(QPalette::WindowText, Qt::black);
  aWidget->setPalette(lPalette);
}

constexpr int kReceitaRole = Qt::UserRole;  // a node's recipe position in the book; -1 for a category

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
  connect(oUi->trvReceita, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
    oUi->ppmMain->popup(oUi->trvReceita->viewport()->mapToGlobal(aPos));
  });
  oUi->trvReceita->viewport()->installEventFilter(this);
  OnTriggered(oUi->actCadastroReceita, this, &TfrmMain::actCadastroReceitaClick);
  OnTriggered(oUi->actCadastrarIngrediente, this, &TfrmMain::actCadastrarIngredienteClick);
  OnTriggered(oUi->actCadastrarResponsavel, this, &TfrmMain::actCadastrarResponsavelClick);
  OnTriggered(oUi->actImportarReceitas, this, &TfrmMain::actImportarReceitasClick);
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
  SetOnShow(this, [this] { FormShow(); });

  Guarded([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() {
  // The tree outlives the catalogue by a moment; its last selection change must not reach it.
  disconnect(oUi->trvReceita, nullptr, this, nullptr);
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

void TfrmMain::FormShow() { Reload(); }

void TfrmMain::FormDestroy() {
  oReceita.reset();
  TDBConfig::DestroyInstance();
}

void TfrmMain::Reload() {
  // The first Reload loads the whole book; the later ones read only what changed since.
  TDBConfig::GetInstance()->AtualizaReceitas(oReceita.get());
  CarregaArvore();
  ExpandeArvore();
}

// ---------------------------------------------------------------------------------------------
// The tree.
// ---------------------------------------------------------------------------------------------

void TfrmMain::CarregaArvore() {
  oUi->trvReceita->clear();
  oArvore.Build(*oReceita);
  // Built apart and inserted at once: the view lays itself out once instead of once a node.
  std::vector<QTreeWidgetItem*> lItems;
  lItems.reserve(oArvore.Nodes().size());
  QList<QTreeWidgetItem*> lTopLevel;
  for (const TTreeNode& lNode : oArvore.Nodes()) {
    auto* lItem = new QTreeWidgetItem(QStringList{lNode.Text});
    // The recipe a node stands for, so that a command reaches that very recipe, not the first of
    // its title.
    lItem->setData(0, kReceitaRole, lNode.Receita);
    if (lNode.Parent < 0)
      lTopLevel.append(lItem);
    else
      lItems[static_cast<size_t>(lNode.Parent)]->addChild(lItem);
    lItems.push_back(lItem);
  }
  oUi->trvReceita->addTopLevelItems(lTopLevel);
}

void TfrmMain::ExpandeArvore() { oUi->trvReceita->expandAll(); }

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
  return oReceita->ListReceitas().Items(lNode->data(0, kReceitaRole).toInt());
}

void TfrmMain::SelectReceita(int aPosicao) {
  for (QTreeWidgetItemIterator it(oUi->trvReceita); *it; ++it) {
    if ((*it)->data(0, kReceitaRole).toInt() != aPosicao) continue;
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

void TfrmMain::actImprimirReceitaClick() {
  const TReceita* lReceita = SelectedReceita(QStringLiteral("Não é possível imprimir categorias."));
  if (lReceita) ImprimeTexto(lReceita->Titulo(), FichaReceita(*lReceita));
}

void TfrmMain::actExportarPDFClick() {
  const TReceita* lReceita = SelectedReceita(QStringLiteral("Não é possível exportar categorias."));
  if (lReceita) ExportaPDF(lReceita->Titulo(), FichaReceita(*lReceita));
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

// The backup of the book and its restore.

namespace {

const QString kFiltroCopia = QStringLiteral("Cópias de segurança (*.fbk)");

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
  const QString lArquivo =
      AskFileName(this, {QStringLiteral("dlgCopiaSeguranca"), QStringLiteral("Cópia de Segurança"), kFiltroCopia,
                         QDir::home().filePath(TCopiaSeguranca::DefaultFileName(Today())), true});
  if (lArquivo.isEmpty()) return;
  if (WithProgress(QStringLiteral("Cópia de Segurança"), lCopia.StepCount(),
                   [&](const TServiceManager::TLineHandler& aOnLine) { return lCopia.BackupReceitas(lArquivo, aOnLine); }))
    ShowInformation(QStringLiteral("Cópia de segurança gravada em \"%1\".").arg(lArquivo));
}

void TfrmMain::actRestaurarCopiaClick() {
  TCopiaSeguranca lCopia(*TDBConfig::GetInstance());
  if (lCopia.RefuseOnServer()) return;
  const QString lArquivo = AskFileName(
      this, {QStringLiteral("dlgRestaurarCopia"), QStringLiteral("Restaurar Cópia"), kFiltroCopia, QDir::homePath(), false});
  if (lArquivo.isEmpty()) return;
  if (!AskConfirmation(this, QStringLiteral("Restaurar a cópia \"%1\"? O livro de receitas aberto será substituído "
                                            "por ela; o atual fica guardado como %2.")
                                 .arg(lArquivo, QFileInfo(TCopiaSeguranca::PreviousFileName(lCopia.Book())).fileName())))
    return;
  const bool lRestaurada =
      WithProgress(QStringLiteral("Restaurar Cópia"), lCopia.StepCount(),
                   [&](const TServiceManager::TLineHandler& aOnLine) { return lCopia.RestoreReceitas(lArquivo, aOnLine); });
  if (!lRestaurada) return;
  Reload();
  ShowInformation(QStringLiteral("Cópia restaurada. O livro anterior foi guardado em \"%1\".")
                      .arg(TCopiaSeguranca::PreviousFileName(lCopia.Book())));
}
