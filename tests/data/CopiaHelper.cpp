// SPDX-License-Identifier: GPL-3.0-or-later
// The program's backup or restore of a book, run as a child process that kills itself with
// SIGKILL at a chosen moment, so that the tests can see what each moment leaves on the disk.
//
//   copia_helper PROGRAM_FILE backup|restore FILE [linha N | passo N]
//
// "linha N": after the N-th line of the service's output; "passo N": after step N of the swap.
// Without a moment it runs to its end and prints RESULT true|false; every message box is printed
// as BOX text.
#include "platform/Dialogs.h"
#include "data/CopiaSeguranca.h"
#include "data/uDBConfiguration.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

void Say(const QString& aLine) {
  std::fputs(aLine.toUtf8().append('\n').constData(), stdout);
  std::fflush(stdout);
}

void KillIfAt(const QString& aKind, int aCount, const QString& aAtKind, int aAt) {
  if (aKind != aAtKind || aCount != aAt) return;
  Say(QStringLiteral("KILLED %1 %2").arg(aKind).arg(aCount));
  ::kill(::getpid(), SIGKILL);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication lApplication(argc, argv);
  const QStringList lArgs = lApplication.arguments().mid(1);
  if (lArgs.size() < 3) {
    std::fputs("usage: copia_helper PROGRAM_FILE backup|restore FILE [linha N | passo N]\n", stderr);
    return 2;
  }
  SetMessageHandler([](const TMessageBoxRequest& aRequest) { Say(QStringLiteral("BOX ") + aRequest.Text); });
  const QString lAtKind = lArgs.value(3);
  const int lAt = lArgs.value(4).toInt();

  TDBConfig::SetProgramFileName(lArgs.at(0));
  TSQLConnection lConnection;
  TDBConfig::GetInstance()->ConfigureSQLConn(&lConnection);
  TDBConfig::GetInstance()->SetSQLConn(&lConnection);
  TCopiaSeguranca lCopia(*TDBConfig::GetInstance());
  int lLines = 0;
  const auto lOnLine = [&](const QString&) { KillIfAt(QStringLiteral("linha"), ++lLines, lAtKind, lAt); };
  lCopia.SetOnSwapStep([&](int aStep) { KillIfAt(QStringLiteral("passo"), aStep, lAtKind, lAt); });
  const bool lResult = lArgs.at(1) == QLatin1String("backup") ? lCopia.BackupReceitas(lArgs.at(2), lOnLine)
                                                              : lCopia.RestoreReceitas(lArgs.at(2), lOnLine);
  Say(QStringLiteral("LINES %1").arg(lLines));
  Say(QStringLiteral("RESULT %1").arg(lResult ? QStringLiteral("true") : QStringLiteral("false")));
  lConnection.Close();
  TDBConfig::DestroyInstance();
  return 0;
}
