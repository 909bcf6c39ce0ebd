// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown: the main window, then the data module, then the event loop; the data
// module and then the main window when the loop ends.
#include "app/Startup.h"
#include "Controls.h"

#include "DatabaseFixture.h"
#include "ui/main/FMain.h"
#include "platform/Forms.h"
#include "MenuDriver.h"
#include "QtPrint.h"
#include "data/CacheCatalogo.h"
#include "data/UDM.h"
#include "data/CopiasAutomaticas.h"
#include "data/uDBConfiguration.h"
#include "platform/Clock.h"

#include <QDialog>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QDir>
#include <QScreen>
#include <QStatusBar>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

class TStartupTest : public TDatabaseFixture {
protected:
  // Runs the program; aWhileRunning runs once the event loop serves the user and must end it.
  int Run(std::function<void()> aWhileRunning) {
    QTimer lDeadline;
    lDeadline.setSingleShot(true);
    QObject::connect(&lDeadline, &QTimer::timeout, [this] {
      oTimedOut = true;
      QCoreApplication::exit(99);
    });
    lDeadline.start(20000);
    QTimer::singleShot(0, [this, aWhileRunning] {
      oWindowShown = frmMain && frmMain->isVisible();
      oBoxesWhenShown = Messages;
      // Watch the two objects go, to see in which order.
      QObject::connect(DM, &QObject::destroyed, [this] { oDestroyed << QStringLiteral("DM"); });
      QObject::connect(frmMain, &QObject::destroyed, [this] { oDestroyed << QStringLiteral("frmMain"); });
      aWhileRunning();
    });
    const int lStatus = RunReportingApplicationError([] { return RunMexolar(*TApplication::Instance()); });
    WaitForEndCopy();
    EXPECT_FALSE(oTimedOut) << "the event loop did not end";
    return lStatus;
  }

  static QTreeWidget* Tree() { return Control<QTreeWidget>(frmMain, "trvReceita"); }
  static QString Sheet() { return Control<QPlainTextEdit>(frmMain, "edtReceita")->toPlainText(); }

  bool oTimedOut = false;
  bool oWindowShown = false;
  QList<TMessageBoxRequest> oBoxesWhenShown;
  QStringList oDestroyed;
};

struct TWayOut {
  const char* Name;
  std::function<void()> Leave;
};

void PrintTo(const TWayOut& aWayOut, std::ostream* aStream) { *aStream << aWayOut.Name; }

class TShutdownTest : public TStartupTest, public ::testing::WithParamInterface<TWayOut> {};

TEST_P(TShutdownTest, EndsThroughTheSameShutdown) {
  const int lStatus = Run([] { GetParam().Leave(); });
  EXPECT_EQ(lStatus, 0);
  EXPECT_TRUE(oWindowShown);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.value(0).Text.toStdString();
  EXPECT_EQ(oDestroyed, QStringList({QStringLiteral("DM"), QStringLiteral("frmMain")}));
  EXPECT_EQ(DM, nullptr);
  EXPECT_EQ(frmMain, nullptr);
  // The data-access object went with the window: a new one is bound to nothing.
  EXPECT_EQ(TDBConfig::GetInstance()->SQLConnection(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TShutdownTest,
                         ::testing::Values(TWayOut{"Sair",
                                                   [] {
                                                     ChooseMenuItem(frmMain->menuBar(), {"Arquivo", "Sair"});
                                                   }},
                                           TWayOut{"ClosingTheWindow", [] { frmMain->close(); }}),
                         [](const ::testing::TestParamInfo<TWayOut>& aInfo) { return std::string(aInfo.param.Name); });

// Notes, when the main window hides, whether the catalogue copy already exists.
class THideWatch : public QObject {
public:
  explicit THideWatch(QString aCopia) : oCopia(std::move(aCopia)) {}
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Hide && aWatched == frmMain && !frmMain->isVisible()) {
      ++Hidden;
      CopyWhenHidden = QFile::exists(oCopia);
    }
    return false;
  }
  int Hidden = 0;
  bool CopyWhenHidden = true;

private:
  QString oCopia;
};

