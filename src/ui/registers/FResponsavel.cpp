// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/registers/FResponsavel.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "ui/common/Ask.h"
#include "ui/common/Handlers.h"
#include "data/uDBConfiguration.h"
#include "data/Senha.h"

#include "ui_FResponsavel.h"

#include <QFocusEvent>
#include <QKeyEvent>

TfrmResponsavel* frmResponsavel = nullptr;

namespace {

// Two area places that may stay empty, then eight that must be filled.
constexpr int kTelefonePlaces = 10;

QString DigitsOf(const QString& aText) {
  QString lDigits;
  for (const QChar c : aText)
    if (c.isDigit()) lDigits += c;
  return lDigits;
}

}  // namespace

TfrmResponsavel::TfrmResponsavel(QWidget* aParent) : QDialog(aParent), oUi(std::make_unique<Ui::TfrmResponsavel>()) {
  oUi->setupUi(this);
  ApplyDialogStyle(this);
  oUi->edtNome->setFocus();
  oUi->edtTelefone->installEventFilter(this);
  OnClick(oUi->btnSalvarNovo, this, &TfrmResponsavel::btnSalvarNovoClick);
  OnClick(oUi->btnSalvarFechar, this, &TfrmResponsavel::btnSalvarFecharClick);
  OnClick(oUi->btnCancelar, this, &TfrmResponsavel::btnCancelarClick);
  // Every change of state, the user's click or the dialog's own setChecked alike.
  OnSignal(oUi->ckbUser, &QCheckBox::toggled, this, &TfrmResponsavel::ckbUserClick);
}

TfrmResponsavel::~TfrmResponsavel() = default;

QString TfrmResponsavel::TelefoneIncompletoText() {
  return QStringLiteral(
      "Telefone incompleto: preencha os oito dígitos do número ou tecle Esc para desfazer a "
      "alteração.");
}

QString TfrmResponsavel::Telefone() const { return DigitsOf(oUi->edtTelefone->text()); }

void TfrmResponsavel::SetTelefone(const QString& aTel) {
  // The mask fills its places from the left; blanks in front push the digits to the right, so eight
  // digits leave the area places empty.
  oUi->edtTelefone->setText(DigitsOf(aTel).rightJustified(kTelefonePlaces, QLatin1Char(' ')));
}

bool TfrmResponsavel::TelefoneRecusado() const {
  return oUi->edtTelefone->isModified() && !oUi->edtTelefone->hasAcceptableInput();
}

void TfrmResponsavel::RecusaTelefone() {
  oUi->edtTelefone->setFocus();
  // The box is shown once the event that tried to leave has run its course, so that a click that
  // was refused does not leave its button half pressed behind the box.
  if (oAvisoPendente) return;
  oAvisoPendente = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        oAvisoPendente = false;
        ShowErrorBox(TelefoneIncompletoText());
      },
      Qt::QueuedConnection);
}

