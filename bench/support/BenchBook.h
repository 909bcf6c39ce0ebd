// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/db/SqlConnection.h"

// A generated recipe book in a fresh copy of the template database, in a temporary Bin/Data tree,
// with TDBConfig bound to its connection. Recipes carry ten lines each and fall into fifty
// categories; every line of a recipe names a different ingredient.
// The peak resident memory of this process in MiB since the last ResetPeakMemory.
double PeakResidentMiB();
void ResetPeakMemory();
// The median of a run's samples.
double Median(std::vector<double> aValues);

class QTreeWidget;
// Runs the work a tree view leaves to the event loop (laying out its items) and paints it: what
// stands between a change to a tree and the user seeing it.
void Pinta(QTreeWidget* aTree);

class TBenchBook {
public:
  static constexpr int kLinesPerRecipe = 10;
  static constexpr int kCategories = 50;

  explicit TBenchBook(int aLines);
  TBenchBook(const TBenchBook&) = delete;
  TBenchBook& operator=(const TBenchBook&) = delete;
  ~TBenchBook();

  // The book of aLines lines, generated on first use and kept for the rest of the run; binds
  // TDBConfig to its connection.
  static TBenchBook& Get(int aLines);
  void Bind();

  // The program file beside the book's Bin folder, as the program finds its book from it.
  QString ProgramFile() const;

  int Lines() const { return oLines; }
  int Recipes() const { return oLines / kLinesPerRecipe; }
  TSQLConnection& Connection() { return oConnection; }

private:
  void Generate();

  int oLines;
  QTemporaryDir oRoot;  // a BookFolder(), whose name keeps the way from Bin to the book
  TSQLConnection oConnection;
};
