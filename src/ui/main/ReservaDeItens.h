// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidgetItem>

#include <cstddef>
#include <memory>
#include <vector>

// The tree's items side by side in memory, in the order they are made. The view's layout after
// any insertion or removal reads every open item; items scattered over a heap that a big load
// has churned cost a cache miss each, which at 250,000 recipes is most of the layout's time.
// Items are made and deleted on the interface's thread only.
class TReservaDeItens {
public:
  // An item with the text and the identifier the main window's items keep themselves.
  static constexpr std::size_t kTamanho = sizeof(QTreeWidgetItem) + sizeof(QString) + sizeof(qint64);

  // Made once and never destroyed: an item may outlive every static of the program.
  static TReservaDeItens& Unica() {
    static TReservaDeItens* lReserva = new TReservaDeItens;
    return *lReserva;
  }
  void* Pega() {
    ++oVivos;
    if (oLivres) {
      TLivre* lLivre = oLivres;
      oLivres = lLivre->Proximo;
      return lLivre;
    }
    if (oUsados == kPorBloco) {
      if (oBloco == oBlocos.size()) oBlocos.push_back(std::make_unique<TVaga[]>(kPorBloco));
      ++oBloco;
      oUsados = 0;
    }
    return &oBlocos[oBloco - 1][static_cast<std::size_t>(oUsados++)];
  }
  void Devolve(void* aItem) {
    if (--oVivos == 0) {
      // Every item is gone (a tree cleared for a rebuild): the next tree starts again from the
      // first block, in order, instead of in the order the last one was deleted.
      oLivres = nullptr;
      oBloco = 0;
      oUsados = kPorBloco;
      return;
    }
    auto* lLivre = static_cast<TLivre*>(aItem);
    lLivre->Proximo = oLivres;
    oLivres = lLivre;
  }

private:
  static constexpr int kPorBloco = 4096;
  struct TLivre {
    TLivre* Proximo;
  };
  struct TVaga {
    alignas(QTreeWidgetItem) unsigned char Bytes[kTamanho];
  };
  std::vector<std::unique_ptr<TVaga[]>> oBlocos;
  std::size_t oBloco = 0;  // blocks in use, the last of them filling
  int oUsados = kPorBloco;
  TLivre* oLivres = nullptr;
  qint64 oVivos = 0;
};
