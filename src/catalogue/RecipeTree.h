// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class TReceitaList;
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
  // The same with aWorkers threads numbering the categories; Build chooses by the book's size.
  void Build(const TReceitaMain& aBook, int aWorkers);

  const std::vector<TTreeNode>& Nodes() const { return oNodes; }
  // Whether the node at aIndex has children.
  bool HasChildren(size_t aIndex) const { return oChildCount[aIndex] > 0; }
  // A number no other build gets, which the nodes keep when the tree is moved.
  quint64 Versao() const { return oVersao; }
  // The first node in pre-order whose text equals aCategoria exactly; -1 when none does.
  int IndexOfCategoria(const QString& aCategoria) const {
    const int lSlot = oSlotByText.value(aCategoria, -1);
    return lSlot < 0 ? -1 : oFirstNode[static_cast<size_t>(lSlot)];
  }

private:
  // Numbers every category text and gives each recipe the number of its category; runs aMeanwhile
  // on this thread while others number.
  void NumberCategorias(const TReceitaList& aLista, int aWorkers, const std::function<void()>& aMeanwhile);
  // Appends a node and keeps the first node of its text when some category carries that text
  // (aSlot, the text's number; -1 when no category carries it).
  int AddNode(int aParent, const QString& aText, int aSlot);
  bool PrecedesInPreOrder(int aLeft, int aRight) const;

  std::vector<TTreeNode> oNodes;
  quint64 oVersao = 0;
  std::vector<int> oChildCount;  // children of each node so far
  int oTopCount = 0;
  QHash<QString, int> oSlotByText;  // category text -> its number
  std::vector<int> oFirstNode;      // each category text's first node in pre-order, or -1
  std::vector<int> oSlotOf;         // each recipe's category number
};
