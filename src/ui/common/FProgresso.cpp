// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/FProgresso.h"

#include "ui_FProgresso.h"

#include "platform/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>

// Shows a progress dialog around work that runs on the calling thread. Run marks the work as
// running, calls it with a callback into Report, and clears the mark on leaving; closeEvent
// refuses to close while it is set.
TfrmProgresso* frmProgresso = nullptr;

TfrmProgresso::TfrmProgresso(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmProgresso>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  setWindowModality(Qt::ApplicationModal);
}

TfrmProgresso::~TfrmProgresso() = default;

bool TfrmProgresso::Run(const QString& aCaption, int aSteps, const std::function<bool(const TReport&)>& aWork) {
  setWindowTitle(aCaption);
  // At least 1, because Qt shows a range of 0 to 0 as a busy bar without steps.
  oUi->pgbProgresso->setRange(0, qMax(aSteps, 1));
  oUi->pgbProgresso->setValue(0);
  oRunning = true;
  show();
  QCoreApplication::processEvents();
  // The destructor also runs when aWork throws, so the dialog cannot stay open and unclosable.
  struct THide {
    TfrmProgresso* Form;
    ~THide() {
      Form->oRunning = false;
      Form->hide();
    }
  } lHide{this};
  const bool lResult = aWork([this](const QString& aLine, bool aStep) { Report(aLine, aStep); });
  oUi->pgbProgresso->setValue(oUi->pgbProgresso->maximum());
  return lResult;
}

// Steps beyond the announced number leave the bar full. User input is held back so that no click
// starts another command in mid-work.
void TfrmProgresso::Report(const QString& aLine, bool aStep) {
  oUi->lblEtapa->setText(aLine);
  if (aStep && oUi->pgbProgresso->value() < oUi->pgbProgresso->maximum())
    oUi->pgbProgresso->setValue(oUi->pgbProgresso->value() + 1);
  // The work runs on this thread: the dialog repaints between two of its lines.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmProgresso::closeEvent(QCloseEvent* aEvent) {
  // The work cannot stop halfway: a book half restored is worth nothing.
  if (oRunning)
    aEvent->ignore();
  else
    QDialog::closeEvent(aEvent);
}
