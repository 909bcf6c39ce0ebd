// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Firebird's service manager: the engine's own backup (.fbk) and restore of a database file.
// Without a server the embedded engine runs the services inside this process; with FIREBIRD naming a
// server's client folder, or when asked to go through the server, the server runs them on its own
// database files, while the backup files are read and written here. Every failure is an
// EDatabaseError with the library's own text.
class TServiceManager {
public:
  // One line of the service's verbose output, as it arrives.
  using TLineHandler = std::function<void(const QString& aLine)>;

  TServiceManager(const QString& aUserName, const QString& aPassword, bool aThroughServer = false);

  // Writes a backup of aDatabase to aBackupFile, readable and writable by its owner only, replacing the
  // file only once the backup is whole.
  // Through a server this process writes the file; its output then tells the size written so far.
  void Backup(const QString& aDatabase, const QString& aBackupFile, const TLineHandler& aOnLine = {}) const;
  // Restores aBackupFile into aDatabase, a file that must not exist yet. This process reads the
  // backup, also when a server writes the database.
  void Restore(const QString& aBackupFile, const QString& aDatabase, const TLineHandler& aOnLine = {}) const;

private:
  void Run(unsigned char aAction, const QString& aDatabase, const QString& aBackupFile, QIODevice* aInput,
           QIODevice* aOutput, const TLineHandler& aOnLine) const;

  QString oUserName;
  QString oPassword;
  bool oThroughServer;
};
