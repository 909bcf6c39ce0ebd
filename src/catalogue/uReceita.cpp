// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/uReceita.h"

#include "platform/Notation.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

// Slots of one size in blocks that are never given back, with a list of the free ones; lines are
// made and deleted on any thread. When every line is gone (a catalogue cleared for a load) the
// next ones fill the blocks in order again.
class TReservaDeLinhas {
public:
  static constexpr std::size_t kTamanho = sizeof(TIngrediente);
  static TReservaDeLinhas& Unica() {
    // Made once and never destroyed: a line may outlive every static of the program.
    static TReservaDeLinhas* lReserva = new TReservaDeLinhas;
    return *lReserva;
  }
  void* Pega() {
    const std::lock_guard lTrava(oTrava);
    ++oVivas;
    if (oLivres) {
      TLivre* lLivre = oLivres;
      oLivres = lLivre->Proximo;
      return lLivre;
    }
    if (oUsadas == kPorBloco) {
      if (oBloco == oBlocos.size()) oBlocos.push_back(std::make_unique<TVaga[]>(kPorBloco));
      ++oBloco;
      oUsadas = 0;
    }
    return &oBlocos[oBloco - 1][oUsadas++];
  }
  void Devolve(void* aLinha) {
    const std::lock_guard lTrava(oTrava);
    if (--oVivas == 0) {
      oLivres = nullptr;
      oBloco = 0;
      oUsadas = kPorBloco;
      return;
    }
    auto* lLivre = static_cast<TLivre*>(aLinha);
    lLivre->Proximo = oLivres;
    oLivres = lLivre;
  }

private:
  static constexpr std::size_t kPorBloco = 8192;
  struct TLivre {
    TLivre* Proximo;
  };
  struct TVaga {
    alignas(TIngrediente) unsigned char Bytes[kTamanho];
  };
  std::mutex oTrava;
  std::vector<std::unique_ptr<TVaga[]>> oBlocos;
  std::size_t oBloco = 0;  // blocks in use, the last of them filling
  std::size_t oUsadas = kPorBloco;
  TLivre* oLivres = nullptr;
  qint64 oVivas = 0;
};

}  // namespace

// Under AddressSanitizer lines come from the heap, so that a use after delete is still caught.
void* TIngrediente::operator new(std::size_t aSize) {
#if !defined(__SANITIZE_ADDRESS__)
  if (aSize == TReservaDeLinhas::kTamanho) return TReservaDeLinhas::Unica().Pega();
#endif
  return ::operator new(aSize);
}

void TIngrediente::operator delete(void* aLinha, std::size_t aSize) {
  if (!aLinha) return;
#if !defined(__SANITIZE_ADDRESS__)
  if (aSize == TReservaDeLinhas::kTamanho) return TReservaDeLinhas::Unica().Devolve(aLinha);
#endif
  ::operator delete(aLinha);
}

// Renaming a line that is already in a list invalidates the list's index; it is rebuilt on the next
// lookup.
void TIngrediente::SetDescricao(const QString& aValue) {
  Textos().Descricao = aValue;
  if (oOwner) oOwner->Invalidate();
}

void TIngrediente::SetUnidade(const QString& aValue) { Textos().Unidade = aValue; }

void TIngrediente::SetTextosDe(const TIngrediente& aOutra) {
  oTextos = aOutra.oTextos;
  if (oOwner) oOwner->Invalidate();
}

// This line's own texts: shared ones are copied first, so that a change reaches no other line.
TTextosDaLinha& TIngrediente::Textos() {
  if (!oTextos) oTextos = new TTextosDaLinha;
  return *oTextos;
}

TIngrediente* TIngredienteList::Add(std::unique_ptr<TIngrediente> aItem) {
  TIngrediente* lItem = TObjectList::Add(std::move(aItem));
  lItem->oOwner = this;
  if (oIndexValid) {
    const QString lNome = lItem->Descricao();
    if (!oByName.contains(lNome)) oByName.insert(lNome, Count() - 1);
  }
  return lItem;
}

void TIngredienteList::Clear() {
  TObjectList::Clear();
  oByName.clear();
  oIndexValid = false;
}

int TIngredienteList::IndexOf(const QString& aNome) const {
  if (!oIndexValid) {
    oByName.clear();
    for (int i = 0; i < Count(); ++i) {
      const QString lNome = Items(i)->Descricao();
      if (!oByName.contains(lNome)) oByName.insert(lNome, i);
    }
    oIndexValid = true;
  }
  return oByName.value(aNome, -1);
}

QByteArray TReceita::EmUtf8(const QString& aTexto) {
  if (aTexto.isNull()) return QByteArray();
  // An empty text is kept apart from a null one, as the book keeps them.
  if (aTexto.isEmpty()) return QByteArray("", 0);
  QByteArray lTexto = aTexto.toUtf8();
  lTexto.squeeze();
  return lTexto;
}

void TReceita::SetID(int aValue) {
  oID = aValue;
  if (oOwner) oOwner->Invalidate();
}

void TReceita::SetTitulo(const QString& aValue) {
  oTitulo = aValue;
  if (oOwner) oOwner->Invalidate();
}

namespace {

// One counter for every list: a version number is never given twice, so a list that replaces
// another at the same address is not taken for it.
std::atomic<quint64> gVersoes{0};

}  // namespace

