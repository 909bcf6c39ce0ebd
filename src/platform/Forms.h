// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QFont>

#include <exception>

class QDialog;
class QWidget;

// The application object: its title, and the general error report for every error that leaves an
// event handler. It installs the message handler that shows real boxes.
class TApplication : public QApplication {
  Q_OBJECT

public:
  TApplication(int& aArgc, char** aArgv);
  ~TApplication() override;

  QString Title() const;
  bool notify(QObject* aReceiver, QEvent* aEvent) override;

  // Shows an error in the general error report; the program goes on.
  void HandleException(const std::exception& aError);
  void HandleException(const QString& aMessage);
  // Runs aHandler and reports what leaves it (for handlers that run outside an event).
  template <typename TFunc>
  void Guard(TFunc aHandler) {
    try {
      aHandler();
    } catch (const std::exception& e) {
      HandleException(e);
    }
  }

  static TApplication* Instance();
};

// Runs a handler of ours that Qt calls and shows what leaves it in the general error report, so
// that no error travels through the toolkit's own frames.
template <typename TFunc>
void Guarded(TFunc aHandler) {
  if (TApplication* lApplication = TApplication::Instance())
    lApplication->Guard(aHandler);
  else
    aHandler();
}

// Tahoma at 8 points, as every window of the program uses; the face ships with fonts-wine and
// falls back to the system's sans serif when it is absent.
QFont FormFont(int aPixelHeight = 11);
// Font, button-face background and fixed client size of a form as its description gives them.
void ApplyFormStyle(QWidget* aForm);
// The form descriptions size labels and check boxes to their captions as the original platform
// draws Tahoma; drawn here a caption may need a few pixels more. Each grows to its text from where
// the form places it, so that it shows whole and nothing moves; ApplyFormStyle does it.
void FitCaptions(QWidget* aForm);
// Centres the form on its screen's available area, never above or left of it.
void CenterOnScreen(QWidget* aForm);
// A window larger than its screen's available area (a small screen, a large scale) is brought
// within it: made smaller when it can be resized, its content in a scroll area otherwise, so that
// no control, its buttons least of all, is out of reach. True when it changed the window. Every
// dialog does it when shown; the main window asks for it.
bool FitOnScreen(QWidget* aForm);

// What Esc does in a dialog: nothing in the forms the program was described with, close it in the
// kitchen's tools, as a desktop program's tool windows do.
enum class TEscape { Ignored, Closes };

// A modal dialog as every dialog of the program is: the form style, a fixed client size, a dialog
// border with only the close box, centred on the screen, and no key that presses a button: no push
// button is a default button, and Esc does not close the dialog unless aEscape says it does.
void ApplyDialogStyle(QDialog* aForm, TEscape aEscape = TEscape::Ignored);

// A form created without owner for as long as a handler needs it: its unit's global reference holds
// it meanwhile, and it is released when the scope ends, on every path.
template <typename TForm>
class TFormScope {
public:
  explicit TFormScope(TForm*& aReference) : oReference(aReference), oPrevious(aReference), oForm(new TForm()) {
    oReference = oForm;
  }
  ~TFormScope() {
    if (oReference == oForm) oReference = oPrevious;
    delete oForm;
  }
  TFormScope(const TFormScope&) = delete;
  TFormScope& operator=(const TFormScope&) = delete;

  TForm* operator->() const { return oForm; }
  TForm* Get() const { return oForm; }

private:
  TForm*& oReference;
  TForm* oPrevious;
  TForm* oForm;
};
