#pragma once

#include "platform/db/SqlConnection.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TReceita;
class TReceitaMain;

// Reads recipes with their lines into the catalogue exactly as the joined query of the whole book
// gives them (recipes in ascending identifier, each with its person's name, lines in stored order,
// lines of one ingredient name merged into the first), but in the shape that is cheap for the
// engine: narrow scans of each table, merged by identifier in one pass, with every name and unit
// read once and shared by the recipes and lines that show it.
class TCargaReceitas {
public:
  explicit TCargaReceitas(TSQLConnection& aConnection) : oConnection(aConnection) {}

  // Every recipe of the book, or only those with the identifiers aIDs (at most kMaxIDs of them), in
  // ascending identifier. Runs inside the caller's transaction when there is one.
  std::vector<std::unique_ptr<TReceita>> Todas();
  std::vector<std::unique_ptr<TReceita>> Algumas(const QList<int>& aIDs);
  static constexpr int kMaxIDs = 1000;

  // Empties aReceitaMain and fills it with the whole book, read in one unchanging view of it.
  void CarregaTudo(TReceitaMain& aReceitaMain);

private:
  std::vector<std::unique_ptr<TReceita>> Le(const QString& aReceitaWhere, const QString& aLinhaWhere);

  TSQLConnection& oConnection;
};
