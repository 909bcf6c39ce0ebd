// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Forms.h"

#include "platform/Dialogs.h"
#include "platform/GroupBoxStyle.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

namespace {

void ShowRealBox(const TMessageBoxRequest& aRequest) {
  QMessageBox::Icon lIcon = QMessageBox::Critical;
  if (aRequest.Type == TMsgDlgType::mtInformation) lIcon = QMessageBox::Information;
  if (aRequest.Type == TMsgDlgType::mtWarning) lIcon = QMessageBox::Warning;
  QMessageBox lBox(lIcon, aRequest.Caption, aRequest.Text, QMessageBox::Ok);
  lBox.exec();
}

QString FormFontFamily() {
  static const QString kFamily = [] {
    const QString lPath = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(lPath)) {
      const int lId = QFontDatabase::addApplicationFont(lPath);
      const QStringList lFamilies = QFontDatabase::applicationFontFamilies(lId);
      if (!lFamilies.isEmpty()) return lFamilies.first();
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return kFamily;
}

// The room a window has on its screen: the available area less the frame the window manager adds,
// which is known once the window is on the screen; before that, a title bar's height is kept free.
QSize RoomOnScreen(const QWidget* aForm) {
  const QScreen* lScreen = aForm->screen();
  if (!lScreen) return {};
  QSize lRoom = lScreen->availableGeometry().size();
  const QRect lFrame = aForm->frameGeometry();
  const QRect lClient = aForm->geometry();
  if (lFrame != lClient) {
    lRoom -= lFrame.size() - lClient.size();
  } else if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    lRoom.rheight() -= aForm->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, aForm) + 8;
    lRoom.rwidth() -= 8;
  }
  return lRoom;
}

// A fixed window's content moves into a scroll area that takes the window's place: its controls keep
// their places and sizes, and those the smaller window cannot show are scrolled to, by the bars or
// by Tab.
void ScrollContent(QWidget* aForm, const QSize& aRoom) {
  QWidget* lFocus = aForm->focusWidget();
  auto* lContent = new QWidget;
  lContent->setObjectName(QStringLiteral("pnlConteudo"));
  // Takes the window's layout with the controls it places, where it has one.
  if (QLayout* lLayout = aForm->layout()) lContent->setLayout(lLayout);
  const QList<QWidget*> lChildren = aForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* lChild : lChildren) {
    if (lChild->isWindow()) continue;
    const bool lShown = !lChild->isHidden();
    lChild->setParent(lContent);
    if (lShown) lChild->show();
  }
  lContent->setFixedSize(aForm->size());
  auto* lScroll = new QScrollArea(aForm);
  lScroll->setObjectName(QStringLiteral("scbConteudo"));
  lScroll->setFrameShape(QFrame::NoFrame);
  lScroll->setFocusPolicy(Qt::NoFocus);
  lScroll->setWidget(lContent);
  const bool lFixed = aForm->minimumSize() == aForm->maximumSize();
  if (lFixed)
    aForm->setFixedSize(aRoom);
  else
    aForm->resize(aRoom);
  lScroll->setGeometry(aForm->rect());
  lScroll->show();
  if (lFocus) lFocus->setFocus();
}

// What a dialog of the program does beyond QDialog: Esc does not close it (QDialog would reject)
// unless it is one of the tools, and it is centred each time it is shown, when its frame is known.
class TDialogFilter : public QObject {
public:
  TDialogFilter(QObject* aParent, TEscape aEscape) : QObject(aParent), oEscape(aEscape) {}

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (oEscape == TEscape::Ignored && aEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Escape)
      return true;
    if (aEvent->type() == QEvent::Show && aWatched->isWidgetType()) {
      FitOnScreen(static_cast<QWidget*>(aWatched));
      CenterOnScreen(static_cast<QWidget*>(aWatched));
    }
    return QObject::eventFilter(aWatched, aEvent);
  }

private:
  TEscape oEscape;
};

}  // namespace

