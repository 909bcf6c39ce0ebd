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

#include "data/uDBConfiguration.h"

namespace {

constexpr int kIngredientes = 500;
constexpr int kResponsaveis = 20;

}  // namespace

TBenchBook::TBenchBook(int aLines) : oLines(aLines) {
  QString lTemplate = qEnvironmentVariable("MEXOLAR_TEMPLATE_DB");
  if (lTemplate.isEmpty()) lTemplate = QStringLiteral(MEXOLAR_TEMPLATE_DB_PATH);
  if (!oRoot.isValid() || !QDir(oRoot.path()).mkpath(QStringLiteral("Bin")) ||
      !QDir(oRoot.path()).mkpath(QStringLiteral("Data")) ||
      !QFile::copy(lTemplate, oRoot.path() + QStringLiteral("/Data/RECEITA.gdb")))
    throw std::runtime_error("cannot copy the template database " + lTemplate.toStdString());
  QFile::setPermissions(oRoot.path() + QStringLiteral("/Data/RECEITA.gdb"), QFile::ReadOwner | QFile::WriteOwner);
  TDBConfig::SetProgramFileName(oRoot.path() + QStringLiteral("/Bin/Mexolar"));
  TDBConfig::GetInstance()->ConfigureSQLConn(&oConnection);
  Generate();
}

QString TBenchBook::ProgramFile() const { return oRoot.path() + QStringLiteral("/Bin/Mexolar"); }

namespace {

double StatusMiB(const char* aKey) {
  QFile lStatus(QStringLiteral("/proc/self/status"));
  if (!lStatus.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& lLine : lStatus.readAll().split('\n'))
    if (lLine.startsWith(aKey)) return lLine.mid(static_cast<qsizetype>(qstrlen(aKey))).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

}  // namespace

double PeakResidentMiB() { return StatusMiB("VmHWM:"); }

void ResetPeakMemory() {
  // Writing 5 to clear_refs sets the peak back to the resident size of now.
  const int lFile = ::open("/proc/self/clear_refs", O_WRONLY);
  if (lFile < 0) return;
  [[maybe_unused]] const ssize_t lWritten = ::write(lFile, "5", 1);
  ::close(lFile);
}

double Median(std::vector<double> aValues) {
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  const size_t n = aValues.size();
  return n % 2 ? aValues[n / 2] : (aValues[n / 2 - 1] + aValues[n / 2]) / 2;
}

TBenchBook::~TBenchBook() {
  if (TDBConfig::GetInstance()->SQLConnection() == &oConnection) TDBConfig::GetInstance()->SetSQLConn(nullptr);
}

TBenchBook& TBenchBook::Get(int aLines) {
  static std::map<int, std::unique_ptr<TBenchBook>> lBooks;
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
  oConnection.ExecuteDirect(
      QStringLiteral(
          "execute block as "
          "declare r integer = 0; declare l integer; declare rid integer; "
          "declare p0 integer; declare i0 integer; "
          "begin "
          "select min(ID) from Responsavel into :p0; select min(ID) from Ingrediente into :i0; "
          "while (r < %1) do begin "
          "insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) "
          "values ('Receita de avó nº ' || :r, dateadd(-mod(:r, 3000) day to date '2024-06-30'), mod(:r, 24) + 1, "
          "'Categoria ' || mod(:r, %2), "
          "'Misture os ingredientes secos numa tigela grande.' || ascii_char(13) || ascii_char(10) || "
          "'Junte os líquidos aos poucos, mexendo sempre, até obter uma massa lisa.' || ascii_char(13) || "
          "ascii_char(10) || 'Leve ao forno pré-aquecido a 180 graus por ' || (30 + mod(:r, 30)) || ' minutos.', "
          "'Rende bem; sirva morno com café.', :p0 + mod(:r, %3)) returning ID into :rid; "
          "l = 0; "
          "while (l < %4) do begin "
          "insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) "
          "values (:i0 + mod(:r * 7 + :l * 53, %5), :rid, (mod(:r + :l, 40) + 1) / 4.0); "
          "l = l + 1; end "
          "r = r + 1; end end")
          .arg(Recipes())
          .arg(kCategories)
          .arg(kResponsaveis)
          .arg(kLinesPerRecipe)
          .arg(kIngredientes));
}

void Pinta(QTreeWidget* aTree) {
  QCoreApplication::processEvents();
  aTree->viewport()->repaint();
}
