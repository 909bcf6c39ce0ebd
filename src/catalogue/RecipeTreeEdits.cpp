#include "catalogue/RecipeTreeEdits.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

// The children of every node in row order, and the top level after them, in one array.
class TChildren {
public:
  explicit TChildren(const std::vector<TTreeNode>& aNodes) : oTop(aNodes.size()) {
    oStart.assign(aNodes.size() + 2, 0);
    for (const TTreeNode& lNode : aNodes) ++oStart[Slot(lNode.Parent) + 1];
    for (size_t i = 1; i < oStart.size(); ++i) oStart[i] += oStart[i - 1];
    oKids.resize(aNodes.size());
    for (size_t i = 0; i < aNodes.size(); ++i)
      oKids[static_cast<size_t>(oStart[Slot(aNodes[i].Parent)] + aNodes[i].Row)] = static_cast<int>(i);
  }
  // The children of aNode; -1 for the top level.
  const int* Begin(int aNode) const { return oKids.data() + oStart[Slot(aNode)]; }
  int Count(int aNode) const { return oStart[Slot(aNode) + 1] - oStart[Slot(aNode)]; }

private:
  size_t Slot(int aNode) const { return aNode < 0 ? oTop : static_cast<size_t>(aNode); }
  size_t oTop;
  std::vector<int> oStart;
  std::vector<int> oKids;
};

// Whether two nodes stand for the same thing: a recipe by its identifier, a category by its text.
bool SameNode(const TTreeNode& aLeft, const TTreeNode& aRight) {
  const bool lCategoria = aLeft.Receita < 0;
  if (lCategoria != (aRight.Receita < 0)) return false;
  return lCategoria ? aLeft.Text == aRight.Text : aLeft.ID == aRight.ID;
}

// Marks one longest strictly increasing run (not necessarily contiguous) of aValues.
std::vector<bool> LongestIncreasing(const std::vector<int>& aValues) {
  const int lCount = static_cast<int>(aValues.size());
  std::vector<int> lTails;  // for each length, the position of the smallest value ending such a run
  std::vector<int> lBefore(aValues.size(), -1);
  for (int i = 0; i < lCount; ++i) {
    const auto lAt = std::lower_bound(lTails.begin(), lTails.end(), aValues[static_cast<size_t>(i)],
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

void TRecipeTreeEdits::Plan(const std::vector<TTreeNode>& aShown, const std::vector<TTreeNode>& aBuilt) {
  oEdits.clear();
  oKept.assign(aBuilt.size(), -1);
  oTaken = 0;
  const TChildren lShownKids(aShown);
  const TChildren lBuiltKids(aBuilt);
  auto lShown = [&](int aNode) -> const TTreeNode& { return aShown[static_cast<size_t>(aNode)]; };
  auto lBuilt = [&](int aNode) -> const TTreeNode& { return aBuilt[static_cast<size_t>(aNode)]; };
  // Pairs of a shown and a built node that share an item; their children are compared next. A
  // stack, not recursion: a chain of titles can nest as deep as the book is long.
  std::vector<std::pair<int, int>> lPairs{{-1, -1}};
  auto lKeep = [&](int aShownNode, int aBuiltNode) {
    oKept[static_cast<size_t>(aBuiltNode)] = aShownNode;
    if (lShown(aShownNode).Text != lBuilt(aBuiltNode).Text)
      oEdits.push_back({TTreeEdit::TKind::Rename, -1, 0, {aBuiltNode}});
    lPairs.emplace_back(aShownNode, aBuiltNode);
  };
  while (!lPairs.empty()) {
    const auto [lShownParent, lBuiltParent] = lPairs.back();
    lPairs.pop_back();
    const int* lOld = lShownKids.Begin(lShownParent);
    const int* lNew = lBuiltKids.Begin(lBuiltParent);
    int lOldEnd = lShownKids.Count(lShownParent);
    int lNewEnd = lBuiltKids.Count(lBuiltParent);
    // Most changes touch a few children: the same ones before and after them stay as they are.
    int lFrom = 0;
    for (; lFrom < lOldEnd && lFrom < lNewEnd && SameNode(lShown(lOld[lFrom]), lBuilt(lNew[lFrom])); ++lFrom)
      lKeep(lOld[lFrom], lNew[lFrom]);
    for (; lOldEnd > lFrom && lNewEnd > lFrom && SameNode(lShown(lOld[lOldEnd - 1]), lBuilt(lNew[lNewEnd - 1]));
         --lOldEnd, --lNewEnd)
      lKeep(lOld[lOldEnd - 1], lNew[lNewEnd - 1]);
    if (lFrom == lOldEnd && lFrom == lNewEnd) continue;

    // Between them, each built child keeps the first unused shown child of its key.
    const int lOldCount = lOldEnd - lFrom;
    const int lNewCount = lNewEnd - lFrom;
    TChain lChain(lOldCount);
    for (int i = lOldCount - 1; i >= 0; --i) lChain.Prepend(lShown(lOld[lFrom + i]), i);
    std::vector<int> lMatch(static_cast<size_t>(lNewCount), -1);
    std::vector<int> lOrder;     // the shown positions kept, in the built order
    std::vector<int> lOrderAt;   // the built position of each
    for (int j = 0; j < lNewCount; ++j) {
      const int lAt = lChain.Take(lBuilt(lNew[lFrom + j]));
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
      oEdits.push_back({TTreeEdit::TKind::Take, lBuiltParent, lFrom + i, {lOld[lFrom + i]}});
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
      for (; j < lNewCount && !lStays[static_cast<size_t>(j)]; ++j) lInsert.Nodes.push_back(lNew[lFrom + j]);
      lRow += static_cast<int>(lInsert.Nodes.size());
      oEdits.push_back(std::move(lInsert));
    }
    for (int j = 0; j < lNewCount; ++j)
      if (lMatch[static_cast<size_t>(j)] >= 0) lKeep(lOld[lFrom + lMatch[static_cast<size_t>(j)]], lNew[lFrom + j]);
  }
  oCreated = static_cast<int>(std::count(oKept.begin(), oKept.end(), -1));
}