TApplication::TApplication(int& aArgc, char** aArgv) : QApplication(aArgc, aArgv) {
  SetApplicationTitle(TitleFromFileName(applicationFilePath()));
  setApplicationName(ApplicationTitle());
  SetMessageHandler(ShowRealBox);
  setFont(FormFont());
  // Every window's group boxes framed as their form descriptions expect, over the style that runs
  // (the desktop's, or the one QT_STYLE_OVERRIDE or -style names).
  setStyle(new TGroupBoxStyle(QStyleFactory::create(style()->name())));
  // Qt's own texts (the text boxes' context menus, the standard buttons) in the program's language,
  // from Debian's qt6-translations-l10n; without them they stay in English.
  auto* lQtTexts = new QTranslator(this);
  if (lQtTexts->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(lQtTexts);
}

TApplication::~TApplication() = default;

QString TApplication::Title() const { return ApplicationTitle(); }

TApplication* TApplication::Instance() { return qobject_cast<TApplication*>(QCoreApplication::instance()); }

bool TApplication::notify(QObject* aReceiver, QEvent* aEvent) {
  try {
    return QApplication::notify(aReceiver, aEvent);
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    HandleException(QStringLiteral("Erro desconhecido"));
  }
  return false;
}

void TApplication::HandleException(const std::exception& aError) { HandleException(QString::fromUtf8(aError.what())); }

void TApplication::HandleException(const QString& aMessage) {
  MessageBox(TMsgDlgType::mtError, ApplicationTitle(), ErrorReportText(aMessage));
}

QFont FormFont(int aPixelHeight) {
  QFont lFont(FormFontFamily());
  lFont.setPixelSize(aPixelHeight);
  return lFont;
}

void FitCaptions(QWidget* aForm) {
  for (QWidget* lChild : aForm->findChildren<QWidget*>()) {
    if (!qobject_cast<QLabel*>(lChild) && !qobject_cast<QCheckBox*>(lChild)) continue;
    lChild->resize(qMax(lChild->width(), lChild->sizeHint().width()),
                   qMax(lChild->height(), lChild->fontMetrics().height()));
  }
}

void ApplyFormStyle(QWidget* aForm) {
  aForm->setFont(FormFont());
  FitCaptions(aForm);
  QPalette lPalette = aForm->palette();
  lPalette.setColor(QPalette::Window, lPalette.color(QPalette::Button));
  aForm->setPalette(lPalette);
  aForm->setAutoFillBackground(true);
}

void CenterOnScreen(QWidget* aForm) {
  QScreen* lScreen = aForm->screen();
  if (!lScreen) return;
  const QRect lArea = lScreen->availableGeometry();
  const QSize lSize = aForm->frameGeometry().size();
  // QRect::center() rounds down, which would leave the window a pixel above or left of the centre.
  // A window larger than the area starts at its top left corner, so that its title bar and menu
  // stay within reach (a big scale on a small screen).
  aForm->move(lArea.x() + qMax(0, (lArea.width() - lSize.width()) / 2),
              lArea.y() + qMax(0, (lArea.height() - lSize.height()) / 2));
}

bool FitOnScreen(QWidget* aForm) {
  const QSize lRoom = RoomOnScreen(aForm);
  const QSize lSize = aForm->size();
  if (!lRoom.isValid() || (lSize.width() <= lRoom.width() && lSize.height() <= lRoom.height())) return false;
  const QSize lFit = lSize.boundedTo(lRoom);
  const bool lFixed = aForm->minimumSize() == aForm->maximumSize();
  // A window that can be resized, and whose controls go down to the room, is only made smaller.
  if (!lFixed && aForm->minimumSizeHint().width() <= lFit.width() &&
      aForm->minimumSizeHint().height() <= lFit.height()) {
    aForm->resize(lFit);
    return true;
  }
  if (aForm->findChild<QScrollArea*>(QStringLiteral("scbConteudo"), Qt::FindDirectChildrenOnly)) return false;
  // Room for the bar that scrolls one way, where the other way has it, so that it needs no second.
  const int lBar = aForm->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, aForm);
  QSize lScrolled = lFit;
  if (lSize.height() > lRoom.height()) lScrolled.setWidth(qMin(lRoom.width(), lSize.width() + lBar));
  if (lSize.width() > lRoom.width()) lScrolled.setHeight(qMin(lRoom.height(), lSize.height() + lBar));
  ScrollContent(aForm, lScrolled);
  return true;
}

void ApplyDialogStyle(QDialog* aForm, TEscape aEscape) {
  ApplyFormStyle(aForm);
  aForm->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  aForm->setFixedSize(aForm->size());
  aForm->setSizeGripEnabled(false);
  for (QPushButton* lButton : aForm->findChildren<QPushButton*>()) {
    lButton->setAutoDefault(false);
    lButton->setDefault(false);
  }
  aForm->installEventFilter(new TDialogFilter(aForm, aEscape));
}
