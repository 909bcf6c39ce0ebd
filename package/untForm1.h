// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/rtl/ClassRegistry.h"

#include <QWidget>

// An empty form, shown as a window of its own; its description is untForm1.ui.
class TfrmForm1 : public QWidget {
  Q_OBJECT

public:
  explicit TfrmForm1(QWidget* aOwner = nullptr);
};

// Empty until a host creates the form into it; nothing in the package does.
extern TfrmForm1* frmForm1;
// The class record under which the unit registers TfrmForm1.
extern const TClassRecord TfrmForm1Class;

namespace untForm1 {
// Counts its calls and registers TfrmForm1 on the first.
void Initialization();
// Counts back; the class stays registered until its module is unloaded.
void Finalization();
}  // namespace untForm1
