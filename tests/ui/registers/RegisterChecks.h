// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every test of the registers and browsers checks the same way: the dialog's frame, the places
// of its controls, its tab order, the keys that must press nothing, and the grids' columns.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QDialog;
class TModalDriver;
class QTableView;
class QWidget;

struct TControlPlace {
  const char* Name;
  QRect Place;  // relative to the control's parent
};

struct TColumnLook {
  const char* FieldName;
  const char* Title;
  int Width;
};

// Object name, caption, fixed client size, a dialog border with only the close box, Tahoma 8 point
// (11 pixels), centred on the screen (once shown, when its frame is known).
void ExpectDialogFrame(QDialog* aForm, const char* aName, const QString& aCaption, QSize aClient);
void ExpectPlaces(QWidget* aForm, std::initializer_list<TControlPlace> aPlaces);
// The controls that Tab reaches, in the order Tab reaches them, from the first one.
QStringList TabOrder(QWidget* aForm);
// Enter and Esc on every control of a shown dialog: no button is clicked and the dialog stays open.
void ExpectEnterAndEscPressNothing(QDialog* aForm);
// The grid shows exactly these fields, in this order, with these titles and widths.
void ExpectColumns(QTableView* aGrid, std::initializer_list<TColumnLook> aColumns);
// A double-click as the user gives it: on a row, or on the grid below its last row.
void DoubleClickRow(QTableView* aGrid, int aRow);
void DoubleClickBelowRows(QTableView* aGrid);
QString CellText(QTableView* aGrid, int aRow, const char* aFieldName);
// Every step of the driver ran, and no dialog was missing or left over.
void ExpectAllAnswered(const TModalDriver& aDriver);
// Saves the dialog's picture into MEXOLAR_SCREENSHOT_DIR when that is set.
void SaveScreenshot(QWidget* aForm);

#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& aText, std::ostream* aStream) { *aStream << '"' << aText.toStdString() << '"'; }
#include <QVariant>
inline void PrintTo(const QVariant& aValue, std::ostream* aStream) {
  if (aValue.isNull()) {
    *aStream << "NULL";
    return;
  }
  *aStream << aValue.typeName() << '(' << aValue.toString().toStdString() << ')';
}
