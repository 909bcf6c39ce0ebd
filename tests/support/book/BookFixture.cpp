// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookFixture.h"

#include "data/uDBConfiguration.h"
#include "platform/Notation.h"

#include <QPair>
#include <QStringList>

namespace {

// The columns of a recipe and of a line, in the order their values are given.
const QString kReceitaColumns =
    QStringLiteral("Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel");
const QString kLinhaColumns = QStringLiteral("INGREDIENTES_ID, RECEITA_ID, QUANTIDADE");

// The bare SQL keyword: quoted, it would be stored as a four-letter text.
const QString kNull = QStringLiteral("null");

// An empty string is still a value and goes through QuotedStr; only std::nullopt becomes null.
QString Literal(const std::optional<QString>& aText) { return aText ? TDBConfig::QuotedStr(*aText) : kNull; }
// Zero counts as given, here and for decimals, since the test is on the optional and not on its
// number.
QString Literal(const std::optional<int>& aNumber) { return aNumber ? QString::number(*aNumber) : kNull; }
QString Literal(const std::optional<double>& aDecimal) { return aDecimal ? Notation::DecimalText(*aDecimal) : kNull; }
QString Literal(const std::optional<QDate>& aDate) {
  return aDate ? TDBConfig::QuotedStr(Notation::DateText(*aDate)) : kNull;
}

// The column list and the value list of a row, its own identifier first when it has one.
QPair<QString, QString> WithID(int aID, const QString& aColumns, const QStringList& aValues) {
  // Without an identifier the ID column is left out altogether, so the database fills it. With aID
  // 7 the columns begin "ID, Descricao" and the values begin "7, ", keeping both lists in step.
  if (!aID) return {aColumns, aValues.join(QStringLiteral(", "))};
  return {QStringLiteral("ID, ") + aColumns,
          QString::number(aID) + QStringLiteral(", ") + aValues.join(QStringLiteral(", "))};
}

}  // namespace

// Draws random names until one fits. A rejected folder is removed as lFolder goes out of scope;
// the accepted one passes to the caller, who must keep it alive while the folder is in use.
QTemporaryDir BookFolder() {
  for (;;) {
    QTemporaryDir lFolder;
    if (!lFolder.path().endsWith(QLatin1String("bin"), Qt::CaseInsensitive)) return lFolder;
  }
}

// The values have to follow the order of kReceitaColumns, as nothing but position ties them
// together.
int WriteReceita(TSQLConnection& aConnection, const TReceitaRow& aReceita) {
  const auto [lColumns, lValues] =
      WithID(aReceita.ID, kReceitaColumns,
             {Literal(aReceita.Titulo), Literal(aReceita.DtCadastro), Literal(aReceita.Rendimento),
              Literal(aReceita.Categoria), Literal(aReceita.Preparo), Literal(aReceita.Obs),
              aReceita.Responsavel ? QString::number(aReceita.Responsavel) : kNull});
  // The identifier is read back from the insert itself, so the same path serves a given ID and one
  // made by the database.
  const TQueryResult lResult =
      aConnection.Query(QStringLiteral("insert into Receita (%1) values (%2) returning ID").arg(lColumns, lValues));
  // An answer without a row or a column gives 0.
  const int lStored =
      lResult.Rows.isEmpty() || lResult.Rows.first().isEmpty() ? 0 : lResult.Rows.first().first().toInt();
  // Lines come after their recipe because each one carries its identifier, and one at a time to
  // keep the order of the list.
  for (const TReceitaLinha& lLinha : aReceita.Lines) WriteLinha(aConnection, lStored, lLinha);
  return lStored;
}

// The recipe must already have its identifier; an aLinha.Quantidade of std::nullopt is stored as
// null, while 0.0 stays a number.
void WriteLinha(TSQLConnection& aConnection, int aReceita, const TReceitaLinha& aLinha) {
  const auto [lColumns, lValues] =
      WithID(aLinha.ID, kLinhaColumns,
             {QString::number(aLinha.Ingrediente), QString::number(aReceita), Literal(aLinha.Quantidade)});
  aConnection.ExecuteDirect(QStringLiteral("insert into ReceitaFinal (%1) values (%2)").arg(lColumns, lValues));
}

// The fields are pasted in as SQL, so texts need their own quotes and no field may be empty, not
// even a line's when Lines is 0: the whole block is parsed before it runs. A Count of 1000 with 8
// Lines stores 1000 recipes and 8000 lines.
void WriteReceitas(TSQLConnection& aConnection, const TReceitaSerie& aSerie) {
  // Same order as kReceitaColumns.
  const QStringList lReceita = {aSerie.Titulo,  aSerie.DtCadastro, aSerie.Rendimento, aSerie.Categoria,
                                aSerie.Preparo, aSerie.Obs,        aSerie.Responsavel};
  // A single arg call fills all the places in one pass, so a "%1" inside a caller's expression is
  // not taken for a place. The variable rid carries each new recipe's identifier to its lines.
  aConnection.ExecuteDirect(
      QStringLiteral("execute block as declare r integer = 0; declare l integer; declare rid integer; begin "
                     "while (r < %1) do begin "
                     "insert into Receita (%2) values (%3) returning ID into :rid; "
                     "l = 0; "
                     "while (l < %4) do begin "
                     "insert into ReceitaFinal (%5) values (%6, :rid, %7); "
                     "l = l + 1; end "
                     "r = r + 1; end end")
          .arg(QString::number(aSerie.Count), kReceitaColumns, lReceita.join(QStringLiteral(", ")),
               QString::number(aSerie.Lines), kLinhaColumns, aSerie.Ingrediente, aSerie.Quantidade));
}
