// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RecipeTreeEdits.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

// A child as the comparison reads it. Children of one parent lie far apart among the nodes; copied
// side by side they are read in a row, which in a big book saves a wait on memory for each node.
struct TKid {
  int Node;
  int ID;
  int Children;  // how many the node has
  bool Categoria;
  const QChar* Text;  // the node's characters, compared by address first
  qsizetype Size;
};

// Texts copied from one recipe share their characters: most comparisons end without reading them.
bool SameText(const TKid& aLeft, const std::vector<TTreeNode>& aLeftNodes, const TKid& aRight,
              const std::vector<TTreeNode>& aRightNodes) {
  if (aLeft.Size != aRight.Size) return false;
  return aLeft.Text == aRight.Text ||
         aLeftNodes[static_cast<size_t>(aLeft.Node)].Text == aRightNodes[static_cast<size_t>(aRight.Node)].Text;
}

// Marks one longest strictly increasing run (not necessarily contiguous) of aValues.
std::vector<bool> LongestIncreasing(const std::vector<int>& aValues) {
  const int lCount = static_cast<int>(aValues.size());
  std::vector<int> lTails;  // for each length, the position of the smallest value ending such a run
  std::vector<int> lBefore(aValues.size(), -1);
  for (int i = 0; i < lCount; ++i) {
    const auto lAt =
        std::lower_bound(lTails.begin(), lTails.end(), aValues[static_cast<size_t>(i)],
                         [&](int aTail, int aValue) { return aValues[static_cast<size_t>(aTail)] < aValue; });
    if (lAt != lTails.begin()) lBefore[static_cast<size_t>(i)] = *(lAt - 1);
    if (lAt == lTails.end())
      lTails.push_back(i);
    else
      *lAt = i;
  }
  std::vector<bool> lIn(aValues.size(), false);
  for (int i = lTails.empty() ? -1 : lTails.back(); i >= 0; i = lBefore[static_cast<size_t>(i)])
    lIn[static_cast<size_t>(i)] = true;
  return lIn;
}

// The first unused shown child of a key, and for each shown child the next one of the same key.
class TChain {
public:
  explicit TChain(int aCount) : oNext(static_cast<size_t>(aCount), -1) {}
  // Called from the last shown child to the first.
  void Prepend(const TTreeNode& aNode, int aAt) {
    int& lFirst = Slot(aNode);
    oNext[static_cast<size_t>(aAt)] = lFirst;
    lFirst = aAt;
  }
  // Takes the first unused shown child of aNode's key; -1 when none is left.
  int Take(const TTreeNode& aNode) {
    int* lFirst = Find(aNode);
    if (!lFirst || *lFirst < 0) return -1;
    const int lTaken = *lFirst;
    *lFirst = oNext[static_cast<size_t>(lTaken)];
    return lTaken;
  }

private:
  int& Slot(const TTreeNode& aNode) {
    if (aNode.Receita < 0) {
      auto lAt = oByText.find(aNode.Text);
      return lAt == oByText.end() ? oByText.insert(aNode.Text, -1).value() : lAt.value();
    }
    auto lAt = oByID.find(aNode.ID);
    return lAt == oByID.end() ? oByID.insert(aNode.ID, -1).value() : lAt.value();
  }
  int* Find(const TTreeNode& aNode) {
    if (aNode.Receita < 0) {
      const auto lAt = oByText.find(aNode.Text);
      return lAt == oByText.end() ? nullptr : &lAt.value();
    }
    const auto lAt = oByID.find(aNode.ID);
    return lAt == oByID.end() ? nullptr : &lAt.value();
  }
  QHash<QString, int> oByText;
  QHash<int, int> oByID;
  std::vector<int> oNext;
};

}  // namespace

