// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Ask.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>

// Puts questions to the user in modal dialogs and hands back plain values: a bool, an enum or a
// path, which is empty when the file question is cancelled. The message boxes find the answer by
// comparing the clicked button with those they added. The file question keeps the folder of the
// last accepted file of each kind in the user's settings, and StartFolder reads it back when a
// later question suggests no existing folder of its own. AskFileInto and NamedFile connect the
// paths to a line edit.
bool AskConfirmation(QWidget* aOwner, const QString& aText) {
  QMessageBox lBox(QMessageBox::Question, ApplicationTitle(), aText, QMessageBox::NoButton, aOwner);
  lBox.setObjectName(QStringLiteral("dlgConfirmacao"));
  lBox.setFont(FormFont());
  QPushButton* lSim = lBox.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  lSim->setObjectName(QStringLiteral("btnSim"));
  QPushButton* lNao = lBox.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
  lNao->setObjectName(QStringLiteral("btnNao"));
  lBox.setDefaultButton(lNao);
  // Escape and closing the window count as this button, so only lSim gives true.
  lBox.setEscapeButton(lNao);
  lBox.exec();
  return lBox.clickedButton() == lSim;
}

// aExcluida chooses both the text and the buttons, since a deleted row leaves nothing to replace.
// aNovo goes into the text and the button: "nova receita" gives "Salvar como nova receita".
TRespostaConflito AskConflict(QWidget* aOwner, const QString& aCoisa, const QString& aNovo, bool aExcluida) {
  const QString lTexto = aExcluida
                             ? QStringLiteral(
                                   "Outro usuário excluiu %1 desde que você abriu a edição. Deseja salvar o que você "
                                   "digitou como %2, ou voltar à edição?")
                                   .arg(aCoisa, aNovo)
                             : QStringLiteral(
                                   "Outro usuário alterou %1 desde que você abriu a edição. Deseja substituir a "
                                   "alteração dele pela sua, salvar a sua como %2, ou voltar à edição?")
                                   .arg(aCoisa, aNovo);
  QMessageBox lBox(QMessageBox::Warning, ApplicationTitle(), lTexto, QMessageBox::NoButton, aOwner);
  lBox.setObjectName(QStringLiteral("dlgConflito"));
  lBox.setFont(FormFont());
  QPushButton* lSubstituir = nullptr;
  if (!aExcluida) {
    lSubstituir = lBox.addButton(QStringLiteral("Substituir"), QMessageBox::DestructiveRole);
    lSubstituir->setObjectName(QStringLiteral("btnSubstituir"));
  }
  QPushButton* lNovo = lBox.addButton(QStringLiteral("Salvar como ") + aNovo, QMessageBox::AcceptRole);
  lNovo->setObjectName(QStringLiteral("btnSalvarComoNovo"));
  QPushButton* lVoltar = lBox.addButton(QStringLiteral("Voltar à edição"), QMessageBox::RejectRole);
  lVoltar->setObjectName(QStringLiteral("btnVoltar"));
  lBox.setDefaultButton(lVoltar);
  lBox.setEscapeButton(lVoltar);
  lBox.exec();
  // The null test matters when the row was deleted: without it, a box that ended with no clicked
  // button would compare null with null and answer Substituir. Whatever matches neither button
  // falls through to Voltar, which overwrites nothing.
  if (lSubstituir && lBox.clickedButton() == lSubstituir) return TRespostaConflito::Substituir;
  if (lBox.clickedButton() == lNovo) return TRespostaConflito::SalvarComoNovo;
  return TRespostaConflito::Voltar;
}

namespace {

// QSettings can be neither copied nor moved, so the object has to be returned as a temporary; a
// named local would not compile. The temporary made for each use lives to the end of the caller's
// statement.
QSettings Settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mexolar"), QStringLiteral("Mexolar"));
}

QString FolderKey(const QString& aKind) { return QStringLiteral("Pastas/") + aKind; }