TEST_F(TStartupTest, TheWindowIsGoneBeforeTheCatalogueCopyIsWritten) {
  const QString lCopia = TCacheCatalogo::ArquivoPara(DatabaseFile());
  ASSERT_FALSE(lCopia.isEmpty());
  QFile::remove(lCopia);
  THideWatch lWatch(lCopia);
  // The loop ended with the window still up, as exit() leaves it: quit() and "Sair" close the
  // windows first, and the end must not count on either.
  const int lStatus = Run([&lWatch] {
    frmMain->installEventFilter(&lWatch);
    QCoreApplication::exit(0);
  });
  EXPECT_EQ(lStatus, 0);
  EXPECT_EQ(lWatch.Hidden, 1);
  EXPECT_FALSE(lWatch.CopyWhenHidden);
  EXPECT_TRUE(QFile::exists(lCopia)) << "the end kept no copy of the catalogue";
}

TEST_F(TStartupTest, ShowsTheBookOnItsFirstShowing) {
  Connect();
  const int lResp = AddResponsavel(QStringLiteral("Diz Vevar"));
  const int lIng = AddIngrediente(QStringLiteral("Fubá"), QStringLiteral("xícara"));
  AddReceita({QStringLiteral("Bolo de fubá"),
              QStringLiteral("Dôces"),
              lResp,
              12,
              QStringLiteral("Asse."),
              QString(),
              {{lIng, 2}}});
  TDBConfig::DestroyInstance();
  Connection.Close();
  QStringList lTop;
  const int lStatus = Run([&lTop] {
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
      lTop << Tree()->topLevelItem(i)->text(0) + QLatin1Char('/') + Tree()->topLevelItem(i)->child(0)->text(0);
    frmMain->close();
  });
  EXPECT_EQ(lStatus, 0);
  EXPECT_TRUE(oBoxesWhenShown.isEmpty()) << oBoxesWhenShown.value(0).Text.toStdString();
  EXPECT_EQ(lTop, QStringList({QStringLiteral("Dôces/Bolo de fubá")}));
}

TEST_F(TStartupTest, AnEmptyBookShowsAnEmptyTreeAndSheet) {
  int lNodes = -1;
  QString lSheet = QStringLiteral("?");
  const int lStatus = Run([&] {
    lNodes = Tree()->topLevelItemCount();
    lSheet = Sheet();
    frmMain->close();
  });
  EXPECT_EQ(lStatus, 0);
  EXPECT_TRUE(oWindowShown);
  EXPECT_TRUE(oBoxesWhenShown.isEmpty()) << oBoxesWhenShown.value(0).Text.toStdString();
  EXPECT_EQ(lNodes, 0);
  EXPECT_EQ(lSheet, QString());
}

