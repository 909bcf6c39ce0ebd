// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

// A control stands where its form description places it. A caption (a label, a check box) may be
// larger than described, to show its text whole at this platform's drawing of the font, but it
// never moves and never shrinks.
inline void ExpectPlaced(const QWidget* aControl, const QRect& aPlace, const char* aName) {
  if (!qobject_cast<const QLabel*>(aControl) && !qobject_cast<const QCheckBox*>(aControl)) {
    EXPECT_EQ(aControl->geometry(), aPlace) << aName;
    return;
  }
  EXPECT_EQ(aControl->pos(), aPlace.topLeft()) << aName;
  EXPECT_GE(aControl->width(), aPlace.width()) << aName;
  EXPECT_GE(aControl->height(), aPlace.height()) << aName;
}
