#pragma once

#include "platform/db/SqlConnection.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// A recipe as the tests and the fuzzer arrange it, with its lines (ingredient identifier and
// quantity) in this order.
struct TReceitaRow {
  QString Titulo{};
  QString Categoria{};
  int Responsavel = 0;  // 0: nobody
  int Rendimento = 4;
  QString Preparo{};
  QString Obs{};
  QList<QPair<int, double>> Lines{};
  QDate DtCadastro = QDate(2011, 3, 7);
  int ID = 0;  // 0: the one the database gives
};

// Stores aReceita through aConnection and gives its identifier.
int WriteReceita(TSQLConnection& aConnection, const TReceitaRow& aReceita);