TReceita* TReceitaList::Add(std::unique_ptr<TReceita> aItem) {
  oVersao = ++gVersoes;
  TReceita* lItem = TObjectList::Add(std::move(aItem));
  lItem->oOwner = this;
  if (oIndexValid) {
    const int lPos = Count() - 1;
    if (!oByID.contains(lItem->oID)) oByID.insert(lItem->oID, lPos);
    if (!oByTitulo.contains(lItem->oTitulo)) oByTitulo.insert(lItem->oTitulo, lPos);
  }
  return lItem;
}

void TReceitaList::Clear() {
  oVersao = ++gVersoes;
  TObjectList::Clear();
  oByID.clear();
  oByTitulo.clear();
  oIndexValid = true;
}

void TReceitaList::Substitui(const QSet<int>& aIDs, std::vector<std::unique_ptr<TReceita>> aNovas) {
  oVersao = ++gVersoes;
  for (auto& lNova : aNovas) lNova->oOwner = this;
  // The places of the few recipes that change are found by halving, and the recipes between them
  // move as blocks of pointers: a big book's recipes lie all over memory, and reading each of
  // them would cost a cache miss a recipe.
  auto lMenor = [](const std::unique_ptr<TReceita>& r, int aID) { return r->oID < aID; };
  auto lMaior = [](int aID, const std::unique_ptr<TReceita>& r) { return aID < r->oID; };
  std::vector<size_t> lFora;
  for (int lID : aIDs) {
    auto p = std::lower_bound(oItems.begin(), oItems.end(), lID, lMenor);
    for (; p != oItems.end() && (*p)->oID == lID; ++p) lFora.push_back(static_cast<size_t>(p - oItems.begin()));
  }
  std::sort(lFora.begin(), lFora.end());
  // Each new recipe goes before the first one of a greater identifier.
  std::vector<size_t> lAntesDe;
  lAntesDe.reserve(aNovas.size());
  for (const auto& lNova : aNovas)
    lAntesDe.push_back(
        static_cast<size_t>(std::upper_bound(oItems.begin(), oItems.end(), lNova->oID, lMaior) - oItems.begin()));

  std::vector<std::unique_ptr<TReceita>> lItems;
  lItems.reserve(oItems.size() + aNovas.size());
  size_t lNova = 0;
  size_t lSai = 0;
  size_t lDe = 0;
  for (;;) {
    const size_t lEntra = lNova < aNovas.size() ? std::max(lDe, lAntesDe[lNova]) : oItems.size();
    const size_t lSaiEm = lSai < lFora.size() ? lFora[lSai] : oItems.size();
    const size_t lAte = std::min(lEntra, lSaiEm);
    std::move(oItems.begin() + static_cast<std::ptrdiff_t>(lDe), oItems.begin() + static_cast<std::ptrdiff_t>(lAte),
              std::back_inserter(lItems));
    lDe = lAte;
    if (lNova < aNovas.size() && lEntra == lAte) {
      lItems.push_back(std::move(aNovas[lNova++]));
    } else if (lSai < lFora.size() && lSaiEm == lAte) {
      oItems[lAte].reset();
      lDe = lAte + 1;
      ++lSai;
    } else {
      break;
    }
  }
  oItems = std::move(lItems);
  Invalidate();
}

void TReceitaList::Rebuild() const {
  oByID.clear();
  oByTitulo.clear();
  // Sized once for the whole book instead of grown (and rehashed) step by step.
  oByID.reserve(Count());
  oByTitulo.reserve(Count());
  for (int i = 0; i < Count(); ++i) {
    const TReceita* r = Items(i);
    if (!oByID.contains(r->oID)) oByID.insert(r->oID, i);
    if (!oByTitulo.contains(r->oTitulo)) oByTitulo.insert(r->oTitulo, i);
  }
  oIndexValid = true;
}

namespace {

constexpr int kScansBeforeRebuild = 8;

}  // namespace

bool TReceitaList::Scans() const {
  if (oIndexValid) return false;
  if (oScans < kScansBeforeRebuild) {
    ++oScans;
    return true;
  }
  Rebuild();
  return false;
}

int TReceitaList::IndexOfID(int aID) const {
  if (Scans()) {
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->oID == aID) return i;
    return -1;
  }
  return oByID.value(aID, -1);
}

int TReceitaList::IndexOfTitulo(const QString& aTitulo) const {
  if (Scans()) {
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->oTitulo == aTitulo) return i;
    return -1;
  }
  return oByTitulo.value(aTitulo, -1);
}

int TReceitaMain::GetIDReceita(const QString& aTitulo) const {
  return oListReceitas.Items(IndexOfReceitaByTit(aTitulo))->ID();
}

QString TReceitaMain::ShowReceita(const QString& aTitulo) const {
  const int lPos = IndexOfReceitaByTit(aTitulo);
  if (lPos < 0) return QString();
  return FichaReceita(*oListReceitas.Items(lPos));
}

QString FichaReceita(const TReceita& aReceita) {
  const TReceita* r = &aReceita;

  const QString lCrLf = QStringLiteral("\r\n");

  QString s;
  s += r->Titulo() + lCrLf;
  s += Notation::SheetDateText(r->DtCadastro().date()) + lCrLf;
  s += r->Responsavel() + lCrLf;
  s += QString::number(r->Rendimeneto()) + lCrLf;
  s += r->Categoria() + lCrLf + lCrLf;
  for (const auto& i : r->LstIngrediente())
    s += Notation::RegionalText(i->Quantidade(), 2) + QLatin1Char(' ') + i->Unidade() + QStringLiteral(" - ") +
         i->Descricao() + lCrLf;
  s += r->Preparo() + lCrLf;
  s += r->Obs() + lCrLf;
  return s;
}
