// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmResponsavel;
}

// The responsible register: enters a new person, or changes one after ExecuteToAlter, with the
// optional login name and password of a person who is a user.
class TfrmResponsavel : public QDialog {
  Q_OBJECT

public:
  explicit TfrmResponsavel(QWidget* aParent = nullptr);
  ~TfrmResponsavel() override;

  // Fills the dialog with one person, switches it to alteration mode for aID and shows it modally;
  // returns when it closes. The stored password is never shown, so none is taken.
  void ExecuteToAlter(int aID, const QString& aNome, const QString& aTel, const QString& aEmail, const QString& aLogin,
                      bool aIsUser);

  // The message that refuses an incomplete telephone.
  static QString TelefoneIncompletoText();

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  void btnSalvarFecharClick();
  void btnSalvarNovoClick();
  void btnCancelarClick();
  void ckbUserClick();
  // False when the user went back to editing: what was typed stays.
  bool Salvar(bool aNovo);
  // The telephone box: its digits alone, and a stored number put in from the right.
  QString Telefone() const;
  void SetTelefone(const QString& aTel);
  // True while the box holds a change that leaves a required digit place empty.
  bool TelefoneRecusado() const;
  void RecusaTelefone();

  std::unique_ptr<Ui::TfrmResponsavel> oUi;
  bool oIsAlter = false;
  QByteArray oMarca;  // the person as the dialog opened it
  int oID = 0;
  QString oTelefoneAntes;  // what Esc puts back
  bool oAvisoPendente = false;
};

// The register while it is open.
extern TfrmResponsavel* frmResponsavel;
