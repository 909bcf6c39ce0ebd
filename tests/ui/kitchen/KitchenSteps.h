// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecipeSteps.h"

#include <QString>
#include <QStringList>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmMain;
class TModalDriver;

// The main window shown on a real book holding the worked example and its companions:
//   Dôces: Bolo de fubá (yield 12: 2 xícara Fubá, 3 un Ovo, 0,5 l Leite)
//   Salgados: Pão de queijo (yield 6: 500 g Polvilho, 2 un Ovo, 0,25 l Leite)
//   Sem glúten: Bolo de fubá again (yield 8: 1 xícara Fubá), and Água (yield 0: 1 l Leite)
// with Fubá at R$ 1,25, Ovo R$ 0,75, Leite R$ 4,99 and Polvilho R$ 0,02.
class TKitchenTest : public TRecipeDialogTest {
protected:
  void SetUp() override;
  void TearDown() override;

  QTreeWidget* Tree() const;
  QMenu* Popup() const;
  QString Sheet() const;
  // The recipe node of aTitulo under the category aCategoria.
  QTreeWidgetItem* Node(const QString& aCategoria, const QString& aTitulo) const;
  void Click(QTreeWidgetItem* aNode);
  void ChooseFromMenu(const QString& aCaption);
  void ChooseFromPopup(QTreeWidgetItem* aAt, const QString& aCaption);
  // Runs aCommand with aDriver answering the modals; the test fails on any step not taken.
  void Drive(TModalDriver& aDriver, const std::function<void()>& aCommand);

  TfrmMain* oForm = nullptr;
  int oFuba = 0, oOvo = 0, oLeite = 0, oPolvilho = 0;
  int oBolo = 0, oPao = 0, oBoloSemGluten = 0, oAgua = 0;
};

// Money as the dialogs show it under pt_BR: "R$", a no-break space, the value.
QString Reais(const char* aValor);
// The cells of every row of a grid of aForm, column by column.
QList<QStringList> GridRows(QWidget* aForm, const char* aGrid);

// Answers the file dialog with aArquivo, after noting in aProposed the name it proposed.
std::function<void(QWidget*)> SaveAs(const QString& aArquivo, QString& aProposed);

// The text of a PDF file as pdftotext reads it, its blanks and line breaks made single blanks.
QString PdfText(const QString& aArquivo);

// The keyboard, as a user's keys reach the control that has the focus (a step without one fails).
QWidget* Focused();
QString FocusName();
void Press(Qt::Key aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier);
// Types aDigits key by key (ASCII).
void PressKeys(const QString& aDigits);
