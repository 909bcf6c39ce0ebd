// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/SchemaParts.h"

#include <QFile>

const std::vector<TSchemaParts::TPart>& TSchemaParts::Parts() {
  static const std::vector<TPart> kParts = {
      // The log is complete only with every one of its triggers active.
      {QStringLiteral("Change log"),
       QStringLiteral("Select iif(count(*) = 4, 1, 0) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('RECEITA_MUDANCA', "
                      "'RECEITAFINAL_MUDANCA', 'INGREDIENTE_MUDANCA', 'RESPONSAVEL_MUDANCA') and "
                      "coalesce(RDB$TRIGGER_INACTIVE, 0) = 0")},
      // No login but the triggers writes the log or moves its generator, and the index that finds
      // its top is there.
      {QStringLiteral("Change log writers"),
       QStringLiteral(
           "Select iif((select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'PUBLIC' and "
           "RDB$RELATION_NAME in ('RECEITAMUDANCA', 'GEN_RECEITAMUDANCA') and RDB$PRIVILEGE <> 'S') = 0 "
           "and (select count(*) from RDB$USER_PRIVILEGES where RDB$USER_TYPE = 2 and RDB$USER in "
           "('RECEITA_MUDANCA', 'RECEITAFINAL_MUDANCA', 'INGREDIENTE_MUDANCA', 'RESPONSAVEL_MUDANCA') and "
           "RDB$RELATION_NAME in ('RECEITAMUDANCA', 'GEN_RECEITAMUDANCA') and RDB$PRIVILEGE in ('I', 'G')) = 8 "
           "and exists (select 1 from RDB$INDICES where RDB$INDEX_NAME = 'RECEITAMUDANCA_TOPO'), 1, 0) "
           "from RDB$DATABASE")},
      // The hashes' table, its active trigger with its grants, and no hash left in the register.
      {QStringLiteral("Password hashes"),
       QStringLiteral("Select iif(exists (select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'RESPONSAVELSENHA') "
                      "and exists (select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'RESPONSAVEL_SENHA' and "
                      "coalesce(RDB$TRIGGER_INACTIVE, 0) = 0) and (select count(*) from RDB$USER_PRIVILEGES where "
                      "RDB$USER = 'RESPONSAVEL_SENHA' and RDB$USER_TYPE = 2 and RDB$RELATION_NAME = "
                      "'RESPONSAVELSENHA') = 4 and not exists (select 1 from Responsavel where Senha <> '' and "
                      "Senha <> '*'), 1, 0) from RDB$DATABASE")},
  };
  return kParts;
}

QStringList TSchemaParts::Statements(const QString& aName) {
  // A script that cannot be opened gives an empty list, as does a name without markers, and Ensure
  // then runs nothing for that part.
  QFile lScript(QStringLiteral(":/db/RECEITA.sql"));
  if (!lScript.open(QIODevice::ReadOnly)) return {};
  const QString lBegin = QStringLiteral("-- %1: begin").arg(aName);
  const QString lEnd = QStringLiteral("-- %1: end").arg(aName);
  QStringList lStatements;
  QString lTerminator = QStringLiteral(";");
  QString lStatement;
  bool lInside = false;
  for (const QString& lLine : QString::fromUtf8(lScript.readAll()).split(QLatin1Char('\n'))) {
    const QString lTrimmed = lLine.trimmed();
    if (lTrimmed == lBegin) lInside = true;
    if (lTrimmed == lEnd) break;
    // The begin marker is itself dropped here as a comment line. Blank lines are dropped between
    // statements but kept inside one.
    if (!lInside || lTrimmed.startsWith(QLatin1String("--")) || (lStatement.isEmpty() && lTrimmed.isEmpty())) continue;
    // With ";" in force, mid(9) leaves "^ ;", chopping one character and trimming leaves "^"; "SET
    // TERM ; ^" later brings ";" back the same way.
    if (lTrimmed.startsWith(QLatin1String("SET TERM "), Qt::CaseInsensitive)) {
      // "SET TERM ^ ;" names the new terminator, ended by the old one.
      lTerminator = lTrimmed.mid(9).chopped(lTerminator.size()).trimmed();
      continue;
    }
    lStatement += lLine + QLatin1Char('\n');
    // The terminator counts only at the end of a line, so the ";" lines of a trigger's body do not
    // cut it while "^" is in force.
    if (lTrimmed.endsWith(lTerminator)) {
      lStatement = lStatement.trimmed();
      lStatement.chop(lTerminator.size());
      lStatements << lStatement.trimmed();
      lStatement.clear();
    }
  }
  return lStatements;
}

// A query that gives no row leaves the answer false.
bool TSchemaParts::Has(TSQLConnection& aConnection, const TPart& aPart) {
  bool lHas = false;
  aConnection.Stream(aPart.Present, [&](const TCursorRow& aRow) { lHas = aRow.AsInteger(0) == 1; });
  return lHas;
}

void TSchemaParts::Ensure(TSQLConnection& aConnection) {
  for (const TPart& lPart : Parts()) {
    // Asked outside the try: an error raised by the check itself reaches the caller, while a
    // refused statement does not.
    if (Has(aConnection, lPart)) continue;
    for (const QString& lStatement : Statements(lPart.Name)) {
      try {
        aConnection.ExecuteDirect(lStatement);
      } catch (const EDatabaseError&) {}
    }
  }
}
