#include "catalogue/uReceita.h"

#include "platform/Notation.h"

#include <atomic>

// Renaming a line that is already in a list invalidates the list's index; it is rebuilt on the next
// lookup.
void TIngrediente::SetDescricao(const QString& aValue) {
  oDescricao = aValue;
  if (oOwner) oOwner->Invalidate();
}

TIngrediente* TIngredienteList::Add(std::unique_ptr<TIngrediente> aItem) {
  TIngrediente* lItem = TObjectList::Add(std::move(aItem));
  lItem->oOwner = this;
  if (oIndexValid && !oByName.contains(lItem->oDescricao)) oByName.insert(lItem->oDescricao, Count() - 1);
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
    for (int i = 0; i < Count(); ++i)
      if (!oByName.contains(Items(i)->oDescricao)) oByName.insert(Items(i)->oDescricao, i);
    oIndexValid = true;
  }
  return oByName.value(aNome, -1);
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
  std::vector<std::unique_ptr<TReceita>> lItems;
  lItems.reserve(oItems.size() + aNovas.size());
  // The kept recipes are this list's already: only the new ones are told so, which spares a big
  // book a second walk over every recipe.
  for (auto& lNova : aNovas) lNova->oOwner = this;
  auto lNova = aNovas.begin();
  for (auto& lItem : oItems) {
    for (; lNova != aNovas.end() && (*lNova)->oID < lItem->oID; ++lNova) lItems.push_back(std::move(*lNova));
    if (aIDs.contains(lItem->oID))
      lItem.reset();
    else
      lItems.push_back(std::move(lItem));
  }
  for (; lNova != aNovas.end(); ++lNova) lItems.push_back(std::move(*lNova));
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
