// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "platform/Dialogs.h"
#include "ui/main/FMain.h"
#include "platform/Forms.h"
#include "platform/Signals.h"
#include "data/UDM.h"
#include "data/CopiaSeguranca.h"
#include "data/CopiasAutomaticas.h"
#include "data/uDBConfiguration.h"
#include "platform/Clock.h"
#include "catalogue/uReceita.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <memory>

namespace {

// The application's two long-lived objects, released in the reverse order of their creation on
// every way out of the start-up.
struct TOwnedObjects {
  TOwnedObjects() = default;
  TOwnedObjects(const TOwnedObjects&) = delete;
  TOwnedObjects& operator=(const TOwnedObjects&) = delete;
  ~TOwnedObjects() {
    delete DM;
    delete frmMain;
  }
};

// The automatic copy this end owes the book, if any: once a day, and only for a book opened on its
// file (a server's books are its owner's). Asked while the book is still open.
std::unique_ptr<TCopiasAutomaticas> CopiaDevida() {
  try {
    TCopiaSeguranca lCopia(*TDBConfig::GetInstance());
    const QString lBook = lCopia.Book();
    if (!TCopiasAutomaticas::Devida(lBook, Today()) || lCopia.IsServerMode()) return nullptr;
    return std::make_unique<TCopiasAutomaticas>(lBook, Today(), frmMain->Receita().ListReceitas().Count());
  } catch (const std::exception&) {
    return nullptr;  // a book that did not open has nothing to copy
  }
}

}  // namespace

bool GraphicalSessionAvailable(int aArgc, char** aArgv) {
  for (const char* lName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (!qEnvironmentVariableIsEmpty(lName)) return true;
  for (int i = 1; i < aArgc; ++i)
    if (std::strcmp(aArgv[i], "-platform") == 0 || std::strcmp(aArgv[i], "--platform") == 0) return true;
  return false;
}

QString NoGraphicalSessionText() {
  return QStringLiteral(
      "Mexolar precisa de uma sessão gráfica (DISPLAY ou WAYLAND_DISPLAY) e não encontrou "
      "nenhuma: inicie-o na área de trabalho.");
}

namespace {

QtMessageHandler gPreviousMessageHandler = nullptr;

void ExitOnPlatformFailure(QtMsgType aType, const QMessageLogContext& aContext, const QString& aMessage) {
  // Qt's last word before its abort when no platform plugin could open a display.
  if (aType == QtFatalMsg && aMessage.contains(QLatin1String("platform plugin"))) {
    std::fprintf(stderr, "%s\n", NoGraphicalSessionText().toLocal8Bit().constData());
    std::_Exit(1);
  }
  if (gPreviousMessageHandler) gPreviousMessageHandler(aType, aContext, aMessage);
}

}  // namespace

void ExitQuietlyWhenTheDisplayFails() { gPreviousMessageHandler = qInstallMessageHandler(ExitOnPlatformFailure); }

QIcon ProgramIcon() {
  // The picture is compiled into this static library; without the explicit call the linker drops
  // its registration and the icon is drawn from nothing.
  Q_INIT_RESOURCE(Mexolar);
  QSvgRenderer lRenderer(QStringLiteral(":/Mexolar/mexolar.svg"));
  QIcon lIcon;
  for (const int lSize : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QPixmap lPixmap(lSize, lSize);
    lPixmap.fill(Qt::transparent);
    QPainter lPainter(&lPixmap);
    lRenderer.render(&lPainter);
    lPainter.end();
    lIcon.addPixmap(lPixmap);
  }
  return lIcon;
}

int RunMexolar(TApplication& aApplication) {
  // Every window shows the program's icon; the desktop finds the menu entry by this name.
  aApplication.setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("org.mexolar.Mexolar"));
  // SIGTERM or Ctrl-C ends the program as "Sair" does. Before the event loop runs (a start-up
  // error box is open) a quit would be lost: the box is closed, and the start-up ends below.
  SetTerminationSignalHandler([] {
    if (QWidget* lModal = QApplication::activeModalWidget()) lModal->close();
    QCoreApplication::quit();
  });
  TOwnedObjects lOwned;
  frmMain = new TfrmMain();
  DM = new TDM(&aApplication);
  // An error while the data module is created is reported like any handler's, and the window
  // still comes up: its first load then reports its own error.
  aApplication.Guard([] { DM->DataModuleCreate(); });
  if (TerminationRequested()) return 0;
  frmMain->show();
  const int lResult = TApplication::exec();
  // Nothing at the end keeps the cook waiting: the window goes first, whatever the end still has to
  // do (a big book's copy of the catalogue takes longer to write than anyone should watch a window
  // that no longer answers). A second termination signal meanwhile ends the process at once: the
  // engine's careful writes keep the book whole as after any crash, and a copy cut short is never
  // put in the place of the last whole one (see TCacheCatalogo::Grava).
  frmMain->hide();
  std::unique_ptr<TCopiasAutomaticas> lCopia = CopiaDevida();
  TDBConfig::GetInstance()->GuardaCatalogo(&frmMain->Receita());
  // The book is closed now: its snapshot is taken, and the copy is written from it on a thread of
  // its own while the program ends, with the book free for the next start.
  if (lCopia && lCopia->Prepara()) CopiaAoFim::Begin(std::move(lCopia));
  return lResult;
}

void WaitForEndCopy() { CopiaAoFim::Wait(); }

int RunReportingApplicationError(const std::function<int()>& aStartup) {
  try {
    return aStartup();
  } catch (const std::exception& e) {
    MessageBox(TMsgDlgType::mtError, QStringLiteral("Application Error"), QString::fromUtf8(e.what()));
  } catch (...) {
    MessageBox(TMsgDlgType::mtError, QStringLiteral("Application Error"), QStringLiteral("Erro desconhecido"));
  }
  return 1;
}
