// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/UDM.h"

#include "data/uDBConfiguration.h"

TDM* DM = nullptr;

TDM::TDM(QObject* aOwner) : QObject(aOwner) {
  setObjectName(QStringLiteral("DM"));
  SQLConnection.SetConnectionName(QStringLiteral("Receita"));
  SQLConnection.SetDriverName(QStringLiteral("FIREBIRD"));
  for (TSimpleDataSet* lDataSet : {&SDSResponsavel, &SDSReceita, &SDSIngrediente})
    lDataSet->SetConnection(&SQLConnection);
  SDSResponsavel.SetCommandText(ResponsavelSQL());
  SDSReceita.SetCommandText(ReceitaSQL());
  SDSIngrediente.SetCommandText(IngredienteSQL());
  DSResponsavel.SetDataSet(&SDSResponsavel);
  DSReceita.SetDataSet(&SDSReceita);
  DSIngrediente.SetDataSet(&SDSIngrediente);
}

QString TDM::ResponsavelSQL() { return QStringLiteral("Select * from Responsavel"); }

QString TDM::ReceitaSQL() { return QStringLiteral("Select * from Receita"); }

QString TDM::IngredienteSQL() { return QStringLiteral("Select * from Ingrediente"); }

TDM::~TDM() {
  SDSResponsavel.Close();
  SDSReceita.Close();
  SDSIngrediente.Close();
  SQLConnection.Close();
  if (DM == this) DM = nullptr;
}

void TDM::DataModuleCreate() {
  TDBConfig::GetInstance()->ConfigureSQLConn(&SQLConnection);
  TDBConfig::GetInstance()->SetSQLConn(&SQLConnection);
  // Nothing reads the browse sets at start, and the recipes' set reads every text blob again:
  // each fetches its rows when something first reads it.
  SDSResponsavel.OpenOnDemand();
  SDSReceita.OpenOnDemand();
  SDSIngrediente.OpenOnDemand();
}