// A book that cannot be opened, missing or held by another program: one box says why in Portuguese,
// the engine's own text after it, and the window comes up saying in its status bar that no book is
// open, without a second box for its first load.
TEST_F(TStartupTest, AnUnreachableDatabaseIsReportedAndTheWindowStillComesUp) {
  const struct {
    const char* Name;
    bool Held;  // else the file is removed
    const char* Says;
    const char* Engine;
  } lCases[] = {
      {"missing", false, "O livro de receitas não foi encontrado.", "No such file or directory"},
      {"held by another program", true, "O livro de receitas já está aberto por outro programa",
       "Database already opened with engine instance, incompatible with current"},
  };
  const QString lCopy = Root() + QStringLiteral("/RECEITA.gdb.orig");
  TDBConfig::DestroyInstance();
  Connection.Close();
  ASSERT_TRUE(QFile::copy(DatabaseFile(), lCopy));
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    Messages.clear();
    oDestroyed.clear();
    QFile::remove(DatabaseFile());
    QProcess lHolder;
    if (c.Held) {
      // Another program's embedded engine holds the file as long as its session lasts; its lock
      // folder is its own, as another user's program's would be.
      ASSERT_TRUE(QFile::copy(lCopy, DatabaseFile()));
      QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
      lEnv.insert(QStringLiteral("FIREBIRD_LOCK"), Root() + QStringLiteral("/outro-lock"));
      QDir().mkpath(Root() + QStringLiteral("/outro-lock"));
      lHolder.setProcessEnvironment(lEnv);
      lHolder.start(QStringLiteral("isql-fb"),
                    {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), DatabaseFile()});
      ASSERT_TRUE(lHolder.waitForStarted());
      lHolder.write("select count(*) from Receita;\n");
      ASSERT_TRUE(lHolder.waitForReadyRead(20000));
    }
    int lNodes = -1;
    QString lStatus;
    const int lStatusCode = Run([&] {
      lNodes = Tree()->topLevelItemCount();
      lStatus = frmMain->statusBar()->currentMessage();
      ChooseMenuItem(frmMain->menuBar(), {"Arquivo", "Sair"});
    });
    if (c.Held) {
      lHolder.closeWriteChannel();
      lHolder.waitForFinished(20000);
    }
    EXPECT_EQ(lStatusCode, 0);
    EXPECT_TRUE(oWindowShown);
    EXPECT_EQ(lNodes, 0);
    ASSERT_EQ(oBoxesWhenShown.size(), 1);
    EXPECT_EQ(oBoxesWhenShown[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(oBoxesWhenShown[0].Caption, ApplicationTitle());
    const QString lText = oBoxesWhenShown[0].Text;
    EXPECT_TRUE(lText.startsWith(QString::fromUtf8(c.Says))) << lText.toStdString();
    EXPECT_TRUE(lText.contains(QLatin1String(c.Engine))) << lText.toStdString();
    EXPECT_TRUE(lText.contains(QStringLiteral("RECEITA.gdb"))) << lText.toStdString();
    EXPECT_EQ(lStatus, TfrmMain::NenhumLivroText());
    EXPECT_EQ(oDestroyed, QStringList({QStringLiteral("DM"), QStringLiteral("frmMain")}));
  }
}

