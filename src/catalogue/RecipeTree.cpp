#include "catalogue/RecipeTree.h"

#include "catalogue/uReceita.h"

void TRecipeTree::Build(const TReceitaMain& aBook) {
  oNodes.clear();
  oChildCount.clear();
  oTopCount = 0;
  oFirstNodeByText.clear();
  // Only the texts that some recipe names as its category are ever looked up.
  for (const auto& lReceita : aBook.ListReceitas()) oFirstNodeByText.insert(lReceita->Categoria(), -1);
  int lPos = 0;
  for (const auto& lReceita : aBook.ListReceitas()) {
    int lCategoria = IndexOfCategoria(lReceita->Categoria());
    if (lCategoria < 0) lCategoria = AddNode(-1, lReceita->Categoria());
    TTreeNode& lNode = oNodes[static_cast<size_t>(AddNode(lCategoria, lReceita->Titulo()))];
    lNode.Receita = lPos++;
    lNode.ID = lReceita->ID();
  }
}

int TRecipeTree::AddNode(int aParent, const QString& aText) {
  const int lRow = aParent < 0 ? oTopCount++ : oChildCount[static_cast<size_t>(aParent)]++;
  const int lDepth = aParent < 0 ? 0 : oNodes[static_cast<size_t>(aParent)].Depth + 1;
  const int lAdded = static_cast<int>(oNodes.size());
  oNodes.push_back(TTreeNode{aText, aParent, lRow, lDepth});
  oChildCount.push_back(0);
  // Nodes are only ever appended, so a node's path from the root never changes and the first node
  // of a text is decided when a node of that text is added.
  const auto lFirst = oFirstNodeByText.find(aText);
  if (lFirst != oFirstNodeByText.end() && (lFirst.value() < 0 || PrecedesInPreOrder(lAdded, lFirst.value())))
    lFirst.value() = lAdded;
  return lAdded;
}

bool TRecipeTree::PrecedesInPreOrder(int aLeft, int aRight) const {
  if (aLeft == aRight) return false;
  auto lNode = [this](int aIndex) -> const TTreeNode& { return oNodes[static_cast<size_t>(aIndex)]; };
  int lLeft = aLeft;
  int lRight = aRight;
  while (lNode(lLeft).Depth > lNode(lRight).Depth) lLeft = lNode(lLeft).Parent;
  while (lNode(lRight).Depth > lNode(lLeft).Depth) lRight = lNode(lRight).Parent;
  // One lies under the other: the ancestor comes first.
  if (lLeft == lRight) return lNode(aLeft).Depth < lNode(aRight).Depth;
  while (lNode(lLeft).Parent != lNode(lRight).Parent) {
    lLeft = lNode(lLeft).Parent;
    lRight = lNode(lRight).Parent;
  }
  return lNode(lLeft).Row < lNode(lRight).Row;
}
