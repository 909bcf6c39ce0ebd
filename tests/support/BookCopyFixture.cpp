// SPDX-License-Identifier: GPL-3.0-or-later
#include "BookCopyFixture.h"

#include <QDir>
#include <QFile>

// Gives each test its own copy of the template database, taken from MEXOLAR_TEMPLATE_DB or else
// from the path built in. SetUp only lays out the folders and the file; the test calls Connect
// itself, and the SQL helpers need that open connection. TearDown closes it while the temporary
// folder still exists.
void TBookCopyFixture::SetUp() {
  ASSERT_TRUE(oRoot.isValid());
  QString lTemplate = qEnvironmentVariable("MEXOLAR_TEMPLATE_DB");
  if (lTemplate.isEmpty()) lTemplate = QStringLiteral(MEXOLAR_TEMPLATE_DB_PATH);
  ASSERT_TRUE(QDir(oRoot.path()).mkpath(QStringLiteral("Bin")));
  ASSERT_TRUE(QDir(oRoot.path()).mkpath(QStringLiteral("Data")));
  ASSERT_TRUE(QFile::copy(lTemplate, DatabaseFile())) << qPrintable(lTemplate);
  // The copy takes over the template's permissions, so a read-only template would give a book that
  // cannot be written.
  QFile::setPermissions(DatabaseFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

void TBookCopyFixture::TearDown() { Connection.Close(); }

void TBookCopyFixture::Connect() {
  // The environment of the tests holds no login of the developer's own: the default one.
  Connection.SetLoadParamsOnConnect(false);
  Connection.Params() = TSQLConnection::BookParams(DatabaseFile(), QStringLiteral("SYSDBA"), QString());
  Connection.Open();
}

int TBookCopyFixture::Exec(const QString& aSQL) { return Connection.ExecuteDirect(aSQL); }

// A null result means either no row or a stored null; the caller cannot tell which.
QVariant TBookCopyFixture::Scalar(const QString& aSQL) {
  const TQueryResult lResult = Connection.Query(aSQL);
  if (lResult.Rows.isEmpty() || lResult.Rows.first().isEmpty()) return QVariant();
  return lResult.Rows.first().first();
}

QList<QVector<QVariant>> TBookCopyFixture::Rows(const QString& aSQL) { return Connection.Query(aSQL).Rows; }
