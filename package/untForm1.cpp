// SPDX-License-Identifier: GPL-3.0-or-later
#include "untForm1.h"

#include "ui_untForm1.h"

#include <QFile>
#include <QFontDatabase>

TfrmForm1* frmForm1 = nullptr;

namespace {

int InitializationCount = 0;

// The description asks for Tahoma, which is not on the font path of a Linux desktop; Debian's
// fonts-wine ships it. Without it Qt falls back to the system's sans serif.
void LoadFormFont() {
  const QString lPath = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  if (!QFontDatabase::families().contains(QStringLiteral("Tahoma")) && QFile::exists(lPath))
    QFontDatabase::addApplicationFont(lPath);
}

QObject* CreateFrmForm1(QObject* aOwner) {
  QWidget* lParent = qobject_cast<QWidget*>(aOwner);
  auto* lForm = new TfrmForm1(lParent);
  // A widget's parent must be a widget; any other owner still takes the form with it.
  if (aOwner && !lParent) QObject::connect(aOwner, &QObject::destroyed, lForm, [lForm] { delete lForm; });
  return lForm;
}

void AssignFrmForm1(void* aReference, QObject* aInstance) {
  *static_cast<TfrmForm1**>(aReference) = qobject_cast<TfrmForm1*>(aInstance);
}

}  // namespace

const TClassRecord TfrmForm1Class = {"TfrmForm1", &TfrmForm1::staticMetaObject, CreateFrmForm1, AssignFrmForm1};

TfrmForm1::TfrmForm1(QWidget* aOwner) : QWidget(aOwner, Qt::Window) {
  LoadFormFont();
  Ui::TfrmForm1().setupUi(this);
  // Left 0, Top 0 as designed: nobody centres the form.
  move(0, 0);
  setBackgroundRole(QPalette::Button);
}

namespace untForm1 {

void Initialization() {
  if (InitializationCount++ == 0) RegisterClass(&TfrmForm1Class);
}

void Finalization() { --InitializationCount; }

}  // namespace untForm1
