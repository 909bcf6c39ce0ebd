// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/UDM.h"

#include "data/uDBConfiguration.h"

// The constructor does not set this pointer; the destructor clears it.
TDM* DM = nullptr;

// Only wires the parts together: names, commands and links are set here, and no connection is made
// until DataModuleCreate runs.
TDM::TDM(QObject* aOwner) : QObject(aOwner) {
  setObjectName(QStringLiteral("DM"));
  SQLConnection.SetConnectionName(QStringLiteral("Receita"));
  SQLConnection.SetDriverName(QStringLiteral("FIREBIRD"));
  for (TSimpleDataSet* lDataSet : {&SDSResponsavel, &SDSReceita, &SDSIngrediente})
    lDataSet->SetConnection(&SQLConnection);
  SDSResponsavel.SetCommandText(ResponsavelSQL());
  SDSReceita.SetCommandText(ReceitaSQL());
  SDSIngrediente.SetCommandText(IngredienteSQL());
  DSResponsavel.SetDataSet(&SDSResponsavel);
  DSReceita.SetDataSet(&SDSReceita);
  DSIngrediente.SetDataSet(&SDSIngrediente);
}

QString TDM::ResponsavelSQL() { return QStringLiteral("Select * from Responsavel"); }

QString TDM::ReceitaSQL() { return QStringLiteral("Select * from Receita"); }

QString TDM::IngredienteSQL() { return QStringLiteral("Select * from Ingrediente"); }

TDM::~TDM() {
  // The sets read through the connection, so they are closed before it.
  SDSResponsavel.Close();
  SDSReceita.Close();
  SDSIngrediente.Close();
  SQLConnection.Close();
  // Another module may have taken the pointer meanwhile; it is then left as it is.
  if (DM == this) DM = nullptr;
}

QString TDM::AberturaFalhouText(const EDatabaseError& aError) {
  QString lCausa;
  // There is no default branch: a new TOpenFailure value needs its own case here, or the cook
  // would read an empty cause above the engine's text.
  switch (OpenFailureOf(aError)) {
    case TOpenFailure::NoPermission:
      lCausa = QStringLiteral(
          "Você não tem permissão para ler e gravar o livro de receitas. Peça a quem instalou o Mexolar "
          "que o inclua no grupo do livro (adduser SEU_NOME GRUPO), entre de novo na sessão e abra o "
          "Mexolar outra vez.");
      break;
    case TOpenFailure::Missing:
      lCausa = QStringLiteral(
          "O livro de receitas não foi encontrado. Ele fica na pasta Data, ao lado da pasta Bin do "
          "programa; \"make build\" e \"make install\" o criam quando falta.");
      break;
    case TOpenFailure::InUse:
      lCausa = QStringLiteral(
          "O livro de receitas já está aberto por outro programa (outra janela do Mexolar ou um "
          "servidor Firebird). Feche o outro programa e abra o Mexolar de novo.");
      break;
    case TOpenFailure::Unreachable:
      lCausa = QStringLiteral(
          "O servidor do livro de receitas não responde. Confira se ele está em execução "
          "(scripts/fb-server status) e abra o Mexolar de novo.");
      break;
    case TOpenFailure::LoginRefused:
      lCausa = QStringLiteral(
          "O servidor recusou o usuário ou a senha. Confira ISC_USER e ISC_PASSWORD e abra o Mexolar "
          "de novo.");
      break;
    case TOpenFailure::Other:
      lCausa = QStringLiteral("Não foi possível abrir o livro de receitas.");
      break;
  }
  // Both texts go in through one arg call, so a "%1" or "%2" inside the cause or the engine's
  // message is not taken for a placeholder.
  return QStringLiteral("%1\n\nMensagem do Firebird: %2").arg(lCausa, aError.Message());
}

// The order matters: the connection is configured first, the data-access object is bound to it
// next, and the browse sets come last. A database error in the first step leaves the other two
// undone.
void TDM::DataModuleCreate() {
  try {
    TDBConfig::GetInstance()->ConfigureSQLConn(&SQLConnection);
  } catch (const EDatabaseError& e) {
    // Only the text changes. The codes are carried over, so a caller can still tell the causes
    // apart by them.
    throw EDatabaseError(AberturaFalhouText(e), e.ErrorCode(), e.SqlState(), e.Codes(), e.SystemError());
  }
  TDBConfig::GetInstance()->SetSQLConn(&SQLConnection);
  // Nothing reads the browse sets at start, and the recipes' set reads every text blob again:
  // each fetches its rows when something first reads it.
  SDSResponsavel.OpenOnDemand();
  // Until its first read this set holds no rows, so a start does not pay for the texts of the
  // whole book.
  SDSReceita.OpenOnDemand();
  SDSIngrediente.OpenOnDemand();
}
