// SPDX-License-Identifier: GPL-3.0-or-later
// What holds for every window of the program alike.
#include "DatabaseFixture.h"
#include "ui/common/FProgresso.h"
#include "ui/exchange/FExportar.h"
#include "ui/exchange/FImportar.h"
#include "ui/kitchen/FBuscaReceitas.h"
#include "ui/kitchen/FCustoReceita.h"
#include "ui/kitchen/FListaCompras.h"
#include "ui/recipe/FAddIngrediente.h"
#include "ui/registers/FIngrediente.h"
#include "ui/main/FMain.h"
#include "ui/recipe/FReceita.h"
#include "ui/registers/FResponsavel.h"
#include "ui/registers/FShowIngredientes.h"
#include "ui/registers/FShowResponsaveis.h"
#include "platform/GroupBoxStyle.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct TFormCase {
  const char* Name;
  std::function<QWidget*()> Make;
  bool WithoutInputs = false;  // a window that only shows, such as the progress
};

void PrintTo(const TFormCase& aCase, std::ostream* aStream) { *aStream << aCase.Name; }

// The recipe editor fills its lists from the book when it is made.
class EveryForm : public TDatabaseFixture, public ::testing::WithParamInterface<TFormCase> {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
  }
};
class EveryWindow : public EveryForm {};

// The controls a screen reader must name: edit boxes, number boxes, drop-down lists, lists and grids of
// the form itself (not the drop-down lists' popups, nor the grids' headers, nor the line edit inside a
// drop-down list or a number box, which hands its focus to the box).
QList<QWidget*> Inputs(QWidget* aForm) {
  QList<QWidget*> lInputs;
  for (QWidget* lChild : aForm->findChildren<QWidget*>()) {
    if (lChild->window() != aForm || qobject_cast<QHeaderView*>(lChild)) continue;
    QWidget* lParent = lChild->parentWidget();
    if (qobject_cast<QComboBox*>(lParent) || qobject_cast<QAbstractSpinBox*>(lParent)) continue;
    if (qobject_cast<QLineEdit*>(lChild) || qobject_cast<QPlainTextEdit*>(lChild) ||
        qobject_cast<QAbstractSpinBox*>(lChild) || qobject_cast<QComboBox*>(lChild) ||
        qobject_cast<QAbstractItemView*>(lChild))
      lInputs << lChild;
  }
  return lInputs;
}

// A name of its own or a label that names it (a label's buddy), as the accessibility bus tells it.
TEST_P(EveryForm, EveryInputHasAnAccessibleName) {
  std::unique_ptr<QWidget> lForm(GetParam().Make());
  const QList<QWidget*> lInputs = Inputs(lForm.get());
  ASSERT_EQ(lInputs.isEmpty(), GetParam().WithoutInputs);
  for (QWidget* lInput : lInputs) {
    SCOPED_TRACE(lInput->objectName().toStdString());
    QAccessibleInterface* lAccessible = QAccessible::queryAccessibleInterface(lInput);
    ASSERT_NE(lAccessible, nullptr);
    const bool lNamed = !lInput->accessibleName().isEmpty();
    const bool lLabelled = !lAccessible->relations(QAccessible::Label).isEmpty();
    EXPECT_TRUE(lNamed || lLabelled);
    if (lNamed) {
      EXPECT_EQ(lAccessible->text(QAccessible::Name), lInput->accessibleName());
    }
  }
}

// Every caption shows whole at the form's font: a label or check box is at least as large as its
// text needs, where the form description places it.
TEST_P(EveryWindow, EveryCaptionShowsWhole) {
  std::unique_ptr<QWidget> lForm(GetParam().Make());
  lForm->show();
  for (QWidget* lChild : lForm->findChildren<QWidget*>()) {
    if (lChild->window() != lForm.get()) continue;
    SCOPED_TRACE(lChild->objectName().toStdString());
    auto* lLabel = qobject_cast<QLabel*>(lChild);
    if ((lLabel && !lLabel->text().isEmpty()) || qobject_cast<QCheckBox*>(lChild)) {
      EXPECT_GE(lChild->width(), lChild->sizeHint().width());
      EXPECT_GE(lChild->height(), lChild->fontMetrics().height());
    }
  }
}

// What the style is asked about a group box, as the box itself tells its style when it paints.
QStyleOptionGroupBox GroupBoxOption(const QGroupBox* aBox) {
  QStyleOptionGroupBox lOption;
  lOption.initFrom(aBox);
  lOption.text = aBox->title();
  lOption.textAlignment = aBox->alignment();
  lOption.lineWidth = 1;
  lOption.midLineWidth = 0;
  lOption.subControls = QStyle::SC_GroupBoxFrame;
  if (!aBox->title().isEmpty()) lOption.subControls |= QStyle::SC_GroupBoxLabel;
  if (aBox->isFlat()) lOption.features |= QStyleOptionFrame::Flat;
  return lOption;
}

