// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SqlConnection.h"

#include <QString>
#include <QStringList>

#include <vector>

// The parts of the schema script that a book made before them gains when the program opens it.
// Each part is the run of statements between "-- NAME: begin" and "-- NAME: end" in db/RECEITA.sql,
// which travels inside the program; a new part is one such run there and one row of Parts().
class TSchemaParts {
public:
  struct TPart {
    QString Name;     // as in the script's markers
    QString Present;  // a query whose one integer is 1 when the book has the part whole
  };
  // Every part, in the order they are brought to an older book.
  static const std::vector<TPart>& Parts();
  // The statements of one part, each whole, without its terminator, as the script runs them.
  static QStringList Statements(const QString& aName);
  // Whether the book has the part whole.
  static bool Has(TSQLConnection& aConnection, const TPart& aPart);
  // Brings every part the book lacks. One statement a transaction, as the script runs: a trigger
  // needs its table committed. A statement refused (an object already made by an upgrade cut short,
  // or a login that is not the book's owner) leaves the rest to go on; whoever relies on a part asks
  // Has() again.
  static void Ensure(TSQLConnection& aConnection);
};
