// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// Reads a quantity as recipe files write it: "2", "1.5", "1,5", "1/2", "1 1/2", "1-1/2", "½",
// "1½", "1 ½". The whole text must be the quantity; whole part and fraction are added exactly
// before the one conversion to double. False (and aValue untouched) for anything else.
bool ReadQuantity(QStringView aText, double& aValue);

// The quantity as recipe files write it: halves, quarters, eighths and thirds as fractions
// ("1 1/2", "3/4"), the two-decimal thirds the book keeps (0.33, 0.67) as thirds too, anything
// else in decimals with a point; zero (no quantity) as the empty text.
QString QuantityText(double aValue);
