// SPDX-License-Identifier: GPL-3.0-or-later
// Another user of the shared book, for the server tests: the program's data module and data-access
// object, with no windows. Each step runs in an event of its own, as a window's handler would, so an
// error that leaves it goes to the application's general error report and the next step still runs.
//
//   server_user PROGRAM_FILE STEP [-- STEP]...
//     save TITLE RESPONSAVEL_ID ING_ID=QTDE...        TDBConfig::SaveReceita
//     update ID TITLE RESPONSAVEL_ID ING_ID=QTDE...   TDBConfig::UpdateReceita
//     ingrediente NOME UNIDADE PRECO                  TDBConfig::SaveIngrediente
//     responsavel NOME                                TDBConfig::SaveResponsavel
//     load                                            TDBConfig::CarregaReceitas
//     pause                                           waits for a line on the input
//     follow MS                                       loads the book, then for MS milliseconds asks it for
//                                                     changes as the main window asks a shared file
//
// SIGTERM and SIGINT end it as they end the program.
//
// What happens is told one line at a time on the output: CONNECTED, STEP name, RESULT name
// true|false, LOADED count, PAUSED, SHARED 0|1 (whether the embedded engine lets others open the
// file), FOLLOWED count at each change found, BOX text (every message box, the error report's among
// them), END.
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "PlainRows.h"
#include "data/UDM.h"
#include "data/uDBConfiguration.h"
#include "catalogue/uReceita.h"
#include "platform/Signals.h"
#include "platform/db/EngineMode.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Say(const QString& aLine) {
  QString lLine = aLine;
  lLine.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  std::fputs(lLine.toUtf8().append('\n').constData(), stdout);
  std::fflush(stdout);
}

TPlainRows RowsFrom(const QStringList& aLines) {
  TPlainRows lRows;
  for (const QString& lLine : aLines) {
    const QString lID = lLine.section(QLatin1Char('='), 0, 0);
    lRows.Add(lLine.section(QLatin1Char('='), 1), QString(), QString(), lID);
  }
  return lRows;
}

void RunStep(const QStringList& aStep) {
  const QString lName = aStep.value(0);
  Say(QStringLiteral("STEP ") + lName);
  TDBConfig* lDB = TDBConfig::GetInstance();
  bool lResult = false;
  if (lName == QLatin1String("save")) {
    lResult = lDB->SaveReceita(RowsFrom(aStep.mid(3)), aStep.value(1), QStringLiteral("1"), aStep.value(2),
                               QStringLiteral("Doces"), QStringLiteral("Misture."), QStringLiteral("Sirva frio."));
  } else if (lName == QLatin1String("update")) {
    lResult = lDB->UpdateReceita(RowsFrom(aStep.mid(4)), aStep.value(2), QStringLiteral("2"), aStep.value(3),
                                 QStringLiteral("Doces"), QStringLiteral("Misture de novo."),
                                 QStringLiteral("Sirva quente."), aStep.value(1).toInt());
  } else if (lName == QLatin1String("ingrediente")) {
    lResult = lDB->SaveIngrediente(aStep.value(1), aStep.value(2), aStep.value(3).toDouble());
  } else if (lName == QLatin1String("responsavel")) {
    lResult = lDB->SaveResponsavel(aStep.value(1), QString(), QString(), QString(), QString(), false);
  } else if (lName == QLatin1String("load")) {
    TReceitaMain lBook;
    lDB->CarregaReceitas(&lBook);
    Say(QStringLiteral("LOADED %1").arg(lBook.ListReceitas().Count()));
    return;
  } else if (lName == QLatin1String("follow")) {
    Say(QStringLiteral("SHARED %1").arg(EmbeddedEngineShared() ? 1 : 0));
    TReceitaMain lBook;
    lDB->CarregaReceitas(&lBook);
    Say(QStringLiteral("LOADED %1").arg(lBook.ListReceitas().Count()));
    // The steps' own events would end a nested loop: the asking runs in this one.
    QDeadlineTimer lEnd(aStep.value(1).toInt());
    while (!lEnd.hasExpired() && !TerminationRequested()) {
      QThread::msleep(500);
      const quint64 lVersao = lBook.ListReceitas().Versao();
      lDB->AtualizaReceitas(&lBook);
      if (lBook.ListReceitas().Versao() != lVersao)
        Say(QStringLiteral("FOLLOWED %1").arg(lBook.ListReceitas().Count()));
    }
    return;
  } else if (lName == QLatin1String("pause")) {
    Say(QStringLiteral("PAUSED"));
    std::string lLine;
    std::getline(std::cin, lLine);
    return;
  } else {
    Say(QStringLiteral("UNKNOWN ") + lName);
    return;
  }
  Say(QStringLiteral("RESULT %1 %2").arg(lName, lResult ? QStringLiteral("true") : QStringLiteral("false")));
}

}  // namespace

int main(int argc, char** argv) {
  TApplication lApplication(argc, argv);
  // SIGTERM and Ctrl-C as the program takes them.
  SetTerminationSignalHandler([] { QCoreApplication::quit(); });
  SetMessageHandler([](const TMessageBoxRequest& aRequest) { Say(QStringLiteral("BOX ") + aRequest.Text); });

  QStringList lArgs = lApplication.arguments().mid(1);
  if (lArgs.isEmpty()) {
    std::fputs("usage: server_user PROGRAM_FILE STEP [-- STEP]...\n", stderr);
    return 2;
  }
  TDBConfig::SetProgramFileName(lArgs.takeFirst());
  QList<QStringList> lSteps{{}};
  for (const QString& lArg : lArgs) {
    if (lArg == QLatin1String("--"))
      lSteps.append(QStringList());
    else
      lSteps.last().append(lArg);
  }

  TDM lDM;
  DM = &lDM;

  // Each event posts the next one before it runs its own work, so an error that ends a step does
  // not end the run.
  std::function<void(int)> lPost = [&](int aIndex) {
    QMetaObject::invokeMethod(
        &lApplication,
        [&, aIndex] {
          if (aIndex < lSteps.size()) {
            lPost(aIndex + 1);
            RunStep(lSteps.at(aIndex));
          } else {
            Say(QStringLiteral("END"));
            lApplication.quit();
          }
        },
        Qt::QueuedConnection);
  };
  QMetaObject::invokeMethod(
      &lApplication,
      [&] {
        lPost(0);
        lDM.DataModuleCreate();
        Say(QStringLiteral("CONNECTED"));
      },
      Qt::QueuedConnection);
  lApplication.exec();
  DM = nullptr;
  TDBConfig::DestroyInstance();
  return 0;
}
