// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseFixture.h"
#include "platform/Notation.h"

#include "data/uDBConfiguration.h"

#include <QDir>
#include <QFile>

// Points TDBConfig at the test's own copy of the book and collects message boxes in Messages, then
// undoes both after the test. The base class makes the copy first; Connect then has TDBConfig set
// up the inherited connection and keeps the two bound. The helpers that store and read rows work
// through that same connection, so they need Connect first.
void TDatabaseFixture::SetUp() {
  TBookCopyFixture::SetUp();
  // A failed ASSERT in the base only leaves the base's SetUp, so without this check the setup
  // would go on without a database.
  if (HasFatalFailure()) return;
  TDBConfig::DestroyInstance();
  TDBConfig::SetProgramFileName(ProgramFile());
  oPreviousHandler = SetMessageHandler([this](const TMessageBoxRequest& aRequest) { Messages.append(aRequest); });
}

void TDatabaseFixture::TearDown() {
  // The instance may hold a pointer to Connection, so it goes before the connection is closed.
  TDBConfig::DestroyInstance();
  TBookCopyFixture::TearDown();
  TDBConfig::SetProgramFileName(QString());
  SetMessageHandler(oPreviousHandler);
}

void TDatabaseFixture::Connect() {
  TDBConfig::GetInstance()->ConfigureSQLConn(&Connection);
  TDBConfig::GetInstance()->SetSQLConn(&Connection);
}

int TDatabaseFixture::AddResponsavel(const QString& aNome) {
  // The returning clause makes the insert yield a row, which is why it goes through Scalar and not
  // Exec.
  return Scalar(QStringLiteral("insert into Responsavel (Nome, DtCadastro, IsUser) values (%1, current_date, 0) "
                               "returning ID")
                    .arg(TDBConfig::QuotedStr(aNome)))
      .toInt();
}

int TDatabaseFixture::AddIngrediente(const QString& aNome, const QString& aUnidade, double aPreco) {
  return Scalar(QStringLiteral("insert into Ingrediente (Nome, Unidade, Preco) values (%1, %2, %3) returning ID")
                    .arg(TDBConfig::QuotedStr(aNome), TDBConfig::QuotedStr(aUnidade), Notation::DecimalText(aPreco)))
      .toInt();
}

QString TDatabaseFixture::StoredSenha(int aResponsavel) {
  // RDB$DATABASE has exactly one row, so the query gives one even for a person with no stored
  // hash; coalesce then turns the missing value into the empty text.
  return Scalar(QStringLiteral("select coalesce((select Senha from ResponsavelSenha where ID = %1), '') from "
                               "RDB$DATABASE")
                    .arg(aResponsavel))
      .toString();
}

QStringList TDatabaseFixture::StoredLines(int aReceitaID) {
  QStringList lLines;
  for (const auto& lRow : Rows(QStringLiteral("select INGREDIENTES_ID, QUANTIDADE from ReceitaFinal "
                                              "where RECEITA_ID = %1 order by ID")
                                   .arg(aReceitaID)))
    lLines << QStringLiteral("%1:%2").arg(lRow.at(0).toInt()).arg(lRow.at(1).toDouble(), 0, 'f', 2);
  return lLines;
}

// The walk leaves aDataSet past its last row, so a caller that reads on must move it first.
QStringList TDatabaseFixture::SortedNames(TSimpleDataSet& aDataSet) {
  QStringList lNames;
  for (aDataSet.First(); !aDataSet.Eof(); aDataSet.Next())
    lNames << aDataSet.FieldByName(QStringLiteral("NOME")).AsString();
  lNames.sort();
  return lNames;
}

QMap<QString, QStringList> TDatabaseFixture::Snapshot() {
  QMap<QString, QStringList> lTables;
  for (const char* lTable : {"Receita", "ReceitaFinal", "Ingrediente", "Responsavel"}) {
    QStringList lRows;
    // The fixed order lets two snapshots be compared as they are.
    for (const auto& lRow : Rows(QStringLiteral("select * from %1 order by ID").arg(QLatin1String(lTable)))) {
      QStringList lValues;
      // A null is spelled out so that it does not look like an empty text.
      for (const QVariant& lValue : lRow) lValues << (lValue.isNull() ? QStringLiteral("<null>") : lValue.toString());
      lRows << lValues.join(QLatin1Char('|'));
    }
    lTables.insert(QLatin1String(lTable), lRows);
  }
  return lTables;
}
