// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecipeSteps.h"
#include "platform/Notation.h"

#include "data/uDBConfiguration.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <stdexcept>

// Drives the recipe dialogs through synthetic key and mouse events instead of setting widget
// values, so that key filters, focus changes and item editors take part as they do for a user. The
// steps that name a control look it up by object name, throw std::runtime_error when it is absent,
// focus it and send keys to it. EditCaption chains the mouse and typing steps, and RowsOf reads a
// list back as plain strings. The fixture part connects to the database before each case and
// stores recipes with fixed texts for the fields its parameters leave out.
void TypeText(QWidget* aWidget, const QString& aText) {
  for (QChar lChar : aText) {
    if (lChar.unicode() >= 0x20 && lChar.unicode() < 0x7f) {
      QTest::keyClick(aWidget, char(lChar.unicode()));
    } else {
      // QTest's own typing knows ASCII only; a letter such as "á" is its key with its text.
      const int lKey = lChar.toUpper().unicode() <= 0xff ? lChar.toUpper().unicode() : int(Qt::Key_unknown);
      // For "á" the key is "Á", U+00C1, since Qt's key codes equal the character codes in Latin-1;
      // the text argument carries the letter as typed.
      QTest::sendKeyEvent(QTest::Click, aWidget, Qt::Key(lKey), QString(lChar), Qt::NoModifier);
    }
  }
}

void TypeIn(QWidget* aForm, const QString& aEditName, const QString& aText) {
  auto* lEdit = aForm->findChild<QLineEdit*>(aEditName);
  if (!lEdit) throw std::runtime_error("no edit box " + aEditName.toStdString());
  lEdit->setFocus();
  // With everything selected the first key replaces the old text. An empty aText sends no key, so
  // the old text then stays, still selected.
  lEdit->selectAll();
  TypeText(lEdit, aText);
}

void ChooseItem(QWidget* aForm, const QString& aComboName, const QString& aText) {
  auto* lCombo = aForm->findChild<QComboBox*>(aComboName);
  if (!lCombo) throw std::runtime_error("no list " + aComboName.toStdString());
  const int lIndex = lCombo->findText(aText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (lIndex < 0) throw std::runtime_error("no item " + aText.toStdString());
  lCombo->setFocus();
  // Home goes to item 0 from wherever the list stands, also from no selection, so lIndex presses
  // of Down reach the item.
  QTest::keyClick(lCombo, Qt::Key_Home);
  for (int i = 0; i < lIndex; ++i) QTest::keyClick(lCombo, Qt::Key_Down);
}

void TypeLines(QWidget* aForm, const QString& aMemoName, const QStringList& aLines) {
  auto* lMemo = aForm->findChild<QPlainTextEdit*>(aMemoName);
  if (!lMemo) throw std::runtime_error("no box " + aMemoName.toStdString());
  lMemo->setFocus();
  for (int i = 0; i < aLines.size(); ++i) {
    if (i > 0) QTest::keyClick(lMemo, Qt::Key_Return);
    TypeText(lMemo, aLines.at(i));
  }
}

// visualRect answers in viewport coordinates, which is why the clicks go to the list's viewport
// and not to the list.
static QPoint CaptionCell(QTreeWidget* aList, int aRow) {
  return aList->visualRect(aList->model()->index(aRow, 0)).center();
}

void DoubleClick(QWidget* aWidget, QPoint aPos) {
  // QTest's double click on a widget is the second press alone; a user's has a click before it.
  QTest::mouseClick(aWidget, Qt::LeftButton, {}, aPos);
  QTest::mouseDClick(aWidget, Qt::LeftButton, {}, aPos);
  QTest::mouseRelease(aWidget, Qt::LeftButton, {}, aPos);
}

void ClickRow(QTreeWidget* aList, int aRow) {
  QTest::mouseClick(aList->viewport(), Qt::LeftButton, {}, CaptionCell(aList, aRow));
}

void EditCaption(QTreeWidget* aList, int aRow, const QString& aText) {
  DoubleClick(aList->viewport(), CaptionCell(aList, aRow));
  auto* lEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // Some other line edit of the form may have the focus when no cell editor opened; it must not
  // receive the text.
  if (!lEditor || !aList->isAncestorOf(lEditor)) throw std::runtime_error("no editor on the caption cell");
  lEditor->selectAll();
  TypeText(lEditor, aText);
  QTest::keyClick(lEditor, Qt::Key_Return);
  // The view commits the edit through a queued call; deliver it now (and nothing else).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QList<QStringList> RowsOf(const QTreeWidget* aList) {
  QList<QStringList> lRows;
  for (int i = 0; i < aList->topLevelItemCount(); ++i) {
    QStringList lCells;
    for (int c = 0; c < aList->columnCount(); ++c) lCells << aList->topLevelItem(i)->text(c);
    lRows << lCells;
  }
  return lRows;
}

void TRecipeDialogTest::SetUp() {
  TDatabaseFixture::SetUp();
  Connect();
}

QStringList TRecipeDialogTest::MessageTexts() const {
  QStringList lTexts;
  for (const auto& lMessage : Messages) lTexts << lMessage.Text;
  return lTexts;
}

int TRecipeDialogTest::StoreReceita(const QString& aTitulo, const QString& aCategoria, int aResponsavel,
                                    const QList<TReceitaLinha>& aLines, int aRendimento) {
  return AddReceita(
      {aTitulo, aCategoria, aResponsavel, aRendimento, QStringLiteral("Preparo"), QStringLiteral("Obs"), aLines});
}
