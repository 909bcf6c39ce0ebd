// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CopiaSeguranca.h"

#include "platform/Dialogs.h"
#include "platform/Notation.h"
#include "data/uDBConfiguration.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The service's refusal: "You must be either SYSDBA or owner of the database".
constexpr long kTarefaNegada = 335544788;

// The tables a restored file must hold to be taken for a recipe book.
const char* const kTabelas[] = {"Responsavel", "Ingrediente", "Receita", "ReceitaFinal"};

TSQLConnection& OpenConnection(TDBConfig& aDBConfig) {
  TSQLConnection* lConnection = aDBConfig.SQLConnection();
  if (!lConnection || !lConnection->Connected())
    throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
  return *lConnection;
}

// The connection's parameters with another database file.
QStringList ParamsFor(const QStringList& aParams, const QString& aDatabase) {
  QStringList lParams;
  for (const QString& lEntry : aParams)
    lParams << (lEntry.startsWith(QLatin1String("Database="), Qt::CaseInsensitive)
                    ? QStringLiteral("Database=") + aDatabase
                    : lEntry);
  return lParams;
}

// Opens the restored file on its own connection and reads every table of the book, so that a file
// that is no recipe book never replaces one.
void CheckOpens(const QStringList& aParams, const QString& aDatabase) {
  TSQLConnection lCheck;
  lCheck.Params() = ParamsFor(aParams, aDatabase);
  lCheck.Open();
  for (const QString& lSQL : TCopiaSeguranca::CheckOpensSQL()) lCheck.Query(lSQL);
  lCheck.Close();
}

void RemoveIfThere(const QString& aFile) {
  if (QFileInfo::exists(aFile) && !QFile::remove(aFile))
    throw EDatabaseError(QStringLiteral("Não foi possível remover o arquivo \"%1\".").arg(aFile));
}

}  // namespace

QStringList TCopiaSeguranca::CheckOpensSQL() {
  QStringList lStatements;
  for (const char* lTabela : kTabelas)
    lStatements << QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(lTabela));
  return lStatements;
}

QString TCopiaSeguranca::StepCountSQL() {
  return QStringLiteral(
      "select count(*) as TABELAS from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null");
}

TCopiaSeguranca::TCopiaSeguranca(TDBConfig& aDBConfig) : oDBConfig(aDBConfig) {}

QString TCopiaSeguranca::DefaultFileName(const QDate& aDate) {
  return QStringLiteral("RECEITA-%1.fbk").arg(Notation::DateText(aDate));
}

QString TCopiaSeguranca::PreviousFileName(const QString& aBook) { return aBook + QStringLiteral(".anterior"); }

QString TCopiaSeguranca::Book() const { return TDBConfig::DatabasePathFor(TDBConfig::ProgramFileName()); }

bool TCopiaSeguranca::IsServerMode() const {
  // The book's description already asked the engine for the connection's network protocol, once
  // a session.
  OpenConnection(oDBConfig);
  return oDBConfig.LivroNoServidor();
}

bool TCopiaSeguranca::RefuseOnServer() const {
  if (!IsServerMode()) return false;
  // The server's files are its owner's: a copy of the program neither reaches them nor may swap them.
  ShowInformation(
      QStringLiteral("O livro de receitas está num servidor: quem restaura uma cópia de segurança dele "
                     "é o dono do servidor."));
  return true;
}

QString TCopiaSeguranca::RefuseBackupOnServerSQL() {
  return QStringLiteral("select current_user as USUARIO, current_role as PAPEL, MON$OWNER as DONO from MON$DATABASE");
}

QString TCopiaSeguranca::ServerBackupMessage() {
  return QStringLiteral(
      "O livro de receitas está num servidor: quem faz as cópias de segurança dele é o dono do "
      "servidor, com o comando \"scripts/fb-server backup ARQUIVO\" (ou \"scripts/fb-server "
      "backup --keep 7 PASTA\", que guarda as sete últimas numa pasta).");
}

