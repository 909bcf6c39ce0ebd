// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Files.h"
#include "platform/db/ServiceManager.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDBConfig;

// The backup of the open book and its restore, through Firebird's own services. The book is the
// file the data-access object's connection opened; a restore replaces it only once the restored file
// has opened, and keeps the replaced one beside it as RECEITA.gdb.anterior.
class TCopiaSeguranca {
public:
  explicit TCopiaSeguranca(TDBConfig& aDBConfig);

  // "RECEITA-yyyy-mm-dd.fbk" for the given day.
  static QString DefaultFileName(const QDate& aDate);
  // The name the replaced book keeps beside the restored one.
  static QString PreviousFileName(const QString& aBook);

  // The book's file.
  QString Book() const;

  // The connection goes to a server, not to the file itself.
  bool IsServerMode() const;
  // In server mode: shows that the server's owner restores the book, and gives true.
  bool RefuseOnServer() const;
  // In server mode, for a login that is neither SYSDBA nor the book's owner: shows that the server's
  // owner makes the backups, with the command, and gives true.
  bool RefuseBackupOnServer() const;
  static QString RefuseBackupOnServerSQL();
  static QString ServerBackupMessage();
  // How many tables the book has: the steps a backup or restore reports in its output.
  int StepCount() const;
  // A line of output that starts the next step.
  static bool IsStepLine(const QString& aLine);

  // The statement texts, exactly as the operations run them: a count of each table of the book (a
  // restored file must answer every one) and the book's tables.
  static QStringList CheckOpensSQL();
  static QString StepCountSQL();

  // Writes a backup of the book to aFile. A failure shows its error box, leaves aFile as it was and
  // gives false.
  bool BackupReceitas(const QString& aFile, const TServiceManager::TLineHandler& aOnLine = {});
  // Restores aFile into a new file beside the book, opens it, and swaps it in for the book. A
  // backup that cannot be restored shows its error box and gives false with the book unchanged.
  // Refused in server mode (RefuseOnServer): there the server's owner restores the book.
  bool RestoreReceitas(const QString& aFile, const TServiceManager::TLineHandler& aOnLine = {});
  // The restore's two halves, so that the question comes only once the file proved to be a book:
  // PrepareRestore restores aFile into RestoredFileName beside the book and reads every table of
  // it (a failure shows its error box and gives false, the book unchanged); SwapRestored then puts
  // it in the book's place, or DiscardRestored removes it.
  bool PrepareRestore(const QString& aFile, const TServiceManager::TLineHandler& aOnLine = {});
  bool SwapRestored();
  void DiscardRestored();
  // The new file a restore makes beside the book.
  static QString RestoredFileName(const QString& aBook);
  // Told after every step of the swap.
  void SetOnSwapStep(const TFileStepHandler& aOnStep) { oOnSwapStep = aOnStep; }

private:
  TServiceManager Services() const;

  TDBConfig& oDBConfig;
  TFileStepHandler oOnSwapStep;
};
