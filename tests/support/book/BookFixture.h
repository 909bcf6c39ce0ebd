// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SqlConnection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// A temporary folder whose name does not end in "bin": every "Bin/" of the program's path, letter
// case ignored, is replaced on the way to its book, so a random name ending so would lose the book.
QTemporaryDir BookFolder();

// A line of a recipe: the ingredient's identifier and the quantity, under an identifier of its own
// when ID is not 0.
struct TReceitaLinha {
  int Ingrediente = 0;
  std::optional<double> Quantidade = 0.0;  // none: null
  int ID = 0;                              // 0: the one the database gives
};

// A recipe as the tests, the benchmarks and the fuzzer arrange it, with its lines in this order. A
// field left empty (std::nullopt) is stored as null, as another program may have left it.
struct TReceitaRow {
  std::optional<QString> Titulo = QString();
  std::optional<QString> Categoria = QString();
  int Responsavel = 0;  // 0: nobody
  std::optional<int> Rendimento = 4;
  std::optional<QString> Preparo = QString();
  std::optional<QString> Obs = QString();
  QList<TReceitaLinha> Lines{};
  std::optional<QDate> DtCadastro = QDate(2011, 3, 7);
  int ID = 0;  // 0: the one the database gives
};

// Stores aReceita through aConnection and gives its identifier.
int WriteReceita(TSQLConnection& aConnection, const TReceitaRow& aReceita);
// Stores aLinha as a line of the recipe aReceita, after the lines it has.
void WriteLinha(TSQLConnection& aConnection, int aReceita, const TReceitaLinha& aLinha);

// Recipes by the hundred thousand, made inside the engine by one statement instead of a round trip
// a row. Each field is an SQL expression of the recipe's number :r (0 to Count - 1), a line's of :r
// and the line's number :l (0 to Lines - 1); "null" stores null.
struct TReceitaSerie {
  int Count = 0;
  QString Titulo;
  QString Categoria;
  QString Responsavel;
  QString Rendimento;
  QString Preparo;
  QString Obs;
  QString DtCadastro;
  int Lines = 0;  // a recipe
  QString Ingrediente;
  QString Quantidade;
};

void WriteReceitas(TSQLConnection& aConnection, const TReceitaSerie& aSerie);
