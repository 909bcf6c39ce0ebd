// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RecipeTree.h"

#include "catalogue/uReceita.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>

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

// Below this many recipes numbering the categories on one thread costs less than starting others.
constexpr int kEmParaleloDesde = 50000;

int Numero(QHash<QString, int>& aNumeros, const QString& aTexto) {
  const auto lAt = aNumeros.find(aTexto);
  if (lAt != aNumeros.end()) return lAt.value();
  const int lNumero = static_cast<int>(aNumeros.size());
  aNumeros.insert(aTexto, lNumero);
  return lNumero;
}

std::atomic<quint64> gBuilds{0};

}  // namespace

void TRecipeTree::NumberCategorias(const TReceitaList& aLista, int aWorkers, const std::function<void()>& aMeanwhile) {
  const int lCount = aLista.Count();
  oSlotOf.resize(static_cast<size_t>(lCount));
  const int lWorkers = std::clamp(aWorkers, 1, std::max(1, lCount));
  // Each worker numbers the texts of its part of the book; the numbers are then made one for all.
  std::vector<QHash<QString, int>> lNumeros(static_cast<size_t>(lWorkers));
  auto lPart = [&](int aWorker) {
    const int lSize = lCount / lWorkers;
    return std::pair{lSize * aWorker, aWorker + 1 == lWorkers ? lCount : lSize * (aWorker + 1)};
  };
  auto lNumber = [&](int aWorker) {
    const auto [lFrom, lTo] = lPart(aWorker);
    QHash<QString, int>& lMine = lNumeros[static_cast<size_t>(aWorker)];
    for (int i = lFrom; i < lTo; ++i) {
      PrefetchAhead(aLista, i, false);
      oSlotOf[static_cast<size_t>(i)] = Numero(lMine, aLista.Items(i)->Categoria());
    }
  };
  if (lWorkers == 1) {
    aMeanwhile();
    lNumber(0);
    oSlotByText = std::move(lNumeros.front());
    return;
  }
  {
    // Joined on every way out of the block, also when this thread's part raises.
    std::vector<std::jthread> lThreads;
    for (int w = 1; w < lWorkers; ++w) lThreads.emplace_back(lNumber, w);
    aMeanwhile();
    lNumber(0);
  }
  for (int w = 0; w < lWorkers; ++w) {
    const QHash<QString, int>& lMine = lNumeros[static_cast<size_t>(w)];
    std::vector<int> lComum(static_cast<size_t>(lMine.size()));
    for (auto i = lMine.cbegin(); i != lMine.cend(); ++i)
      lComum[static_cast<size_t>(i.value())] = Numero(oSlotByText, i.key());
    const auto [lFrom, lTo] = lPart(w);
    for (int i = lFrom; i < lTo; ++i)
      oSlotOf[static_cast<size_t>(i)] = lComum[static_cast<size_t>(oSlotOf[static_cast<size_t>(i)])];
  }
}

void TRecipeTree::Build(const TReceitaMain& aBook) {
  const bool lGrande = aBook.ListReceitas().Count() >= kEmParaleloDesde;
  Build(aBook, lGrande ? static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)) : 1);
}

void TRecipeTree::Build(const TReceitaMain& aBook, int aWorkers) {
  const TReceitaList& lLista = aBook.ListReceitas();
  oVersao = ++gBuilds;
  oTopCount = 0;
  oSlotByText.clear();
  // Only the texts that some recipe names as its category are ever looked up. Releasing the last
  // build's nodes waits on memory as much: it is done meanwhile.
  NumberCategorias(lLista, aWorkers, [&] {
    oNodes.clear();
    oChildCount.clear();
    oNodes.reserve(static_cast<size_t>(lLista.Count()) + 64);
    oChildCount.reserve(static_cast<size_t>(lLista.Count()) + 64);
  });
  oFirstNode.assign(static_cast<size_t>(oSlotByText.size()), -1);
  int lPos = 0;
  for (int i = 0; i < lLista.Count(); ++i) {
    PrefetchAhead(lLista, i, true);
    const TReceita* lReceita = lLista.Items(i);
    const int lSlot = oSlotOf[static_cast<size_t>(i)];
    int lCategoria = oFirstNode[static_cast<size_t>(lSlot)];
    if (lCategoria < 0) lCategoria = AddNode(-1, lReceita->Categoria(), lSlot);
    TTreeNode& lNode =
        oNodes[static_cast<size_t>(AddNode(lCategoria, lReceita->Titulo(), oSlotByText.value(lReceita->Titulo(), -1)))];
    lNode.Receita = lPos++;
    lNode.ID = lReceita->ID();
  }
}

int TRecipeTree::AddNode(int aParent, const QString& aText, int aSlot) {
  const int lRow = aParent < 0 ? oTopCount++ : oChildCount[static_cast<size_t>(aParent)]++;
  const int lDepth = aParent < 0 ? 0 : oNodes[static_cast<size_t>(aParent)].Depth + 1;
  const int lAdded = static_cast<int>(oNodes.size());
  oNodes.push_back(TTreeNode{aText, aParent, lRow, lDepth});
  oChildCount.push_back(0);
  // Nodes are only ever appended, so a node's path from the root never changes and the first node
  // of a text is decided when a node of that text is added.
  if (aSlot >= 0) {
    int& lFirst = oFirstNode[static_cast<size_t>(aSlot)];
    if (lFirst < 0 || PrecedesInPreOrder(lAdded, lFirst)) lFirst = lAdded;
  }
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