bool TCopiaSeguranca::RefuseBackupOnServer() const {
  if (!IsServerMode()) return false;
  // The server's backup service serves only SYSDBA, the book's owner and its administrators.
  const TQueryResult lResult = OpenConnection(oDBConfig).Query(RefuseBackupOnServerSQL());
  if (!lResult.Rows.isEmpty()) {
    const QString lUser = lResult.Rows.first().value(0).toString().trimmed();
    const QString lRole = lResult.Rows.first().value(1).toString().trimmed();
    const QString lOwner = lResult.Rows.first().value(2).toString().trimmed();
    if (lUser.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0 ||
        lUser.compare(lOwner, Qt::CaseInsensitive) == 0 ||
        lRole.compare(QLatin1String("RDB$ADMIN"), Qt::CaseInsensitive) == 0)
      return false;
  }
  ShowInformation(ServerBackupMessage());
  return true;
}

int TCopiaSeguranca::StepCount() const {
  const TQueryResult lResult = OpenConnection(oDBConfig).Query(StepCountSQL());
  return lResult.Rows.isEmpty() ? 0 : lResult.Rows.first().first().toInt();
}

bool TCopiaSeguranca::IsStepLine(const QString& aLine) {
  return aLine.contains(QLatin1String("data for table"), Qt::CaseInsensitive);
}

TServiceManager TCopiaSeguranca::Services() const {
  return TServiceManager(DatabaseUserName(), DatabasePassword(), IsServerMode());
}

bool TCopiaSeguranca::BackupReceitas(const QString& aFile, const TServiceManager::TLineHandler& aOnLine) {
  const TServiceManager lServices = Services();
  try {
    lServices.Backup(Book(), aFile, aOnLine);
  } catch (const EDatabaseError& e) {
    // The service's own refusal of a login that may not back up, as the check above would say it.
    if (e.ErrorCode() == kTarefaNegada) {
      ShowInformation(ServerBackupMessage());
      return false;
    }
    ShowErrorBox(QStringLiteral("Não foi possível gravar a cópia de segurança \"%1\".\n\n%2").arg(aFile, e.Message()));
    return false;
  }
  return true;
}

QString TCopiaSeguranca::RestoredFileName(const QString& aBook) { return aBook + QStringLiteral(".restaurado"); }

bool TCopiaSeguranca::RestoreReceitas(const QString& aFile, const TServiceManager::TLineHandler& aOnLine) {
  return PrepareRestore(aFile, aOnLine) && SwapRestored();
}

bool TCopiaSeguranca::PrepareRestore(const QString& aFile, const TServiceManager::TLineHandler& aOnLine) {
  TSQLConnection& lConnection = OpenConnection(oDBConfig);
  if (RefuseOnServer()) return false;
  const QString lRestored = RestoredFileName(Book());
  try {
    RemoveIfThere(lRestored);  // what an interrupted restore left
    Services().Restore(aFile, lRestored, aOnLine);
    CheckOpens(lConnection.Params(), lRestored);
  } catch (const EDatabaseError& e) {
    QFile::remove(lRestored);
    ShowErrorBox(QStringLiteral("A cópia de segurança \"%1\" não pôde ser restaurada: o arquivo está danificado ou "
                                "não é uma cópia do livro de receitas. O livro não foi alterado.\n\n%2")
                     .arg(aFile, e.Message()));
    return false;
  }
  return true;
}

void TCopiaSeguranca::DiscardRestored() { QFile::remove(RestoredFileName(Book())); }

bool TCopiaSeguranca::SwapRestored() {
  TSQLConnection& lConnection = OpenConnection(oDBConfig);
  const QString lBook = Book();
  const QString lRestored = RestoredFileName(lBook);
  // The restored book is shared as the one it replaces was.
  QFile::setPermissions(lRestored, QFile::permissions(lBook));
  struct stat lBookStat;
  if (::stat(QFile::encodeName(lBook).constData(), &lBookStat) == 0)
    (void)::chown(QFile::encodeName(lRestored).constData(), static_cast<uid_t>(-1), lBookStat.st_gid);

  lConnection.Close();
  QString lFailure;
  const bool lSwapped = ReplaceKeepingPrevious(lBook, lRestored, PreviousFileName(lBook), &lFailure, oOnSwapStep);
  if (!lSwapped) QFile::remove(lRestored);
  lConnection.Open();
  if (!lSwapped) {
    ShowErrorBox(QStringLiteral("A cópia não pôde tomar o lugar do livro: não foi possível trocar o arquivo \"%1\". "
                                "O livro não foi alterado.")
                     .arg(lFailure.section(QStringLiteral(": "), 0, 0)));
    return false;
  }
  return true;
}
