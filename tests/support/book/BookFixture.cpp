#include "BookFixture.h"

#include "data/uDBConfiguration.h"
#include "platform/Notation.h"

int WriteReceita(TSQLConnection& aConnection, const TReceitaRow& aReceita) {
  // Without an identifier of its own the row takes the next one the database gives.
  const QString lID = aReceita.ID ? QString::number(aReceita.ID) : QString();
  const TQueryResult lResult = aConnection.Query(
      QStringLiteral("insert into Receita (%1Descricao, DtCadastro, Quantidade, Categoria, Preparo, "
                     "Obs, Responsavel) values (%2%3, '%4', %5, %6, %7, %8, %9) returning ID")
          .arg(lID.isEmpty() ? QString() : QStringLiteral("ID, "), lID.isEmpty() ? QString() : lID + QStringLiteral(", "),
               TDBConfig::QuotedStr(aReceita.Titulo), Notation::DateText(aReceita.DtCadastro),
               QString::number(aReceita.Rendimento), TDBConfig::QuotedStr(aReceita.Categoria),
               TDBConfig::QuotedStr(aReceita.Preparo), TDBConfig::QuotedStr(aReceita.Obs),
               aReceita.Responsavel ? QString::number(aReceita.Responsavel) : QStringLiteral("null")));
  const int lStored = lResult.Rows.isEmpty() || lResult.Rows.first().isEmpty() ? 0 : lResult.Rows.first().first().toInt();
  for (const auto& [lIngrediente, lQuantidade] : aReceita.Lines)
    aConnection.ExecuteDirect(TDBConfig::SaveReceitaLinhaSQL(lIngrediente, lStored, Notation::DecimalText(lQuantidade)));
  return lStored;
}
