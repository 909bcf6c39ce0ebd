// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchBook.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QTreeWidget>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <stdexcept>

#include "BookFixture.h"
#include "data/uDBConfiguration.h"

namespace {

// Gives benchmarks a recipe database of a chosen size and the helpers to measure with: peak
// memory, medians and a forced repaint. Get is the way in: it builds a book once per size, and the
// constructor copies the template, opens it and lets Generate fill it. TDBConfig is shared by all
// books, so Get calls Bind every time, and the book asked for last is the one the program works
// on.
constexpr int kIngredientes = 500;
constexpr int kResponsaveis = 20;

}  // namespace

// Configures the connection and fills the book but does not call SetSQLConn; a book made without
// Get needs a Bind of its own.
TBenchBook::TBenchBook(int aLines) : oLines(aLines), oRoot(BookFolder()) {
  QString lTemplate = qEnvironmentVariable("MEXOLAR_TEMPLATE_DB");
  // An empty variable counts as unset, so the path compiled in takes over.
  if (lTemplate.isEmpty()) lTemplate = QStringLiteral(MEXOLAR_TEMPLATE_DB_PATH);
  // The chain stops at the first step that fails. QFile::copy never overwrites, which the fresh
  // temporary folder allows for.
  if (!oRoot.isValid() || !QDir(oRoot.path()).mkpath(QStringLiteral("Bin")) ||
      !QDir(oRoot.path()).mkpath(QStringLiteral("Data")) ||
      !QFile::copy(lTemplate, oRoot.path() + QStringLiteral("/Data/RECEITA.gdb")))
    throw std::runtime_error("cannot copy the template database " + lTemplate.toStdString());
  // The copy takes over the template's permissions, so a read-only template would give a book that
  // cannot be written.
  QFile::setPermissions(oRoot.path() + QStringLiteral("/Data/RECEITA.gdb"), QFile::ReadOwner | QFile::WriteOwner);
  TDBConfig::SetProgramFileName(oRoot.path() + QStringLiteral("/Bin/Mexolar"));
  TDBConfig::GetInstance()->ConfigureSQLConn(&oConnection);
  Generate();
}

QString TBenchBook::ProgramFile() const { return oRoot.path() + QStringLiteral("/Bin/Mexolar"); }

namespace {

// Finds the line starting with aKey and turns its kB into MiB: "VmHWM: 204800 kB" gives 200. The
// key carries its colon so that it cannot match a longer name. An unreadable file or a missing key
// gives 0.
double StatusMiB(const char* aKey) {
  QFile lStatus(QStringLiteral("/proc/self/status"));
  if (!lStatus.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& lLine : lStatus.readAll().split('\n'))
    if (lLine.startsWith(aKey))
      return lLine.mid(static_cast<qsizetype>(qstrlen(aKey))).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

}  // namespace

double PeakResidentMiB() { return StatusMiB("VmHWM:"); }

void ResetPeakMemory() {
  // Writing 5 to clear_refs sets the peak back to the resident size of now.
  const int lFile = ::open("/proc/self/clear_refs", O_WRONLY);
  // Without access the peak stays as it was, and later readings include earlier work.
  if (lFile < 0) return;
  [[maybe_unused]] const ssize_t lWritten = ::write(lFile, "5", 1);
  ::close(lFile);
}

// Takes a copy, so sorting leaves the caller's order alone. {3, 1, 2} gives 2; {4, 1, 3, 2} gives
// (2 + 3) / 2 = 2.5; no samples give 0.
double Median(std::vector<double> aValues) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  const size_t n = aValues.size();
  return n % 2 ? aValues[n / 2] : (aValues[n / 2 - 1] + aValues[n / 2]) / 2;
}

TBenchBook::~TBenchBook() {
  // Unbinds only its own connection: another book may have been bound since, and that binding must
  // survive.
  if (TDBConfig::GetInstance()->SQLConnection() == &oConnection) TDBConfig::GetInstance()->SetSQLConn(nullptr);
}

