#pragma once

#include <QHash>
#include <QMainWindow>

#include <deque>
#include <functional>
#include <memory>

class QTreeWidgetItem;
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
  // Rebuilds the tree from the book, and opens every node.
  void CarregaArvore();
  void ExpandeArvore();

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
  void actCopiaSegurancaClick();
  void actRestaurarCopiaClick();
  void actSairClick();

  // A node whose text some category carries, with its place among its siblings. Nodes are only
  // ever appended between two rebuilds, so a node's path from the root never changes, and
  // pre-order is the order of paths. Every parent in the tree is such a node.
  struct TNode {
    QTreeWidgetItem* Item = nullptr;
    const TNode* Parent = nullptr;
    int Row = 0;
    int Depth = 0;
  };

  void Reload();
  // Runs a recipe command and then the Reload, also when an error leaves the command.
  void ThenReload(const std::function<void()>& aCommand);
  // The first node in pre-order, at any level, whose text equals aCategoria exactly; null when
  // none does.
  TNode* IndexOfCategoria(const QString& aCategoria) const;

  // Appends a node; gives its record when its text is a category's, else null.
  TNode* AddNode(TNode* aParent, const QString& aText);
  static bool PrecedesInPreOrder(const TNode* aLeft, const TNode* aRight);
  // The node the popup commands and the sheet work on; null when none is selected.
  QTreeWidgetItem* SelectedNode() const;
  // The selected node for a command on a recipe: a category is refused with aRefusal in an
  // information box. Null when refused or when no node is selected.
  QTreeWidgetItem* SelectedRecipeNode(const QString& aRefusal) const;

  std::unique_ptr<Ui::TfrmMain> oUi;
  std::unique_ptr<TReceitaMain> oReceita;
  std::deque<TNode> oNodes;                  // the nodes that carry a category's text
  QHash<QString, TNode*> oFirstNodeByText;   // category text -> its first node in pre-order, or null
  QList<QTreeWidgetItem*> oTopLevel;         // built apart and handed to the tree at once
};

extern TfrmMain* frmMain;
