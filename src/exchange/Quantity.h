// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// What a quantity text turned out to be.
enum class TQuantityRead {
  Read,         // a quantity the book can keep
  NotQuantity,  // no quantity at all
  TooBig,       // a quantity, but larger than the book's NUMERIC(15,2) keeps
};

// Reads a quantity as recipe files write it: "2", "1.5", "1,5", "1/2", "1 1/2", "1-1/2", "1 e 1/2",
// "½", "1½", "1 ½". The whole text must be the quantity; whole part and fraction are added as exact
// fractions before the one conversion to double, so no size of the numbers overflows. aValue is
// untouched unless the result is Read.
TQuantityRead ReadQuantityOf(QStringView aText, double& aValue);

// True when ReadQuantityOf reads a quantity the book can keep.
bool ReadQuantity(QStringView aText, double& aValue);

// A range of quantities: "1-2", "8-10", "1-1 1/2", "1 a 2", "1 to 2". aLow is the first quantity,
// aHigh the second as written ("2", "1 1/2"). NotQuantity for a single quantity or anything else;
// TooBig when either end does not fit the book.
TQuantityRead ReadRange(QStringView aText, double& aLow, QString& aHigh);

// The quantity as recipe files write it: halves, quarters, eighths and thirds as fractions
// ("1 1/2", "3/4"), the two-decimal thirds the book keeps (0.33, 0.67) as thirds too, anything
// else in decimals with a point; zero (no quantity) as the empty text.
QString QuantityText(double aValue);
