// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Ask.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

bool AskConfirmation(QWidget* aOwner, const QString& aText) {
  QMessageBox lBox(QMessageBox::Question, ApplicationTitle(), aText, QMessageBox::NoButton, aOwner);
  lBox.setObjectName(QStringLiteral("dlgConfirmacao"));
  lBox.setFont(FormFont());
  QPushButton* lSim = lBox.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  lSim->setObjectName(QStringLiteral("btnSim"));
  QPushButton* lNao = lBox.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
  lNao->setObjectName(QStringLiteral("btnNao"));
  lBox.setDefaultButton(lNao);
  lBox.setEscapeButton(lNao);
  lBox.exec();
  return lBox.clickedButton() == lSim;
}

QString AskFileName(QWidget* aOwner, const TFileQuestion& aQuestion) {
  // Qt's own dialog, not the desktop's: the same on every desktop and offscreen.
  QFileDialog lDialog(aOwner, aQuestion.Caption);
  lDialog.setObjectName(aQuestion.ObjectName);
  lDialog.setOption(QFileDialog::DontUseNativeDialog);
  lDialog.setFont(FormFont());
  lDialog.setNameFilter(aQuestion.Filter);
  lDialog.setAcceptMode(aQuestion.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  lDialog.setFileMode(aQuestion.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  lDialog.setLabelText(QFileDialog::Accept, aQuestion.Save ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
  lDialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
  lDialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
  lDialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
  lDialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
  const QFileInfo lSuggested(aQuestion.Suggested);
  lDialog.setDirectory(lSuggested.absolutePath());
  if (aQuestion.Save) lDialog.selectFile(lSuggested.fileName());
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return QString();
  return lDialog.selectedFiles().first();
}

void AskFileInto(QWidget* aOwner, QLineEdit* aEdit, const TFileQuestion& aQuestion) {
  const QString lArquivo = AskFileName(aOwner, aQuestion);
  if (!lArquivo.isEmpty()) aEdit->setText(lArquivo);
}

QString NamedFile(const QLineEdit* aEdit, const QString& aRefusal) {
  const QString lArquivo = aEdit->text().trimmed();
  if (lArquivo.isEmpty()) ShowInformation(aRefusal);
  return lArquivo;
}
