#pragma once

#include <QHash>
#include <QString>

#include <vector>

class TReceitaMain;

// A node of the recipe tree: its text, its parent (an index into the nodes, -1 at the top), its
// place among its siblings and its level (0 at the top).
struct TTreeNode {
  QString Text;
  int Parent = -1;
  int Row = 0;
  int Depth = 0;
  int Receita = -1;  // the position in the book of the recipe the node stands for; -1 for a category
  int ID = 0;        // that recipe's identifier, which a deletion or an insertion elsewhere leaves as it is
};

// The tree the main window shows, without a widget: every recipe, in the book's order, under the
// first node in pre-order, at any level, whose text equals its category exactly; a category no node
// carries yet becomes a new node at the top. A parent always comes before its children.
class TRecipeTree {
public:
  void Build(const TReceitaMain& aBook);

  const std::vector<TTreeNode>& Nodes() const { return oNodes; }
  // The first node in pre-order whose text equals aCategoria exactly; -1 when none does.
  int IndexOfCategoria(const QString& aCategoria) const { return oFirstNodeByText.value(aCategoria, -1); }

private:
  // Appends a node and keeps the first node of its text when some category carries that text.
  int AddNode(int aParent, const QString& aText);
  bool PrecedesInPreOrder(int aLeft, int aRight) const;

  std::vector<TTreeNode> oNodes;
  std::vector<int> oChildCount;      // children of each node so far
  int oTopCount = 0;
  QHash<QString, int> oFirstNodeByText;  // category text -> its first node in pre-order, or -1
};
