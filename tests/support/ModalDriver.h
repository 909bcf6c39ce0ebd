// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

// Answers modal dialogs as a user would. A polling timer finds QApplication::activeModalWidget();
// when it is the one the next step names (by object name), the step's action runs through a queued
// call, since acting directly would block inside the dialog's nested exec() and hang. Past the
// deadline every modal is rejected and the step is recorded as a failure, so a test fails instead
// of hanging.
class TModalDriver : public QObject {
  Q_OBJECT

public:
  explicit TModalDriver(int aDeadlineMs = 15000);
  ~TModalDriver() override;

  // The next step: when the modal named aObjectName is active, run aAction on it.
  TModalDriver& On(const QString& aObjectName, std::function<void(QWidget*)> aAction);

  bool AllDone() const { return oSteps.empty(); }
  QStringList Failures() const { return oFailures; }

private:
  void Poll();

  struct TStep {
    QString ObjectName;
    std::function<void(QWidget*)> Action;
  };
  std::deque<TStep> oSteps;
  QStringList oFailures;
  QTimer oTimer;
  qint64 oDeadline;
  int oDeadlineMs;
  bool oBusy = false;
};

// Helpers for steps.
void ClickButton(QWidget* aForm, const QString& aButtonName);
void TypeInto(QWidget* aForm, const QString& aEditName, const QString& aText);
void CloseForm(QWidget* aForm);
