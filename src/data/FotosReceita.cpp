// SPDX-License-Identifier: GPL-3.0-or-later
// The operations of TDBConfig on a recipe's photos.
#include "data/uDBConfiguration.h"

#include "platform/db/PreparedStatement.h"

// FotosReceita reads these columns by position, so their order here must match its indexes. ID
// settles the order of photos that share an ORDEM.
QString TDBConfig::FotosReceitaSQL(int aReceita) {
  return QStringLiteral("Select ID, IMAGEM, TIPO, ORDEM from ReceitaFoto where RECEITA_ID = %1 order by ORDEM, ID")
      .arg(aReceita);
}

QString TDBConfig::ReceitasComFotosSQL() { return QStringLiteral("Select distinct RECEITA_ID from ReceitaFoto"); }

// Gives an empty set for a book without the photo column, since the query would name a table that
// may not be there.
QSet<int> TDBConfig::ReceitasComFotos() {
  QSet<int> lReceitas;
  if (!TemFotos()) return lReceitas;
  Connection().Stream(ReceitasComFotosSQL(), [&](const TCursorRow& aRow) { lReceitas.insert(aRow.AsInteger(0)); });
  return lReceitas;
}

// Sorted just as FotosReceitaSQL is, so the cover is the photo that comes first in the recipe's
// list; change both together.
QString TDBConfig::CapaReceitaSQL(int aReceita) {
  return QStringLiteral("Select first 1 IMAGEM, TIPO from ReceitaFoto where RECEITA_ID = %1 order by ORDEM, ID")
      .arg(aReceita);
}

// The recipe is bound twice, as parameters 0 and 3: once for the row and once to find its last
// ORDEM. Photos at 1, 2 and 5 put the new one at 6; a recipe with none starts at 1.
QString TDBConfig::AddFotoReceitaSQL() {
  return QStringLiteral(
      "Insert into ReceitaFoto (RECEITA_ID, IMAGEM, TIPO, ORDEM) values (?, ?, ?, (select coalesce(max(ORDEM), 0) + 1 "
      "from ReceitaFoto where RECEITA_ID = ?)) returning ID");
}

QString TDBConfig::RemoveFotoReceitaSQL(int aFoto) {
  return QStringLiteral("Delete from ReceitaFoto where ID = %1").arg(aFoto);
}

// The RECEITA_ID condition leaves a photo of another recipe untouched, even when its ID is passed.
QString TDBConfig::OrdemFotoReceitaSQL(int aReceita, int aFoto, int aOrdem) {
  return QStringLiteral("Update ReceitaFoto set ORDEM = %3 where ID = %2 and RECEITA_ID = %1")
      .arg(QString::number(aReceita), QString::number(aFoto), QString::number(aOrdem));
}

QString TDBConfig::DeleteReceitaFotosSQL(int aID) {
  return QStringLiteral("Delete from ReceitaFoto where RECEITA_ID = %1").arg(aID);
}

bool TDBConfig::TemFotos() {
  return Connection().Column(QStringLiteral("ReceitaFoto"), QStringLiteral("IMAGEM")) != nullptr;
}

QList<TFotoReceita> TDBConfig::FotosReceita(int aReceita) {
  QList<TFotoReceita> lFotos;
  if (!TemFotos()) return lFotos;
  const TQueryResult lResult = Connection().Query(FotosReceitaSQL(aReceita));
  for (const auto& lRow : lResult.Rows)
    lFotos << TFotoReceita{lRow[0].toInt(), {lRow[1].toByteArray(), lRow[2].toString()}, lRow[3].toInt()};
  return lFotos;
}

TImagemGuardada TDBConfig::CapaReceita(int aReceita) {
  TImagemGuardada lCapa;
  if (!TemFotos()) return lCapa;
  const TQueryResult lResult = Connection().Query(CapaReceitaSQL(aReceita));
  if (!lResult.Rows.isEmpty()) lCapa = {lResult.Rows[0][0].toByteArray(), lResult.Rows[0][1].toString()};
  return lCapa;
}

int TDBConfig::AddFotoReceita(int aReceita, const TImagemGuardada& aFoto) {
  // Must come before the statement is prepared, so that a book without photos gives this message
  // and not the engine's error.
  RequireFotos();
  TPreparedStatement lInsert(Connection(), AddFotoReceitaSQL());
  return AddFotoReceita(lInsert, aReceita, aFoto);
}

void TDBConfig::RequireFotos() {
  if (!TemFotos())
    throw EDatabaseError(
        QStringLiteral("Este livro de receitas ainda não guarda fotos: abra-o uma vez com o usuário dono dele."));
}

// Takes a statement prepared from AddFotoReceitaSQL, so an import can run one for many photos; the
// caller calls RequireFotos first.
int TDBConfig::AddFotoReceita(TPreparedStatement& aInsert, int aReceita, const TImagemGuardada& aFoto) {
  aInsert.SetInteger(0, aReceita);
  aInsert.SetBytes(1, aFoto.Bytes);
  aInsert.SetString(2, aFoto.Tipo);
  aInsert.SetInteger(3, aReceita);
  aInsert.Execute();
  return aInsert.Returned(0).toInt();
}

bool TDBConfig::RemoveFotoReceita(int aFoto) {
  return ExecuteOne(RemoveFotoReceitaSQL(aFoto), QStringLiteral("Não foi possível remover a foto."));
}

// One transaction holds every update, so a failure midway leaves the old order. The list {7, 3}
// gives photo 7 ORDEM 1 and photo 3 ORDEM 2; a photo left out keeps its old number and may tie
// with a new one.
void TDBConfig::OrdenaFotosReceita(int aReceita, const QList<int>& aFotos) {
  TTransactionScope lTransaction(Connection());
  for (int i = 0; i < aFotos.size(); ++i) Connection().ExecuteDirect(OrdemFotoReceitaSQL(aReceita, aFotos[i], i + 1));
  lTransaction.Commit();
}
