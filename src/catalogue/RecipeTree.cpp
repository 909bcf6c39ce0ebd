#include "catalogue/RecipeTree.h"

#include "catalogue/uReceita.h"

namespace {

// A big book lies in a quarter of a million places in memory, and reading it waits on memory more
// than it computes: each pass asks early for the recipes a few steps ahead, and then for their texts.
constexpr int kAdiante = 16;

void Prefetch(const void* aAddress) { __builtin_prefetch(aAddress); }

void PrefetchAhead(const TReceitaList& aLista, int aAt, bool aTitulo) {
  if (aAt + kAdiante < aLista.Count()) {
    const char* lReceita = reinterpret_cast<const char*>(aLista.Items(aAt + kAdiante));
    Prefetch(lReceita);
    Prefetch(lReceita + sizeof(TReceita) / 2);
  }
  if (aAt + kAdiante / 2 < aLista.Count()) {
    const TReceita* lReceita = aLista.Items(aAt + kAdiante / 2);
    Prefetch(lReceita->Categoria().constData());
    if (aTitulo) Prefetch(lReceita->Titulo().constData());
  }
}

}  // namespace

void TRecipeTree::Build(const TReceitaMain& aBook) {
  const TReceitaList& lLista = aBook.ListReceitas();
  oNodes.clear();
  oChildCount.clear();
  oTopCount = 0;
  oFirstNodeByText.clear();
  oNodes.reserve(static_cast<size_t>(lLista.Count()) + 64);
  oChildCount.reserve(static_cast<size_t>(lLista.Count()) + 64);
  // Only the texts that some recipe names as its category are ever looked up.
  for (int i = 0; i < lLista.Count(); ++i) {
    PrefetchAhead(lLista, i, false);
    oFirstNodeByText.insert(lLista.Items(i)->Categoria(), -1);
  }
  int lPos = 0;
  for (int i = 0; i < lLista.Count(); ++i) {
    PrefetchAhead(lLista, i, true);
    const TReceita* lReceita = lLista.Items(i);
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
