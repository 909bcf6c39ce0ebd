// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QTest>
#include <QWidget>

// Answers dialogs from a 10 ms timer, which keeps firing while a dialog runs its own event loop.
// On queues the steps and Poll takes them strictly in order, one at a time. They share one
// deadline, renewed by each step added or taken, so the time allowed runs from the last progress
// and not from the start of the test. With no steps left, the same deadline catches a modal that
// no step expects.
TModalDriver::TModalDriver(int aDeadlineMs) : oDeadlineMs(aDeadlineMs) {
  oDeadline = QDateTime::currentMSecsSinceEpoch() + aDeadlineMs;
  oTimer.setInterval(10);
  connect(&oTimer, &QTimer::timeout, this, &TModalDriver::Poll);
  oTimer.start();
}

TModalDriver::~TModalDriver() { oTimer.stop(); }

TModalDriver& TModalDriver::On(const QString& aObjectName, std::function<void(QWidget*)> aAction) {
  oSteps.push_back({aObjectName, std::move(aAction)});
  oDeadline = QDateTime::currentMSecsSinceEpoch() + oDeadlineMs;
  return *this;
}

void TModalDriver::Poll() {
  // The timer can fire again before the queued action has run; without this the next step could be
  // matched to the same dialog.
  if (oBusy) return;
  QWidget* lModal = QApplication::activeModalWidget();
  if (oSteps.empty()) {
    if (lModal && QDateTime::currentMSecsSinceEpoch() > oDeadline) {
      oFailures << QStringLiteral("unexpected modal %1").arg(lModal->objectName());
      QMetaObject::invokeMethod(lModal, "close", Qt::QueuedConnection);
      // The close is queued too, so the short delay gives it time to act before the same modal is
      // reported again.
      oDeadline = QDateTime::currentMSecsSinceEpoch() + 200;
    }
    return;
  }
  if (QDateTime::currentMSecsSinceEpoch() > oDeadline) {
    oFailures << QStringLiteral("modal %1 never appeared (active: %2)")
                     .arg(oSteps.front().ObjectName, lModal ? lModal->objectName() : QStringLiteral("none"));
    // The later steps are dropped with this one. AllDone is then true, so a test has to look at
    // Failures as well. The deadline stays in the past, so the branch above soon closes a modal
    // that is still open.
    oSteps.clear();
    if (lModal) QMetaObject::invokeMethod(lModal, "close", Qt::QueuedConnection);
    return;
  }
  // A modal with another name is no failure yet; the step waits for its own until the deadline.
  if (!lModal || !lModal->isVisible() || lModal->objectName() != oSteps.front().ObjectName) return;
  TStep lStep = std::move(oSteps.front());
  oSteps.pop_front();
  oDeadline = QDateTime::currentMSecsSinceEpoch() + oDeadlineMs;
  oBusy = true;
  // The dialog may be deleted before the queued call runs; the pointer then turns null and the
  // action is skipped.
  QPointer<QWidget> lTarget(lModal);
  QMetaObject::invokeMethod(
      this,
      [this, lTarget, lStep] {
        // Cleared before the action, because the action may itself open a dialog and block in it,
        // and Poll must still answer that one.
        oBusy = false;
        if (lTarget) lStep.Action(lTarget);
      },
      Qt::QueuedConnection);
}

void ClickButton(QWidget* aForm, const QString& aButtonName) {
  auto* lButton = aForm->findChild<QAbstractButton*>(aButtonName);
  if (!lButton) throw std::runtime_error("no button " + aButtonName.toStdString());
  QTest::mouseClick(lButton, Qt::LeftButton);
}

void TypeInto(QWidget* aForm, const QString& aEditName, const QString& aText) {
  auto* lEdit = aForm->findChild<QLineEdit*>(aEditName);
  if (!lEdit) throw std::runtime_error("no edit box " + aEditName.toStdString());
  lEdit->setFocus();
  // The first key typed replaces the old text; with an empty aText nothing is typed and the old
  // text stays.
  lEdit->selectAll();
  // QTest::keyClicks knows only ASCII keys; other characters arrive as the text of an unnamed key,
  // as a keyboard layout with accents delivers them.
  for (const QChar c : aText) {
    if (c.unicode() < 0x80)
      QTest::keyClick(lEdit, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, lEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void CloseForm(QWidget* aForm) { aForm->close(); }
