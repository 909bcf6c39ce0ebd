// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegisterChecks.h"
#include "PlaceChecks.h"

#include "platform/db/DataSource.h"
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

// These checks compare a dialog or grid with what a test expects and report differences as test
// failures. Controls are found by object name and grid columns by field name, so a test needs no
// access to a form's members. The dialog must be shown before its frame, focus or keys are
// checked, because position and focus are only settled then. The grid checks that go by field name
// need a TDataSource as the grid's model. The mouse helpers send real clicks to the grid's
// viewport.
void ExpectDialogFrame(QDialog* aForm, const char* aName, const QString& aCaption, QSize aClient) {
  EXPECT_EQ(aForm->objectName(), QString::fromLatin1(aName));
  EXPECT_EQ(aForm->windowTitle(), aCaption);
  EXPECT_EQ(aForm->size(), aClient);
  // Minimum and maximum both equal to the size mean that the user can't resize the dialog.
  EXPECT_EQ(aForm->minimumSize(), aClient);
  EXPECT_EQ(aForm->maximumSize(), aClient);
  const Qt::WindowFlags lFlags = aForm->windowFlags();
  // The window type shares its flags with the hints, so the mask takes it out before the
  // comparison.
  EXPECT_EQ(lFlags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(lFlags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(lFlags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(lFlags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(lFlags & Qt::WindowContextHelpButtonHint);
  EXPECT_TRUE(lFlags & Qt::MSWindowsFixedSizeDialogHint);
  EXPECT_EQ(aForm->font().family(), QStringLiteral("Tahoma"));
  // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11 pixels.
  EXPECT_EQ(aForm->font().pixelSize(), 11);
  EXPECT_EQ(aForm->parentWidget(), nullptr);
  // Centred: the margins left and right, and above and below, differ by at most a pixel.
  const QRect lScreen = aForm->screen()->availableGeometry();
  const QRect lFrame = aForm->frameGeometry();
  // One pixel is allowed because an odd remainder can't be halved. On a screen from 0 to 799, a
  // frame 301 wide leaves 499, which splits into 249 and 250.
  EXPECT_LE(std::abs((lFrame.left() - lScreen.left()) - (lScreen.right() - lFrame.right())), 1) << lFrame.left();
  EXPECT_LE(std::abs((lFrame.top() - lScreen.top()) - (lScreen.bottom() - lFrame.bottom())), 1) << lFrame.top();
  // In a QDialog, Enter presses the default button, and an autoDefault button can become that by
  // having the focus. Both must be off for Enter to press nothing.
  for (QPushButton* lButton : aForm->findChildren<QPushButton*>()) {
    EXPECT_FALSE(lButton->isDefault()) << qPrintable(lButton->objectName());
    EXPECT_FALSE(lButton->autoDefault()) << qPrintable(lButton->objectName());
  }
}

void ExpectPlaces(QWidget* aForm, std::initializer_list<TControlPlace> aPlaces) {
  for (const TControlPlace& lPlace : aPlaces) {
    auto* lControl = aForm->findChild<QWidget*>(QString::fromLatin1(lPlace.Name));
    // A missing control ends the check at once, since its place can't be read.
    ASSERT_NE(lControl, nullptr) << lPlace.Name;
    ExpectPlaced(lControl, lPlace.Place, lPlace.Name);
  }
}

QStringList TabOrder(QWidget* aForm) {
  QStringList lOrder;
  QWidget* lWidget = aForm;
  // The focus chain is a ring, so the walk is complete when it comes back to the form.
  while ((lWidget = lWidget->nextInFocusChain()) != aForm) {
    // Controls without a name and those Qt creates for itself, whose names start with "qt_", are
    // left out, as are disabled ones and those in another window.
    if ((lWidget->focusPolicy() & Qt::TabFocus) && lWidget->isEnabled() && lWidget->window() == aForm &&
        !lWidget->objectName().isEmpty() && !lWidget->objectName().startsWith(QLatin1String("qt_")))
      lOrder << lWidget->objectName();
  }
  return lOrder;
}

void ExpectEnterAndEscPressNothing(QDialog* aForm) {
  int lClicks = 0;
  QList<QMetaObject::Connection> lLinks;
  // The links are kept so that they can be cut before the function returns; the lambda refers to
  // the local counter, which is gone after that.
  for (QAbstractButton* lButton : aForm->findChildren<QPushButton*>())
    lLinks << QObject::connect(lButton, &QAbstractButton::clicked, [&lClicks] { ++lClicks; });
  for (const QString& lName : TabOrder(aForm)) {
    auto* lControl = aForm->findChild<QWidget*>(lName);
    lControl->setFocus(Qt::TabFocusReason);
    // Return is the key on the main keyboard, Enter the one on the numeric pad.
    for (const Qt::Key lKey : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(lControl, lKey);
      EXPECT_TRUE(aForm->isVisible()) << "closed by key " << lKey << " in " << qPrintable(lName);
    }
  }
  for (const auto& lLink : lLinks) QObject::disconnect(lLink);
  EXPECT_EQ(lClicks, 0);
}

void ExpectColumns(QTableView* aGrid, std::initializer_list<TColumnLook> aColumns) {
  auto* lModel = qobject_cast<TDataSource*>(aGrid->model());
  ASSERT_NE(lModel, nullptr);
  QHeaderView* lHeader = aGrid->horizontalHeader();
  QStringList lShown;
  for (int v = 0; v < lHeader->count(); ++v) {
    // v is the position on the screen and logicalIndex gives the model's column there, so the list
    // follows the order the user sees even if sections were moved.
    const int lColumn = lHeader->logicalIndex(v);
    if (!lHeader->isSectionHidden(lColumn)) lShown << lModel->DataSet()->FieldDef(lColumn).Name;
  }
  QStringList lExpected;
  for (const TColumnLook& lLook : aColumns) {
    lExpected << QString::fromLatin1(lLook.FieldName);
    const int lColumn = lModel->ColumnOf(QString::fromLatin1(lLook.FieldName));
    ASSERT_GE(lColumn, 0) << lLook.FieldName;
    EXPECT_EQ(lModel->headerData(lColumn, Qt::Horizontal).toString(), QString::fromUtf8(lLook.Title));
    EXPECT_EQ(lHeader->sectionSize(lColumn), lLook.Width) << lLook.FieldName;
  }
  EXPECT_EQ(lShown, lExpected);
  // The ID must be hidden in every grid checked here, whatever columns the test lists.
  EXPECT_TRUE(lHeader->isSectionHidden(lModel->ColumnOf(QStringLiteral("ID"))));
}

void DoubleClickRow(QTableView* aGrid, int aRow) {
  auto* lModel = aGrid->model();
  // A hidden column has no area to click, so the first visible one is taken.
  int lColumn = 0;
  while (aGrid->isColumnHidden(lColumn)) ++lColumn;
  const QRect lCell = aGrid->visualRect(lModel->index(aRow, lColumn));
  ASSERT_TRUE(lCell.isValid()) << "row " << aRow;
  // QTest's double-click on a widget is the second press alone; a user's first press comes before.
  QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, lCell.center());
  QTest::mouseDClick(aGrid->viewport(), Qt::LeftButton, {}, lCell.center());
}

void DoubleClickBelowRows(QTableView* aGrid) {
  // Near the bottom left corner: in a viewport 200 high the point is (10, 195). The check below it
  // fails if the rows reach that far, so the grid needs few enough rows.
  const QPoint lPoint(10, aGrid->viewport()->height() - 5);
  ASSERT_FALSE(aGrid->indexAt(lPoint).isValid());
  QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, lPoint);
  QTest::mouseDClick(aGrid->viewport(), Qt::LeftButton, {}, lPoint);
}

// Reads the model and not the screen, so it also works for a hidden field such as ID.
QString CellText(QTableView* aGrid, int aRow, const char* aFieldName) {
  auto* lModel = qobject_cast<TDataSource*>(aGrid->model());
  const int lColumn = lModel->ColumnOf(QString::fromLatin1(aFieldName));
  return lModel->data(lModel->index(aRow, lColumn)).toString();
}

void ExpectAllAnswered(const TModalDriver& aDriver) {
  EXPECT_TRUE(aDriver.AllDone());
  EXPECT_TRUE(aDriver.Failures().isEmpty()) << qPrintable(aDriver.Failures().join(QLatin1Char('\n')));
}

void SaveScreenshot(QWidget* aForm) {
  const QString lFolder = qEnvironmentVariable("MEXOLAR_SCREENSHOT_DIR");
  // Without the variable nothing is written, so ordinary runs leave no pictures behind.
  if (lFolder.isEmpty()) return;
  QDir().mkpath(lFolder);
  aForm->grab().save(lFolder + QLatin1Char('/') + aForm->objectName() + QStringLiteral(".png"));
}
