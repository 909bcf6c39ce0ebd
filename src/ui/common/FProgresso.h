// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TfrmProgresso;
}

// The progress of a long operation that runs on this thread: modal while the work runs, showing each
// line the work reports and a bar of its steps. It cannot be closed before the work ends.
class TfrmProgresso : public QDialog {
  Q_OBJECT

public:
  explicit TfrmProgresso(QWidget* aParent = nullptr);
  ~TfrmProgresso() override;

  // One line of the work's progress; a step line moves the bar on by one step.
  using TReport = std::function<void(const QString& aLine, bool aStep)>;

  // Shows the dialog with aCaption, runs aWork with the report it calls, and hides the dialog when
  // the work ends, also when it ends with an error; gives the work's result.
  bool Run(const QString& aCaption, int aSteps, const std::function<bool(const TReport&)>& aWork);

protected:
  void closeEvent(QCloseEvent* aEvent) override;

private:
  void Report(const QString& aLine, bool aStep);

  std::unique_ptr<Ui::TfrmProgresso> oUi;
  bool oRunning = false;
};

// The progress dialog while it is open.
extern TfrmProgresso* frmProgresso;
