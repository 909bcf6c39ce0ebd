// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

#include "platform/ObjectList.h"

#include <cstddef>
#include <memory>

class TReceita;
class TIngredienteList;
class TReceitaList;
class TReceitaMain;

// A line's name and unit: lines of one ingredient share one of them instead of a copy each, since
// a big book holds millions of lines and a few hundred ingredients.
class TTextosDaLinha : public QSharedData {
public:
  QString Descricao;
  QString Unidade;
};

// One ingredient line of a recipe.
class TIngrediente {
public:
  double Quantidade() const { return oQuantidade; }
  void SetQuantidade(double aValue) { oQuantidade = aValue; }
  QString Descricao() const { return oTextos ? oTextos->Descricao : QString(); }
  void SetDescricao(const QString& aValue);
  QString Unidade() const { return oTextos ? oTextos->Unidade : QString(); }
  void SetUnidade(const QString& aValue);
  int ID() const { return oID; }
  void SetID(int aValue) { oID = aValue; }
  // Gives this line aOutra's name and unit, shared rather than copied.
  void SetTextosDe(const TIngrediente& aOutra);

  // Lines come side by side from blocks of their own: a big book holds millions of them, and the
  // general heap's bookkeeping would add half a line to each.
  static void* operator new(std::size_t aSize);
  static void operator delete(void* aLinha, std::size_t aSize);

private:
  friend class TIngredienteList;
  TTextosDaLinha& Textos();
  double oQuantidade = 0;
  int oID = 0;
  QSharedDataPointer<TTextosDaLinha> oTextos;  // null: no name and no unit
  TIngredienteList* oOwner = nullptr;          // keeps the list's name index honest
};

// A recipe's lines, with an index beside the list that gives the same first position as a scan.
class TIngredienteList : public TObjectList<TIngrediente> {
public:
  TIngrediente* Add(std::unique_ptr<TIngrediente> aItem) override;
  void Clear() override;
  int IndexOf(const QString& aNome) const;
  void Invalidate() { oIndexValid = false; }

private:
  // Built at the first lookup: most lists are never searched by name.
  mutable QHash<QString, int> oByName;
  mutable bool oIndexValid = false;
};

// One recipe with its ingredient lines.
class TReceita {
public:
  TReceita() = default;
  TReceita(const TReceita&) = delete;
  TReceita& operator=(const TReceita&) = delete;

  int ID() const { return oID; }
  void SetID(int aValue);
  const QString& Titulo() const { return oTitulo; }
  void SetTitulo(const QString& aValue);
  QDateTime DtCadastro() const { return oDtCadastro; }
  void SetDtCadastro(const QDateTime& aValue) { oDtCadastro = aValue; }
  QString Responsavel() const { return oResponsavel; }
  void SetResponsavel(const QString& aValue) { oResponsavel = aValue; }
  int Rendimeneto() const { return oRendimeneto; }
  void SetRendimeneto(int aValue) { oRendimeneto = aValue; }
  const QString& Categoria() const { return oCategoria; }
  void SetCategoria(const QString& aValue) { oCategoria = aValue; }
  // The two long texts are held in UTF-8, where the cook's Latin text takes half the bytes: a big
  // book holds hundreds of thousands of them. A null text stays null.
  QString Preparo() const { return DeUtf8(oPreparo); }
  void SetPreparo(const QString& aValue) { oPreparo = EmUtf8(aValue); }
  QString Obs() const { return DeUtf8(oObs); }
  void SetObs(const QString& aValue) { oObs = EmUtf8(aValue); }
  const QByteArray& PreparoUtf8() const { return oPreparo; }
  void SetPreparoUtf8(const QByteArray& aValue) { oPreparo = aValue; }
  const QByteArray& ObsUtf8() const { return oObs; }
  void SetObsUtf8(const QByteArray& aValue) { oObs = aValue; }
  TIngredienteList& LstIngrediente() { return oLstIngrediente; }
  const TIngredienteList& LstIngrediente() const { return oLstIngrediente; }

  int IndexOfIngrediente(const QString& aNome) const { return oLstIngrediente.IndexOf(aNome); }

private:
  friend class TReceitaList;
  static QString DeUtf8(const QByteArray& aTexto) { return aTexto.isNull() ? QString() : QString::fromUtf8(aTexto); }
  static QByteArray EmUtf8(const QString& aTexto);
  int oID = 0;
  QString oTitulo;
  QDateTime oDtCadastro;
  QString oResponsavel;
  int oRendimeneto = 0;
  QString oCategoria;
  QByteArray oPreparo;
  QByteArray oObs;
  TIngredienteList oLstIngrediente;
  TReceitaList* oOwner = nullptr;
};

// Every recipe of the book, in the order appended, with indexes by identifier and by title that
// give the same first position as a scan.
class TReceitaList : public TObjectList<TReceita> {
public:
  TReceita* Add(std::unique_ptr<TReceita> aItem) override;
  void Clear() override;
  // For a list in ascending identifier: drops every recipe whose identifier is in aIDs and puts
  // each of aNovas (ascending too) before the first recipe with a greater identifier.
  void Substitui(const QSet<int>& aIDs, std::vector<std::unique_ptr<TReceita>> aNovas);
  // Changes with every append, clearing and replacement: tells whether the list is still the one
  // its last reader left.
  quint64 Versao() const { return oVersao; }
  int IndexOfID(int aID) const;
  int IndexOfTitulo(const QString& aTitulo) const;
  void Invalidate() {
    oIndexValid = false;
    oScans = 0;
  }

private:
  // Whether a lookup on an invalid index walks the list instead of rebuilding the indexes: a
  // change is mostly followed by a lookup or two (the next sheet shown, a deletion), and in a big
  // book one walk costs a small part of a rebuild.
  bool Scans() const;
  void Rebuild() const;
  mutable QHash<int, int> oByID;
  mutable QHash<QString, int> oByTitulo;
  mutable bool oIndexValid = true;
  mutable int oScans = 0;  // lookups that walked the list since it changed
  quint64 oVersao = 0;
};

// The in-memory recipe book.
class TReceitaMain {
public:
  TReceitaMain() = default;
  TReceitaMain(const TReceitaMain&) = delete;
  TReceitaMain& operator=(const TReceitaMain&) = delete;

  TReceitaList& ListReceitas() { return oListReceitas; }
  const TReceitaList& ListReceitas() const { return oListReceitas; }

  void Clear() { oListReceitas.Clear(); }
  int IndexOfReceita(int aID) const { return oListReceitas.IndexOfID(aID); }
  int IndexOfReceitaByTit(const QString& aTitulo) const { return oListReceitas.IndexOfTitulo(aTitulo); }
  // Needs a title that some recipe carries: otherwise the element at -1 raises EListError.
  int GetIDReceita(const QString& aTitulo) const;
  // The plain-text sheet of the first recipe with that title; empty when there is none.
  QString ShowReceita(const QString& aTitulo) const;

private:
  TReceitaList oListReceitas;
};

// The plain-text sheet of one recipe, as ShowReceita gives it for its title; with two recipes of
// one title, this is how the second one's sheet is had.
QString FichaReceita(const TReceita& aReceita);
