// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// GoogleTest prints these as text instead of byte dumps.
inline void PrintTo(const QString& aText, std::ostream* aStream) { *aStream << '"' << aText.toStdString() << '"'; }
inline void PrintTo(const QStringList& aList, std::ostream* aStream) {
  *aStream << '{' << aList.join(QStringLiteral(", ")).toStdString() << '}';
}