TBenchBook& TBenchBook::Get(int aLines) {
  static std::map<int, std::unique_ptr<TBenchBook>> lBooks;
  // A new size starts as a null entry. If the constructor throws, the entry stays null and the
  // next call tries again.
  auto& lBook = lBooks[aLines];
  if (!lBook) lBook = std::make_unique<TBenchBook>(aLines);
  lBook->Bind();
  return *lBook;
}

void TBenchBook::Bind() {
  TDBConfig::SetProgramFileName(ProgramFile());
  TDBConfig::GetInstance()->SetSQLConn(&oConnection);
}

// Generated inside the engine: one statement a table instead of a hundred thousand round trips.
void TBenchBook::Generate() {
  oConnection.ExecuteDirect(
      QStringLiteral(
          "execute block as declare n integer = 0; begin "
          "while (n < %1) do begin "
          "insert into Responsavel (Nome, Telefone, Email, DtCadastro, IsUser) "
          "values ('Responsável ' || :n, '(11)5555-0000', 'pessoa' || :n || '@exemplo.com.br', current_date, 0); "
          "n = n + 1; end end")
          .arg(kResponsaveis));
  oConnection.ExecuteDirect(QStringLiteral("execute block as declare n integer = 0; begin "
                                           "while (n < %1) do begin "
                                           "insert into Ingrediente (Nome, Unidade, Preco) values ('Ingrediente nº ' "
                                           "|| :n, 'xícara', 1.25 + mod(:n, 9)); "
                                           "n = n + 1; end end")
                                .arg(kIngredientes));
  // min(ID) always returns one row, so first() is valid even on an empty table.
  const auto lFirst = [this](const QString& aTable) {
    return oConnection.Query(QStringLiteral("select min(ID) from %1").arg(aTable)).Rows.first().first().toInt();
  };
  // The recipes refer to people and ingredients as first ID plus offset, which needs IDs without
  // gaps from there on.
  const int lResponsavel = lFirst(QStringLiteral("Responsavel")), lIngrediente = lFirst(QStringLiteral("Ingrediente"));
  // The texts are SQL expressions over recipe :r and line :l. Ingredient offsets step by 53 modulo
  // 500, so ten lines, at most 477 apart, never repeat one. Quantities run from 0.25 to 10 in
  // quarters; 4.0 keeps the division from being an integer one.
  WriteReceitas(oConnection,
                {.Count = Recipes(),
                 .Titulo = QStringLiteral("'Receita de avó nº ' || :r"),
                 .Categoria = QStringLiteral("'Categoria ' || mod(:r, %1)").arg(kCategories),
                 .Responsavel = QStringLiteral("%1 + mod(:r, %2)").arg(lResponsavel).arg(kResponsaveis),
                 .Rendimento = QStringLiteral("mod(:r, 24) + 1"),
                 .Preparo = QStringLiteral(
                     "'Misture os ingredientes secos numa tigela grande.' || ascii_char(13) || ascii_char(10) || "
                     "'Junte os líquidos aos poucos, mexendo sempre, até obter uma massa lisa.' || ascii_char(13) || "
                     "ascii_char(10) || 'Leve ao forno pré-aquecido a 180 graus por ' || (30 + mod(:r, 30)) || "
                     "' minutos.'"),
                 .Obs = QStringLiteral("'Rende bem; sirva morno com café.'"),
                 .DtCadastro = QStringLiteral("dateadd(-mod(:r, 3000) day to date '2024-06-30')"),
                 .Lines = kLinesPerRecipe,
                 .Ingrediente = QStringLiteral("%1 + mod(:r * 7 + :l * 53, %2)").arg(lIngrediente).arg(kIngredientes),
                 .Quantidade = QStringLiteral("(mod(:r + :l, 40) + 1) / 4.0")});
}

void Pinta(QTreeWidget* aTree) {
  QCoreApplication::processEvents();
  // repaint draws before it returns, where update would only queue the work; the tree must be
  // visible for it to draw.
  aTree->viewport()->repaint();
}
