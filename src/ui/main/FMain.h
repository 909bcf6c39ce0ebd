// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/RecipeTree.h"
#include "catalogue/RecipeTreeEdits.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTreeWidgetItem;
class TReceita;
class TReceitaMain;

namespace Ui {
class TfrmMain;
}

// The main window: the recipe book as a tree grouped by category beside the sheet of the selected
// recipe, the menus that open the dialogs, and the popup that alters or deletes a recipe.
class TfrmMain : public QMainWindow {
  Q_OBJECT

public:
  explicit TfrmMain(QWidget* aParent = nullptr);
  ~TfrmMain() override;

  // The book the window shows, as its last load left it; tests and benchmarks fill it directly.
  TReceitaMain& Receita() const { return *oReceita; }
  // Rebuilds the tree from the book; ExpandeArvore then opens every node that has children.
  void CarregaArvore();
  void ExpandeArvore();
  // Brings the tree to the book changing only the nodes that differ: the same nodes, texts, data,
  // opened nodes and selection as CarregaArvore and ExpandeArvore give.
  // With aMantemVista the user's view stays as it is instead: the selected node, the nodes opened
  // and closed by hand, the first node shown, and the sheet (shown again when its recipe changed,
  // emptied when it went away).
  void AtualizaArvore(bool aMantemVista = false);
  // Brings the catalogue and the tree to the database, as every command that changes a recipe does.
  void Reload();
  // What another program changed, brought in while the user's view stays as it is: runs twice a
  // second for a book others may change, and after the connection comes back. Shows no box: a book out of reach is
  // said once in the status bar.
  void AcompanhaLivro();
  // Whether the book was out of reach at the last try.
  bool ForaDeAlcance() const { return oForaDeAlcance; }
  // The status bar's line while no book is open.
  static QString NenhumLivroText();

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  // Event handlers, named as the form's events are.
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void trvReceitaChange();
  void actCadastroReceitaClick();
  void actAlterarReceitaClick();
  void actExcluirReceitaClick();
  void actCadastrarIngredienteClick();
  void actCadastrarResponsavelClick();
  void actAlterIngredienteClick();
  void actAltResponsavelClick();
  void actImportarReceitasClick();
  void actExportarReceitasClick();
  void actCopiaSegurancaClick();
  void actRestaurarCopiaClick();
  void actSairClick();
  void actBuscarReceitasClick();
  void actImprimirReceitaClick();
  void actExportarPDFClick();
  void actCustoReceitaClick();
  void actListaComprasClick();
  void actRecarregarClick();
  void tmrVigiaTimer();

  // Runs a recipe command and then the Reload, also when an error leaves the command.
  void ThenReload(const std::function<void()>& aCommand);
  // The node the popup commands and the sheet work on; null when none is selected.
  QTreeWidgetItem* SelectedNode() const;
  // The selected node for a command on a recipe: a category is refused with aRefusal in an
  // information box. Null when refused or when no node is selected.
  QTreeWidgetItem* SelectedRecipeNode(const QString& aRefusal) const;
  // The recipe of the selected node, for the commands that only read it: a category is refused with
  // aRefusal and no selection with its own box, as information. Null when refused.
  const TReceita* SelectedReceita(const QString& aRefusal) const;
  // Selects the node of the recipe at aPosicao in the book and shows that recipe's own sheet.
  void SelectReceita(int aPosicao);
  // A new item for a node of the tree.
  static QTreeWidgetItem* NovoItem(const TTreeNode& aNode, bool aComFilhos);
  static void MarcaFolha(QTreeWidgetItem* aItem, bool aComFilhos);
  void CarregaArvore(TRecipeTree&& aArvore);
  // The sheet of the selected node, as a selection shows it; kept where it was scrolled.
  void MostraFicha();
  // Asks a book that others may change for their changes from now on; shows where the book is in
  // the status bar.
  void VigiaLivro();
  void MostraLivro();
  // Says once that the book is out of reach and tries again from then on.
  void PerdeLivro();

  std::unique_ptr<Ui::TfrmMain> oUi;
  std::unique_ptr<TReceitaMain> oReceita;
  TRecipeTree oArvore;                   // the nodes the tree shows
  std::vector<QTreeWidgetItem*> oItens;  // the item of each of them
  // What an update works in, kept from one to the next.
  TRecipeTree oArvoreNova;
  std::vector<QTreeWidgetItem*> oItensNovos;
  TRecipeTreeEdits oEdicoes;
  bool oCarregando = false;      // the tree's own loading is changing the items
  bool oArvoreAlterada = false;  // something else changed them since
  QTimer oVigia;                 // a book others may change: asked for their changes, or whether it answers again
  QLabel* oLblLivro = nullptr;   // where the book is and how many recipes it holds
  bool oForaDeAlcance = false;
};

extern TfrmMain* frmMain;