bool TfrmResponsavel::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched != oUi->edtTelefone) return QDialog::eventFilter(aWatched, aEvent);
  switch (aEvent->type()) {
    case QEvent::FocusIn:
      if (!oUi->edtTelefone->isModified()) oTelefoneAntes = oUi->edtTelefone->text();
      break;
    case QEvent::FocusOut: {
      // Only a move to another control of this dialog leaves the box; another window coming to
      // the front (the refusal's own box among them) does not.
      const Qt::FocusReason lReason = static_cast<QFocusEvent*>(aEvent)->reason();
      QWidget* lNext = QApplication::focusWidget();
      if (lReason == Qt::ActiveWindowFocusReason || lReason == Qt::PopupFocusReason || !lNext ||
          lNext->window() != this)
        break;
      if (TelefoneRecusado())
        RecusaTelefone();
      else
        oUi->edtTelefone->setModified(false);
      break;
    }
    case QEvent::KeyPress: {
      const int lKey = static_cast<QKeyEvent*>(aEvent)->key();
      if (lKey == Qt::Key_Return || lKey == Qt::Key_Enter) {
        if (TelefoneRecusado()) RecusaTelefone();
        return true;
      }
      if (lKey == Qt::Key_Escape && oUi->edtTelefone->isModified()) {
        oUi->edtTelefone->setText(oTelefoneAntes);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

void TfrmResponsavel::ckbUserClick() {
  if (oUi->ckbUser->isChecked()) {
    oUi->gpbInfoUser->setEnabled(true);
    oUi->edtLogin->setFocus();
  } else {
    oUi->gpbInfoUser->setEnabled(false);
  }
}

bool TfrmResponsavel::Salvar(bool aNovo) {
  const QString lSenha = oUi->edtSenha->text();
  // The box cuts a longer paste to its length without a word, so a password that fills it may have
  // lost its end: refused, and never hashed short.
  if (lSenha.size() >= oUi->edtSenha->maxLength())
    throw ESenhaError(
        QStringLiteral("A senha pode ter no máximo %1 caracteres.").arg(oUi->edtSenha->maxLength() - 1).toStdString());
  const QString lTel = Telefone();
  const QString lEmail = oUi->edtEmail->text();
  const QString lLogin = oUi->edtLogin->text();
  const bool lIsUser = oUi->ckbUser->isChecked();
  const QString lNome = oUi->edtNome->text();
  // A failed save has shown its own box; the dialog closes all the same.
  TDBConfig* lDB = TDBConfig::GetInstance();
  if (oIsAlter && oMarca.isEmpty()) {
    lDB->AlterReponsavel(oID, lNome, lSenha, lTel, lEmail, lLogin, lIsUser);
  } else if (oIsAlter) {
    // Another program's change since the dialog opened is replaced only when the user says so.
    const TDBConfig::TAlteracao lAlteracao =
        lDB->AlterReponsavelSeIgual(oID, lNome, lSenha, lTel, lEmail, lLogin, lIsUser, oMarca);
    bool lSaved = lAlteracao == TDBConfig::TAlteracao::Gravada;
    if (lAlteracao == TDBConfig::TAlteracao::MudouNoLivro || lAlteracao == TDBConfig::TAlteracao::ExcluidaNoLivro) {
      switch (AskConflict(this, QStringLiteral("este responsável"), QStringLiteral("novo responsável"),
                          lAlteracao == TDBConfig::TAlteracao::ExcluidaNoLivro)) {
        case TRespostaConflito::Substituir:
          lSaved = lDB->AlterReponsavel(oID, lNome, lSenha, lTel, lEmail, lLogin, lIsUser);
          break;
        case TRespostaConflito::SalvarComoNovo:
          lSaved = lDB->SaveResponsavel(lNome, lSenha, lTel, lEmail, lLogin, lIsUser);
          if (lSaved) oIsAlter = false;
          break;
        case TRespostaConflito::Voltar:
          return false;
      }
    }
    if (lSaved && oIsAlter) oMarca = lDB->MarcaResponsavelNoLivro(oID);
  } else {
    lDB->SaveResponsavel(lNome, lSenha, lTel, lEmail, lLogin, lIsUser);
  }
  if (!aNovo) close();
  return true;
}

void TfrmResponsavel::btnSalvarFecharClick() {
  // A click that tried to leave an incomplete telephone was refused there.
  if (TelefoneRecusado()) return;
  Salvar(false);
}

void TfrmResponsavel::btnSalvarNovoClick() {
  if (TelefoneRecusado()) return;
  if (!Salvar(true)) return;
  oUi->edtNome->clear();
  oUi->edtTelefone->setText(QString());
  oUi->edtEmail->clear();
  oUi->edtLogin->clear();
  oUi->edtSenha->clear();
  oUi->ckbUser->setChecked(false);
}

void TfrmResponsavel::btnCancelarClick() {
  if (TelefoneRecusado()) return;
  close();
}

void TfrmResponsavel::ExecuteToAlter(int aID, const QString& aNome, const QString& aTel, const QString& aEmail,
                                     const QString& aLogin, bool aIsUser) {
  oIsAlter = true;
  oID = aID;
  // The row as the book holds it as the dialog opens; none for one that is not there.
  oMarca = TDBConfig::GetInstance()->MarcaResponsavelNoLivro(aID);
  oUi->edtNome->setText(aNome);
  SetTelefone(aTel);
  oUi->edtEmail->setText(aEmail);
  oUi->edtLogin->setText(aLogin);
  oUi->edtSenha->clear();
  oUi->ckbUser->setChecked(aIsUser);
  exec();
}
