// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BookCopyFixture.h"
#include "BookFixture.h"
#include "platform/Dialogs.h"
#include "platform/db/SimpleDataSet.h"
#include "platform/db/SqlConnection.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

// A fresh copy of the built RECEITA.gdb in a temporary Bin/Data tree (whose name does not end in
// "bin"), with TDBConfig pointed at it and every message box captured instead of shown.
class TDatabaseFixture : public TBookCopyFixture {
protected:
  TDatabaseFixture() : TBookCopyFixture(BookFolder()) {}

  void SetUp() override;
  void TearDown() override;

  // Configures and opens Connection through TDBConfig, and binds TDBConfig to it.
  void Connect();

  int AddResponsavel(const QString& aNome);
  int AddIngrediente(const QString& aNome, const QString& aUnidade, double aPreco = 0);
  // Stores aReceita and gives its identifier.
  int AddReceita(const TReceitaRow& aReceita) { return WriteReceita(Connection, aReceita); }
  // Stores aLinha as a line of the recipe aReceita.
  void AddLinha(int aReceita, const TReceitaLinha& aLinha) { WriteLinha(Connection, aReceita, aLinha); }
  // The password hash the book keeps for a person, read where only the book's owner may read it;
  // the empty text when none is kept.
  QString StoredSenha(int aResponsavel);
  // The stored lines of a recipe as "ingredient:quantity", in the order they were stored.
  QStringList StoredLines(int aReceitaID);

  // Every row of every table, as text, to show that an operation changed nothing it should not.
  QMap<QString, QStringList> Snapshot();

  // The NOME of every row a search left in aDataSet, sorted, so that cases do not depend on the
  // database's order.
  static QStringList SortedNames(TSimpleDataSet& aDataSet);

  QList<TMessageBoxRequest> Messages;  // every box the code under test showed

private:
  TMessageHandler oPreviousHandler;
};
