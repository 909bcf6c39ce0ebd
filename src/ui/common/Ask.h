// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The questions a command asks before it acts, as modal dialogs of the program with Portuguese
// buttons. Tests answer them through their object names.

// "Sim" or "Não" to aText (dialog dlgConfirmacao, buttons btnSim and btnNao); true for "Sim". "Não"
// is the default, so a hurried Enter changes nothing.
bool AskConfirmation(QWidget* aOwner, const QString& aText);

// What to do with an alteration of a row that another program changed or deleted since the editor
// opened it (dialog dlgConflito): replace the other's change (btnSubstituir, only for a row still
// there), save what was typed as a new row (btnSalvarComoNovo), or go back to editing (btnVoltar,
// the default and the escape). aCoisa names the row ("esta receita", "este ingrediente").
enum class TRespostaConflito { Substituir, SalvarComoNovo, Voltar };
TRespostaConflito AskConflict(QWidget* aOwner, const QString& aCoisa, const QString& aNovo, bool aExcluida);

struct TFileQuestion {
  QString ObjectName;  // the dialog's, for the tests
  QString Caption;
  QString Filter;  // as QFileDialog takes it: "Cópias de segurança (*.fbk)"
  // The kind of file ("CopiaSeguranca", "Receitas", "PDF"): the dialog starts in the folder last
  // used for that kind, remembered in the settings, or in the home folder.
  QString Kind;
  // The file's name proposed (may be empty); a whole path names the folder to start in instead.
  QString Suggested;
  bool Save = false;      // a file to write (asks before replacing one) or one to read (must exist)
  QString DefaultSuffix;  // added to a name typed without one ("pdf")
};

// The file the user names; empty when the question is cancelled. Every file the program asks for
// is asked in the same dialog: Qt's own, in Portuguese throughout, its columns wide enough for
// their titles.
QString AskFileName(QWidget* aOwner, const TFileQuestion& aQuestion);
// The folder the dialog for aKind starts in: the last one used for it while it still exists, else
// the home folder.
QString StartFolder(const QString& aKind);

// A file row of a dialog, a box with a button that asks for the file. Asks as aQuestion says and
// puts the answer into aEdit; a cancelled question leaves the box as it was.
void AskFileInto(QWidget* aOwner, QLineEdit* aEdit, const TFileQuestion& aQuestion);
// The file named in aEdit, without blanks around it; when the box names none, aRefusal as
// information and the empty text.
QString NamedFile(const QLineEdit* aEdit, const QString& aRefusal);