// The rows of the frame's top line as the box paints it without its controls, down a column
// between the caption's end and the box's right edge: from the first pixel that is not the bare
// window colour, for as long as the pixels are neither that nor the colour inside the frame (a
// style may tint it). Top is -1 when no line is drawn there.
struct TDrawnLine {
  int Top = -1;
  int Bottom = -1;
};

TDrawnLine DrawnTopLine(QGroupBox* aBox, int aColumn) {
  const QRgb lWindow = aBox->palette().color(QPalette::Window).rgb();
  QImage lImage(aBox->size(), QImage::Format_RGB32);
  lImage.fill(lWindow);
  aBox->render(&lImage, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  const QRgb lInside = lImage.pixel(aBox->width() / 2, aBox->height() / 2);
  TDrawnLine lLine;
  for (int lY = 0; lY < aBox->height() / 2; ++lY) {
    const QRgb lPixel = lImage.pixel(aColumn, lY);
    if (lLine.Top < 0 && lPixel != lWindow) lLine.Top = lY;
    if (lLine.Top < 0) continue;
    if (lPixel == lWindow || lPixel == lInside) break;
    lLine.Bottom = lY;
  }
  return lLine;
}

// The form descriptions place a group box's controls a little below its caption, where the
// original platform's frame line has long passed: no control crosses the line, none stands on the
// caption, the caption lies inside its box, and the style tells where it draws the line. Checked
// with the program's style and with the group box style over each of Qt's own.
TEST_P(EveryWindow, NoControlCrossesAGroupBoxFrame) {
  // The styles outlive the form, whose boxes may still point at one when a check stops.
  std::vector<std::unique_ptr<QStyle>> lStyles;
  lStyles.emplace_back();  // the program's own
  for (const char* lBase : {"Fusion", "Windows"})
    lStyles.emplace_back(new TGroupBoxStyle(QStyleFactory::create(QString::fromLatin1(lBase))));
  std::unique_ptr<QWidget> lForm(GetParam().Make());
  lForm->show();
  for (const std::unique_ptr<QStyle>& lOwnStyle : lStyles) {
    for (QGroupBox* lBox : lForm->findChildren<QGroupBox*>()) {
      if (lOwnStyle) lBox->setStyle(lOwnStyle.get());
      const QStyle* lStyle = lBox->style();
      const auto* lProxy = qobject_cast<const QProxyStyle*>(lStyle);
      SCOPED_TRACE(GetParam().Name + std::string(" ") + lBox->objectName().toStdString() + " in " +
                   (lProxy ? lProxy->baseStyle() : lStyle)->name().toStdString() +
                   (lOwnStyle ? " (set on the box)" : " (the program's)"));
      const QStyleOptionGroupBox lOption = GroupBoxOption(lBox);
      const QRect lFrame = lStyle->subControlRect(QStyle::CC_GroupBox, &lOption, QStyle::SC_GroupBoxFrame, lBox);
      const QRect lCaption = lStyle->subControlRect(QStyle::CC_GroupBox, &lOption, QStyle::SC_GroupBoxLabel, lBox);
      EXPECT_TRUE(lBox->rect().contains(lCaption))
          << "caption " << lCaption.x() << "," << lCaption.y() << " " << lCaption.width() << " x " << lCaption.height();
      // Its letters too, an accent over a capital ("É") included: the box would cut them off.
      const QFontMetrics lMetrics(lBox->font());
      if (!lBox->title().isEmpty()) {
        EXPECT_GE(lCaption.top() + lMetrics.ascent() + lMetrics.tightBoundingRect(lBox->title()).top(), 0)
            << "the caption's letters start above the box";
      }
      const TDrawnLine lLine = DrawnTopLine(lBox, (lCaption.right() + lBox->width()) / 2);
      ASSERT_GE(lLine.Top, 0) << "no frame line drawn";
      EXPECT_EQ(lLine.Top, lFrame.top()) << "the line is drawn elsewhere than the style's frame";
      const int lLineEnd = qMax(lFrame.top(), lLine.Top) + (lLine.Bottom - lLine.Top + 1);
      for (QWidget* lControl : lBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect lPlace = lControl->geometry();
        EXPECT_GE(lPlace.top(), lLineEnd) << lControl->objectName().toStdString() << " at y = " << lPlace.top()
                                          << " reaches over the frame line at " << lLine.Top << ".." << lLine.Bottom;
        EXPECT_FALSE(lPlace.intersects(lCaption)) << lControl->objectName().toStdString() << " on the caption";
        // Where a screen reader is told the control stands, which a style may make smaller than the
        // widget (a check box's box and text only).
        if (QAccessibleInterface* lAccessible = QAccessible::queryAccessibleInterface(lControl);
            lAccessible && lControl->isVisible()) {
          const QRect lTold = lAccessible->rect().translated(-lBox->mapToGlobal(QPoint(0, 0)));
          EXPECT_TRUE(lTold.isEmpty() || lTold.top() >= lLineEnd)
              << lControl->objectName().toStdString() << " told at y = " << lTold.top();
        }
      }
      lBox->setStyle(nullptr);
    }
  }
}

// The screens a window must fit, with the platform that gives them to a child of this test: a
// small screen, and the test screen at a large scale.
struct TSmallScreen {
  const char* Name;
  const char* Config;  // the offscreen platform's screen, or none
  const char* Scale;
};

const TSmallScreen kSmallScreens[] = {
    {"1024x560", R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 560,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})",
     nullptr},
    {"scale 1.5", nullptr, "1.5"},
};

