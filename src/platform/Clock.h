// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

// Today's date as the program sees it. An operation that names a file or stamps a row by the date
// asks here, so that a test can choose the day.
QDate Today();
// Fixes the day Today() gives; an invalid date hands it back to the system's clock.
void SetToday(const QDate& aDate);
