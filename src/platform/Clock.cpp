// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"

namespace {

// Keeps one process-wide day that overrides the system date as long as it is valid.
QDate& ChosenDay() {
  static QDate lDay;
  return lDay;
}

}  // namespace

QDate Today() { return ChosenDay().isValid() ? ChosenDay() : QDate::currentDate(); }

void SetToday(const QDate& aDate) { ChosenDay() = aDate; }