// A window larger than the screen's available area starts within it, made smaller or scrolled,
// and each of its buttons can be brought into view whole: none is cut off at the screen's edge.
TEST_P(EveryWindow, FitsASmallScreenAndNoButtonIsCutOff) {
  if (!qEnvironmentVariableIsSet("MEXOLAR_SMALL_SCREEN")) {
    for (const TSmallScreen& lScreen : kSmallScreens) {
      SCOPED_TRACE(lScreen.Name);
      const QTemporaryDir lDir;
      QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
      lEnv.insert(QStringLiteral("MEXOLAR_SMALL_SCREEN"), QString::fromLatin1(lScreen.Name));
      if (lScreen.Config) {
        const QString lConfig = lDir.filePath(QStringLiteral("screen.json"));
        QFile lFile(lConfig);
        ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
        lFile.write(lScreen.Config);
        lFile.close();
        lEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + lConfig);
      }
      if (lScreen.Scale) lEnv.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(lScreen.Scale));
      QProcess lChild;
      lChild.setProcessEnvironment(lEnv);
      lChild.setProcessChannelMode(QProcess::MergedChannels);
      lChild.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=Windows/EveryWindow.FitsASmallScreenAndNoButtonIsCutOff/") +
                    QString::fromLatin1(GetParam().Name)});
      ASSERT_TRUE(lChild.waitForFinished(60000));
      const QString lOutput = QString::fromUtf8(lChild.readAll());
      EXPECT_EQ(lChild.exitCode(), 0) << lOutput.toStdString();
      EXPECT_TRUE(lOutput.contains(QStringLiteral("[  PASSED  ] 1 test"))) << lOutput.toStdString();
    }
    return;
  }
  std::unique_ptr<QWidget> lForm(GetParam().Make());
  lForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lForm.get()));
  const QRect lArea = lForm->screen()->availableGeometry();
  SCOPED_TRACE(qPrintable(QStringLiteral("screen %1x%2").arg(lArea.width()).arg(lArea.height())));
  EXPECT_TRUE(lArea.contains(lForm->frameGeometry()))
      << lForm->frameGeometry().width() << "x" << lForm->frameGeometry().height();
  auto* lScroll = lForm->findChild<QScrollArea*>(QStringLiteral("scbConteudo"));
  for (QPushButton* lButton : lForm->findChildren<QPushButton*>()) {
    if (lButton->window() != lForm.get() || !lButton->isVisibleTo(lForm.get())) continue;
    SCOPED_TRACE(lButton->objectName().toStdString());
    if (lScroll) lScroll->ensureWidgetVisible(lButton, 0, 0);
    const QRect lShown = lButton->visibleRegion().boundingRect();
    EXPECT_EQ(lShown, lButton->rect()) << lShown.width() << "x" << lShown.height() << " of " << lButton->width() << "x"
                                       << lButton->height();
    const QRect lOnScreen(lButton->mapToGlobal(QPoint(0, 0)), lButton->size());
    EXPECT_TRUE(lArea.contains(lOnScreen)) << lOnScreen.x() << "," << lOnScreen.y();
  }
}

// Every window of the program.
const TFormCase kWindows[] = {
    {"frmMain", [] { return new TfrmMain(); }},
    {"frmReceita", [] { return new TfrmReceita(); }},
    {"frmAddIngrediente", [] { return new TfrmAddIngrediente(); }},
    {"frmIngrediente", [] { return new TfrmIngrediente(); }},
    {"frmShowIngredientes", [] { return new TfrmShowIngredientes(); }},
    {"frmResponsavel", [] { return new TfrmResponsavel(); }},
    {"frmShowResponsaveis", [] { return new TfrmShowResponsaveis(); }},
    {"frmBuscaReceitas", [] { return new TfrmBuscaReceitas(); }},
    {"frmCustoReceita", [] { return new TfrmCustoReceita(); }},
    {"frmListaCompras", [] { return new TfrmListaCompras(); }},
    {"frmImportar", [] { return new TfrmImportar(); }},
    {"frmExportar", [] { return new TfrmExportar(); }},
    {"frmProgresso", [] { return new TfrmProgresso(); }, true},
};

std::string CaseName(const ::testing::TestParamInfo<TFormCase>& aInfo) { return aInfo.param.Name; }

INSTANTIATE_TEST_SUITE_P(Forms, EveryForm, ::testing::ValuesIn(kWindows), CaseName);
INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, ::testing::ValuesIn(kWindows), CaseName);

}  // namespace