// The type column in Portuguese: Qt's own texts for it are English ("Folder", "PDF document").
class TFileTypes : public QFileIconProvider {
public:
  // Folders are tested first, so that one named "receitas.old" is still "Pasta". Only the part
  // after the last dot counts: "livro.tar.gz" gives "Arquivo GZ", and a name without a dot gives
  // "Arquivo".
  QString type(const QFileInfo& aInfo) const override {
    if (aInfo.isDir()) return QStringLiteral("Pasta");
    if (aInfo.suffix().isEmpty()) return QStringLiteral("Arquivo");
    return QStringLiteral("Arquivo %1").arg(aInfo.suffix().toUpper());
  }
};

}  // namespace

// A remembered folder that is gone stays in the settings, so it is used again once it is back, as
// on a removable disk.
QString StartFolder(const QString& aKind) {
  const QString lFolder = Settings().value(FolderKey(aKind)).toString();
  if (!lFolder.isEmpty() && QFileInfo(lFolder).isDir()) return lFolder;
  return QDir::homePath();
}

QString AskFileName(QWidget* aOwner, const TFileQuestion& aQuestion) {
  // Qt's own dialog, not the desktop's: the same on every desktop and offscreen.
  // Made before the dialog, so that it outlives the dialog's model, which asks it from a thread.
  TFileTypes lTypes;
  QFileDialog lDialog(aOwner, aQuestion.Caption);
  lDialog.setIconProvider(&lTypes);
  lDialog.setObjectName(aQuestion.ObjectName);
  // The column widening below relies on this too, because it looks for the tree view inside Qt's
  // own dialog.
  lDialog.setOption(QFileDialog::DontUseNativeDialog);
  lDialog.setFont(FormFont());
  lDialog.setNameFilter(aQuestion.Filter);
  lDialog.setDefaultSuffix(aQuestion.DefaultSuffix);
  lDialog.setAcceptMode(aQuestion.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  lDialog.setFileMode(aQuestion.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  lDialog.setLabelText(QFileDialog::Accept, aQuestion.Save ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
  lDialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
  lDialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
  lDialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
  lDialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
  const QFileInfo lSuggested(aQuestion.Suggested);
  // "/tmp/livro.fbk" starts in /tmp if that exists, while a bare "livro.fbk" starts in the folder
  // remembered for the kind.
  const bool lWithFolder = lSuggested.isAbsolute() && lSuggested.absoluteDir().exists();
  lDialog.setDirectory(lWithFolder ? lSuggested.absolutePath() : StartFolder(aQuestion.Kind));
  // Follows setDirectory because a bare name is taken relative to the dialog's current folder. A
  // question about a file to open uses only the folder of the suggestion.
  if (aQuestion.Save && !lSuggested.fileName().isEmpty()) lDialog.selectFile(lSuggested.fileName());
  // Each column as wide as its title at least ("Data de modificação" would be cut).
  if (auto* lDetails = lDialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* lHeader = lDetails->header();
    for (int i = 0; i < lHeader->count(); ++i)
      lHeader->resizeSection(i, qMax(lHeader->sectionSize(i), lHeader->sectionSizeHint(i)));
  }
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return QString();
  const QString lFile = lDialog.selectedFiles().first();
  // Reached only after an accepted answer, so cancelling keeps the old folder. A question without
  // a kind remembers nothing.
  if (!aQuestion.Kind.isEmpty()) Settings().setValue(FolderKey(aQuestion.Kind), QFileInfo(lFile).absolutePath());
  return lFile;
}

void AskFileInto(QWidget* aOwner, QLineEdit* aEdit, const TFileQuestion& aQuestion) {
  const QString lArquivo = AskFileName(aOwner, aQuestion);
  if (!lArquivo.isEmpty()) aEdit->setText(lArquivo);
}

// Only an empty name is refused; whether the file exists is not checked. The caller must stop on
// an empty result, as the message has already been shown by then.
QString NamedFile(const QLineEdit* aEdit, const QString& aRefusal) {
  const QString lArquivo = aEdit->text().trimmed();
  if (lArquivo.isEmpty()) ShowInformation(aRefusal);
  return lArquivo;
}
