// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/RecipeTree.h"

#include <memory>
#include <vector>

// One change to the items of a shown tree.
struct TTreeEdit {
  enum class TKind { Take, Insert, Rename };
  TKind Kind = TKind::Rename;
  int Parent = -1;         // Take, Insert: the built node whose children change; -1 for the top level
  int Row = 0;             // Take: the row of the child that leaves; Insert: the row of the first one
  std::vector<int> Nodes;  // Take: the shown node; Insert: the built nodes, in order; Rename: the built node
};

// What turns the nodes a tree shows into a new build of them while touching only what differs, so
// that a change to one recipe costs the view a few items and not the whole book. A built node keeps
// the item of a shown node when their parents share an item and both stand for the same recipe
// (two categories: the same text). Children that keep their order stay where they are; the others
// are taken out and put back; a node that keeps no item gets a new one, and so does all below it.
// Applied in order, each parent's takes (from the last row up) come before its insertions.
class TRecipeTreeEdits {
public:
  TRecipeTreeEdits();
  ~TRecipeTreeEdits();
  TRecipeTreeEdits(TRecipeTreeEdits&&) noexcept;
  TRecipeTreeEdits& operator=(TRecipeTreeEdits&&) noexcept;

  void Plan(const std::vector<TTreeNode>& aShown, const std::vector<TTreeNode>& aBuilt);
  // The same for two builds; from the build of the last plan it reuses what that plan read.
  void Plan(const TRecipeTree& aShown, const TRecipeTree& aBuilt);

  const std::vector<TTreeEdit>& Edits() const { return oEdits; }
  // For each built node, the shown node whose item it keeps; -1 when it needs a new item.
  const std::vector<int>& Kept() const { return oKept; }
  int Taken() const { return oTaken; }      // items that leave their parent, dropped or moved
  int Created() const { return oCreated; }  // new items

private:
  void PlanFilled(const std::vector<TTreeNode>& aShown, const std::vector<TTreeNode>& aBuilt);

  class TChildren;
  // Kept from plan to plan: a big book's lists are worth reusing rather than asking for again.
  std::unique_ptr<TChildren> oShownKids;
  std::unique_ptr<TChildren> oBuiltKids;
  quint64 oBuiltVersao = 0;  // the build oBuiltKids were read from; 0 for none
  std::vector<TTreeEdit> oEdits;
  std::vector<int> oKept;
  int oTaken = 0;
  int oCreated = 0;
};