// The day's automatic copy: the first end makes it, with the recipes the book holds, after the
// window is gone; a later end that day makes none, the next day's makes another; turned off, none;
// a book that did not open, none.
TEST_F(TStartupTest, TheFirstEndOfADayCopiesTheBook) {
  Connect();
  const int lResp = AddResponsavel(QStringLiteral("Ana"));
  for (const char* lTitulo : {"Pudim", "Quindim", "Cocada"})
    AddReceita({QString::fromUtf8(lTitulo), QStringLiteral("Doces"), lResp, 4, QStringLiteral("Asse.")});
  TDBConfig::DestroyInstance();
  Connection.Close();
  const QString lBook = DatabaseFile();
  QDir(TCopiasAutomaticas::Pasta(lBook)).removeRecursively();
  const auto lEnd = [this] {
    EXPECT_EQ(Run([] { frmMain->close(); }), 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.value(0).Text.toStdString();
  };
  QStringList lDays;
  const auto lCopies = [&] {
    lDays.clear();
    for (const auto& c : TCopiasAutomaticas::Lista(lBook))
      lDays << QStringLiteral("%1 %2").arg(c.Dia.toString(Qt::ISODate)).arg(c.Receitas);
    return lDays;
  };
  SetToday(QDate(2027, 1, 2));
  lEnd();
  EXPECT_EQ(lCopies(), QStringList{QStringLiteral("2027-01-02 3")});
  lEnd();
  EXPECT_EQ(lCopies(), QStringList{QStringLiteral("2027-01-02 3")});
  SetToday(QDate(2027, 1, 3));
  lEnd();
  EXPECT_EQ(lCopies(), QStringList({QStringLiteral("2027-01-03 3"), QStringLiteral("2027-01-02 3")}));
  TCopiasAutomaticas::SetLigadas(false);
  SetToday(QDate(2027, 1, 4));
  lEnd();
  TCopiasAutomaticas::SetLigadas(true);
  EXPECT_EQ(lCopies().size(), 2);
  SetToday(QDate());
  QDir(TCopiasAutomaticas::Pasta(lBook)).removeRecursively();
}

TEST_F(TStartupTest, ABookThatDidNotOpenIsNotCopied) {
  ASSERT_TRUE(QFile::remove(DatabaseFile()));
  const int lStatus = Run([] { ChooseMenuItem(frmMain->menuBar(), {"Arquivo", "Sair"}); });
  EXPECT_EQ(lStatus, 0);
  EXPECT_FALSE(QFileInfo::exists(TCopiasAutomaticas::Pasta(DatabaseFile())));
}

// SIGTERM while the start-up's error box is open (the book missing), before the event loop runs:
// the box closes and the program ends in order, without going on to its window.
TEST_F(TStartupTest, ASignalWhileTheStartupBoxIsOpenEndsTheProgramInOrder) {
  ASSERT_TRUE(QFile::remove(DatabaseFile()));
  bool lClosedBySignal = false;
  bool lWindowShown = false;
  int lBoxes = 0;
  TMessageHandler lOld = SetMessageHandler([&](const TMessageBoxRequest&) {
    if (lBoxes++ > 0) return;
    // The box as the program shows it: modal, in a loop of its own, until something closes it.
    QDialog lBox;
    QTimer lDeadline;
    lDeadline.setSingleShot(true);
    QObject::connect(&lDeadline, &QTimer::timeout, &lBox, &QDialog::reject);
    lDeadline.start(10000);
    QTimer::singleShot(0, &lBox, [] { raise(SIGTERM); });
    lBox.exec();
    lClosedBySignal = lDeadline.isActive();
    lWindowShown = frmMain && frmMain->isVisible();
  });
  QTimer lLoopDeadline;  // were the event loop reached, this ends it, and the test fails
  lLoopDeadline.setSingleShot(true);
  QObject::connect(&lLoopDeadline, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  lLoopDeadline.start(15000);
  const int lStatus = RunReportingApplicationError([] { return RunMexolar(*TApplication::Instance()); });
  WaitForEndCopy();
  const bool lLoopReached = !lLoopDeadline.isActive();
  SetMessageHandler(lOld);
  EXPECT_TRUE(lClosedBySignal) << "the box stayed open after the signal";
  EXPECT_FALSE(lWindowShown);
  EXPECT_FALSE(lLoopReached) << "the program went on to its window";
  EXPECT_EQ(lStatus, 0);
  EXPECT_EQ(lBoxes, 1) << "nothing more is reported";
}

// The desktop's view of the program: its icon on the main window and on every dialog, and the name
// of its menu entry.
TEST_F(TStartupTest, TheWindowsCarryTheProgramsIcon) {
  QList<QSize> lIconSizes;
  QList<QSize> lDialogIconSizes;
  const int lStatus = Run([&] {
    lIconSizes = frmMain->windowIcon().availableSizes();
    lDialogIconSizes = QDialog().windowIcon().availableSizes();
    frmMain->close();
  });
  EXPECT_EQ(lStatus, 0);
  for (const QSize lSize : {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}) {
    EXPECT_TRUE(lIconSizes.contains(lSize)) << lSize.width();
    EXPECT_TRUE(lDialogIconSizes.contains(lSize)) << lSize.width();
  }
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.mexolar.Mexolar"));
}

// The icon is drawn from the program's own resources: sizes alone would also come from an empty
// drawing when the resource is missing from the executable.
TEST(TProgramIconTest, IsDrawnFromTheProgramsOwnPicture) {
  const QImage lImage = ProgramIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
  int lOpaque = 0;
  for (int y = 0; y < lImage.height(); ++y)
    for (int x = 0; x < lImage.width(); ++x) lOpaque += qAlpha(lImage.pixel(x, y)) > 0;
  EXPECT_GT(lOpaque, 32 * 32 / 4) << "the icon is (nearly) empty";
}

// With a scale of 1.5 the test screen is smaller than the main window's form, as a small laptop's
// is: the window starts on the screen's available area, and within it. The scale is read when the application
// starts, so the check runs in a child of this test.
TEST_F(TStartupTest, TheMainWindowStaysOnASmallScreen) {
  if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    QProcess lChild;
    QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
    lEnv.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    lChild.setProcessEnvironment(lEnv);
    lChild.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=TStartupTest.TheMainWindowStaysOnASmallScreen")});
    ASSERT_TRUE(lChild.waitForFinished(60000));
    EXPECT_EQ(lChild.exitCode(), 0) << lChild.readAllStandardOutput().toStdString();
    return;
  }
  QRect lWindow;
  QRect lArea;
  const int lStatus = Run([&] {
    lWindow = frmMain->frameGeometry();
    lArea = frmMain->screen()->availableGeometry();
    frmMain->close();
  });
  EXPECT_EQ(lStatus, 0);
  // The form is 653 high without its menu: the scaled screen is smaller, and the window is made to
  // fit it.
  ASSERT_LT(lArea.height(), 653) << "the scaled screen is no smaller than the form";
  EXPECT_GE(lWindow.top(), lArea.top());
  EXPECT_GE(lWindow.left(), lArea.left());
  EXPECT_TRUE(lArea.contains(lWindow)) << lWindow.width() << "x" << lWindow.height();
}

TEST(ApplicationError, AnErrorThatEscapesTheStartupEndsTheProgramWithStatusOne) {
  QList<TMessageBoxRequest> lShown;
  TMessageHandler lOld = SetMessageHandler([&lShown](const TMessageBoxRequest& r) { lShown << r; });
  const int lFailed =
      RunReportingApplicationError([]() -> int { throw EDatabaseError(QStringLiteral("Sem memória")); });
  const int lPassed = RunReportingApplicationError([] { return 0; });
  SetMessageHandler(lOld);
  EXPECT_EQ(lFailed, 1);
  EXPECT_EQ(lPassed, 0);
  ASSERT_EQ(lShown.size(), 1);
  EXPECT_EQ(lShown[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(lShown[0].Caption, QStringLiteral("Application Error"));
  EXPECT_EQ(lShown[0].Text, QStringLiteral("Sem memória"));
}

}  // namespace

// Without a graphical session the real program says so in one Portuguese line and ends with status
// 1, instead of Qt's abort: with no display named, and with one named that nobody serves.
TEST(NoGraphicalSession, TheProgramSaysSoInOneLineAndEndsWithStatusOne) {
  const struct {
    const char* Name;
    const char* Display;
  } lCases[] = {{"no display named", nullptr}, {"a display nobody serves", ":97"}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Name);
    QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
    for (const char* lName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) lEnv.remove(QString::fromLatin1(lName));
    if (c.Display) lEnv.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.Display));
    QProcess lChild;
    lChild.setProcessEnvironment(lEnv);
    lChild.start(QStringLiteral(MEXOLAR_PROGRAM_PATH), QStringList());
    ASSERT_TRUE(lChild.waitForFinished(30000));
    EXPECT_EQ(lChild.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lChild.exitCode(), 1);
    const QString lSaid = QString::fromLocal8Bit(lChild.readAllStandardError());
    const QStringList lLines = lSaid.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lLines.isEmpty());
    EXPECT_EQ(lLines.last(), NoGraphicalSessionText()) << lSaid.toStdString();
    EXPECT_FALSE(lSaid.contains(QLatin1String("Reinstalling"))) << lSaid.toStdString();
    if (!c.Display) {
      EXPECT_EQ(lLines.size(), 1) << lSaid.toStdString();
    }
  }
}
