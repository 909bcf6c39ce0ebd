// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SqlConnection.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

#include <gtest/gtest.h>

// A fresh copy of the built RECEITA.gdb in a temporary Bin/Data tree and a connection to open on
// it as the program opens its book: the database room's own tests, which know no data layer, stand
// on it, and the data layer's fixture builds on it.
class TBookCopyFixture : public ::testing::Test {
protected:
  TBookCopyFixture() = default;
  explicit TBookCopyFixture(QTemporaryDir aRoot) : oRoot(std::move(aRoot)) {}

  void SetUp() override;
  void TearDown() override;

  QString Root() const { return oRoot.path(); }
  QString ProgramFile() const { return oRoot.path() + QStringLiteral("/Bin/Mexolar"); }
  QString DatabaseFile() const { return oRoot.path() + QStringLiteral("/Data/RECEITA.gdb"); }

  // Opens Connection on the copy with the program's parameters and the default login.
  void Connect();
  TSQLConnection Connection;

  // Direct helpers for arranging rows and checking what was stored.
  int Exec(const QString& aSQL);
  QVariant Scalar(const QString& aSQL);
  QList<QVector<QVariant>> Rows(const QString& aSQL);

private:
  QTemporaryDir oRoot;
};