// The children of every node in row order, and the top level after them, in one array.
class TRecipeTreeEdits::TChildren {
public:
  void Fill(const std::vector<TTreeNode>& aNodes) {
    oTop = aNodes.size();
    oStart.assign(aNodes.size() + 2, 0);
    for (const TTreeNode& lNode : aNodes) ++oStart[Slot(lNode.Parent) + 1];
    for (size_t i = 1; i < oStart.size(); ++i) oStart[i] += oStart[i - 1];
    oKids.resize(aNodes.size());
    for (size_t i = 0; i < aNodes.size(); ++i) {
      const TTreeNode& lNode = aNodes[i];
      oKids[static_cast<size_t>(oStart[Slot(lNode.Parent)] + lNode.Row)] =
          TKid{static_cast<int>(i),    lNode.ID,         oStart[i + 1] - oStart[i], lNode.Receita < 0,
               lNode.Text.constData(), lNode.Text.size()};
    }
  }
  // The children of aNode; -1 for the top level.
  const TKid* Begin(int aNode) const { return oKids.data() + oStart[Slot(aNode)]; }
  int Count(int aNode) const { return oStart[Slot(aNode) + 1] - oStart[Slot(aNode)]; }

private:
  size_t Slot(int aNode) const { return aNode < 0 ? oTop : static_cast<size_t>(aNode); }
  size_t oTop = 0;
  std::vector<int> oStart;
  std::vector<TKid> oKids;
};

TRecipeTreeEdits::TRecipeTreeEdits()
    : oShownKids(std::make_unique<TChildren>()), oBuiltKids(std::make_unique<TChildren>()) {}
TRecipeTreeEdits::~TRecipeTreeEdits() = default;
TRecipeTreeEdits::TRecipeTreeEdits(TRecipeTreeEdits&&) noexcept = default;
TRecipeTreeEdits& TRecipeTreeEdits::operator=(TRecipeTreeEdits&&) noexcept = default;

void TRecipeTreeEdits::Plan(const TRecipeTree& aShown, const TRecipeTree& aBuilt) {
  // The tree shown now is most often the one built for the last plan: its lists are ready.
  if (oBuiltVersao != 0 && aShown.Versao() == oBuiltVersao)
    std::swap(oShownKids, oBuiltKids);
  else
    oShownKids->Fill(aShown.Nodes());
  oBuiltKids->Fill(aBuilt.Nodes());
  oBuiltVersao = aBuilt.Versao();
  PlanFilled(aShown.Nodes(), aBuilt.Nodes());
}

void TRecipeTreeEdits::Plan(const std::vector<TTreeNode>& aShown, const std::vector<TTreeNode>& aBuilt) {
  oShownKids->Fill(aShown);
  oBuiltKids->Fill(aBuilt);
  oBuiltVersao = 0;
  PlanFilled(aShown, aBuilt);
}

