// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/SimpleDataSet.h"
#include "platform/db/SqlConnection.h"

#include <QObject>

// The data module: owns the database connection and the three browse data sets.
class TDM : public QObject {
  Q_OBJECT

public:
  explicit TDM(QObject* aOwner = nullptr);
  ~TDM() override;

  // Runs once the module and its parts exist: configures and opens the connection through the
  // data-access object, binds the object to it, and opens the browse data sets.
  void DataModuleCreate();

  // What the cook reads when the book cannot be opened: the cause in Portuguese where the engine's
  // status tells it, then the engine's own text for whoever helps.
  static QString AberturaFalhouText(const EDatabaseError& aError);

  // The commands of the three browse data sets.
  static QString ResponsavelSQL();
  static QString ReceitaSQL();
  static QString IngredienteSQL();

  TSQLConnection SQLConnection;
  TSimpleDataSet SDSResponsavel;
  TSimpleDataSet SDSReceita;
  TSimpleDataSet SDSIngrediente;
  TDataSource DSResponsavel;
  TDataSource DSReceita;
  TDataSource DSIngrediente;
};

extern TDM* DM;