void TRecipeTreeEdits::PlanFilled(const std::vector<TTreeNode>& aShown, const std::vector<TTreeNode>& aBuilt) {
  oEdits.clear();
  oKept.assign(aBuilt.size(), -1);
  oTaken = 0;
  const TChildren& lShownKids = *oShownKids;
  const TChildren& lBuiltKids = *oBuiltKids;
  auto lShown = [&](int aNode) -> const TTreeNode& { return aShown[static_cast<size_t>(aNode)]; };
  auto lBuilt = [&](int aNode) -> const TTreeNode& { return aBuilt[static_cast<size_t>(aNode)]; };
  // Whether two children stand for the same thing: a recipe by its identifier, a category by its text.
  auto lSame = [&](const TKid& aOld, const TKid& aNew) {
    if (aOld.Categoria != aNew.Categoria) return false;
    return aOld.Categoria ? SameText(aOld, aShown, aNew, aBuilt) : aOld.ID == aNew.ID;
  };
  // Pairs of a shown and a built node that share an item; their children are compared next. A
  // stack, not recursion: a chain of titles can nest as deep as the book is long.
  std::vector<std::pair<int, int>> lPairs{{-1, -1}};
  auto lKeep = [&](const TKid& aOld, const TKid& aNew) {
    oKept[static_cast<size_t>(aNew.Node)] = aOld.Node;
    if (!SameText(aOld, aShown, aNew, aBuilt)) oEdits.push_back({TTreeEdit::TKind::Rename, -1, 0, {aNew.Node}});
    if (aOld.Children > 0 || aNew.Children > 0) lPairs.emplace_back(aOld.Node, aNew.Node);
  };
  while (!lPairs.empty()) {
    const auto [lShownParent, lBuiltParent] = lPairs.back();
    lPairs.pop_back();
    const TKid* lOld = lShownKids.Begin(lShownParent);
    const TKid* lNew = lBuiltKids.Begin(lBuiltParent);
    int lOldEnd = lShownKids.Count(lShownParent);
    int lNewEnd = lBuiltKids.Count(lBuiltParent);
    // Most changes touch a few children: the same ones before and after them stay as they are.
    int lFrom = 0;
    for (; lFrom < lOldEnd && lFrom < lNewEnd && lSame(lOld[lFrom], lNew[lFrom]); ++lFrom)
      lKeep(lOld[lFrom], lNew[lFrom]);
    for (; lOldEnd > lFrom && lNewEnd > lFrom && lSame(lOld[lOldEnd - 1], lNew[lNewEnd - 1]); --lOldEnd, --lNewEnd)
      lKeep(lOld[lOldEnd - 1], lNew[lNewEnd - 1]);
    if (lFrom == lOldEnd && lFrom == lNewEnd) continue;

    // Between them, each built child keeps the first unused shown child of its key.
    const int lOldCount = lOldEnd - lFrom;
    const int lNewCount = lNewEnd - lFrom;
    TChain lChain(lOldCount);
    for (int i = lOldCount - 1; i >= 0; --i) lChain.Prepend(lShown(lOld[lFrom + i].Node), i);
    std::vector<int> lMatch(static_cast<size_t>(lNewCount), -1);
    std::vector<int> lOrder;    // the shown positions kept, in the built order
    std::vector<int> lOrderAt;  // the built position of each
    for (int j = 0; j < lNewCount; ++j) {
      const int lAt = lChain.Take(lBuilt(lNew[lFrom + j].Node));
      lMatch[static_cast<size_t>(j)] = lAt;
      if (lAt < 0) continue;
      lOrder.push_back(lAt);
      lOrderAt.push_back(j);
    }
    // The kept children of the longest run in their old order stay; the other kept ones move.
    const std::vector<bool> lRun = LongestIncreasing(lOrder);
    std::vector<bool> lStays(static_cast<size_t>(lNewCount), false);
    std::vector<bool> lOldStays(static_cast<size_t>(lOldCount), false);
    for (size_t k = 0; k < lOrder.size(); ++k) {
      if (!lRun[k]) continue;
      lStays[static_cast<size_t>(lOrderAt[k])] = true;
      lOldStays[static_cast<size_t>(lOrder[k])] = true;
    }
    for (int i = lOldCount - 1; i >= 0; --i) {
      if (lOldStays[static_cast<size_t>(i)]) continue;
      oEdits.push_back({TTreeEdit::TKind::Take, lBuiltParent, lFrom + i, {lOld[lFrom + i].Node}});
      ++oTaken;
    }
    int lRow = lFrom;
    for (int j = 0; j < lNewCount;) {
      if (lStays[static_cast<size_t>(j)]) {
        ++lRow;
        ++j;
        continue;
      }
      TTreeEdit lInsert{TTreeEdit::TKind::Insert, lBuiltParent, lRow, {}};
      for (; j < lNewCount && !lStays[static_cast<size_t>(j)]; ++j) lInsert.Nodes.push_back(lNew[lFrom + j].Node);
      lRow += static_cast<int>(lInsert.Nodes.size());
      oEdits.push_back(std::move(lInsert));
    }
    for (int j = 0; j < lNewCount; ++j)
      if (lMatch[static_cast<size_t>(j)] >= 0) lKeep(lOld[lFrom + lMatch[static_cast<size_t>(j)]], lNew[lFrom + j]);
  }
  oCreated = static_cast<int>(std::count(oKept.begin(), oKept.end(), -1));
}
