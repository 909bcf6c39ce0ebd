#include "uDBConfiguration.h"

#include "Dialogs.h"
#include "uCargaReceitas.h"
#include "uReceita.h"
#include "uSenha.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QSettings>

namespace {

TDBConfig* gInstance = nullptr;
QString gProgramFileName;

}  // namespace

TDBConfig::TDBConfig() : oDataSet(std::make_unique<TSimpleDataSet>()) {}

TDBConfig::~TDBConfig() = default;

TDBConfig* TDBConfig::GetInstance() {
  if (!gInstance) gInstance = new TDBConfig();
  return gInstance;
}

void TDBConfig::DestroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

QString TDBConfig::ProgramFileName() {
  if (!gProgramFileName.isEmpty()) return gProgramFileName;
  return QCoreApplication::applicationFilePath();
}

void TDBConfig::SetProgramFileName(const QString& aFileName) { gProgramFileName = aFileName; }

QString TDBConfig::DatabasePathFor(const QString& aProgramFileName) {
  QString lFolder = QFileInfo(aProgramFileName).absolutePath();
  if (!lFolder.endsWith(QLatin1Char('/'))) lFolder += QLatin1Char('/');
  return lFolder.replace(QStringLiteral("Bin/"), QStringLiteral("Data/RECEITA.gdb"), Qt::CaseInsensitive);
}

QString DatabaseUserName() {
  const QString lEnv = qEnvironmentVariable("ISC_USER");
  if (!lEnv.isEmpty()) return lEnv;
  QSettings lSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mexolar"),
                      QStringLiteral("Mexolar"));
  const QString lStored = lSettings.value(QStringLiteral("Database/UserName")).toString();
  return lStored.isEmpty() ? QStringLiteral("SYSDBA") : lStored;
}

QString DatabasePassword() { return qEnvironmentVariable("ISC_PASSWORD"); }

void TDBConfig::ConfigureSQLConn(TSQLConnection* aSQLConnection) {
  const QString lPath = DatabasePathFor(ProgramFileName());
  aSQLConnection->SetLoadParamsOnConnect(false);
  aSQLConnection->Close();
  QStringList& lParams = aSQLConnection->Params();
  lParams.clear();
  lParams << QStringLiteral("DriverName=Firebird") << QStringLiteral("Database=") + lPath
          << QStringLiteral("RoleName=RoleName") << QStringLiteral("User_Name=") + DatabaseUserName()
          << QStringLiteral("Password=") + DatabasePassword() << QStringLiteral("ServerCharSet=")
          << QStringLiteral("SQLDialect=3") << QStringLiteral("BlobSize=-1")
          << QStringLiteral("CommitRetain=False") << QStringLiteral("ErrorResourceFile=")
          << QStringLiteral("WaitOnLocks=True") << QStringLiteral("LocaleCode=0000")
          << QStringLiteral("Interbase TransIsolation=ReadCommited") << QStringLiteral("Trim Char=False");
  oCarga.reset();
  aSQLConnection->Open();
  TCargaReceitas::GaranteRegistroDeMudancas(*aSQLConnection);
}

void TDBConfig::SetSQLConn(TSQLConnection* aSQLConnection) {
  oSQLConnection = aSQLConnection;
  oCarga.reset();
  oDataSet->SetConnection(aSQLConnection);
}

TSQLConnection& TDBConfig::Connection() const {
  if (!oSQLConnection) throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
  return *oSQLConnection;
}

bool TDBConfig::ExecuteOne(const QString& aSQL, const QString& aMessage) {
  if (Connection().ExecuteDirect(aSQL) == 1) return true;
  ShowErrorBox(aMessage);
  return false;
}

QString TDBConfig::QuotedStr(const QString& aText) {
  QString lText = aText;
  lText.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + lText + QLatin1Char('\'');
}

QString TDBConfig::DecimalText(double aValue) {
  // Formatting in the C locale gives what "0.00" in the local notation with its comma turned into
  // a point gives, without depending on the user's digits or separators.
  return QString::number(aValue, 'f', 2);
}

QString TDBConfig::DateText(const QDate& aDate) { return aDate.toString(QStringLiteral("yyyy-MM-dd")); }

QLocale TDBConfig::QuantityLocale() {
  QLocale lLocale(QLocale::Portuguese, QLocale::Brazil);
  lLocale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return lLocale;
}

double TDBConfig::QuantityFromText(const QString& aText) {
  bool lOk = false;
  const double lValue = QuantityLocale().toDouble(aText, &lOk);
  // "inf" and "nan" read as numbers, but no line could store them.
  return (lOk && qIsFinite(lValue)) ? lValue : 0.0;
}

namespace {

// Closes a result set, binds it to aConnection and opens it on aSQL.
void OpenOn(TSimpleDataSet* aDataSet, TSQLConnection* aConnection, const QString& aSQL) {
  aDataSet->Close();
  aDataSet->SetConnection(aConnection);
  aDataSet->SetCommandText(aSQL);
  aDataSet->Open();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Recipes: loading, saving and deletion.
// ---------------------------------------------------------------------------------------------

namespace {

const QString kMsgGravacaoReceita = QStringLiteral("Não foi possível realizar a gravação da Receita.");
const QString kMsgExclusaoReceita = QStringLiteral("Não foi possível realizar a exclusão da Receita.");

// The whole book in one joined query: one row per stored ingredient line, the recipes in ascending
// ID and each recipe's lines in the order they were stored. A recipe saved without lines gives one
// row whose line columns are null. The load reads the same book in narrower scans.
QString ReceitasQuery() {
  return QStringList{
      QStringLiteral("Select R.ID, R.Descricao, R.DtCadastro, R.Quantidade, R.Categoria, R.Preparo, "),
      QStringLiteral("       R.OBS, Re.Nome as Resp, I.Nome, I.Unidade, RF.Quantidade as Qtde,        I.ID as "
                     "IngID from Receita R "),
      QStringLiteral("Join Responsavel Re on Re.id = R.responsavel "),
      QStringLiteral("Left Join ReceitaFinal RF on RF.receita_id = R.id "),
      QStringLiteral("Left Join Ingrediente I on I.id = RF.ingredientes_id "),
      QStringLiteral("Order By R.id, RF.id"),
  }
      .join(QStringLiteral("\r\n"));
}

// A whole number in decimal digits, or the conversion error that stops the operation before it
// writes anything.
int ReceitaInteger(const QString& aText) {
  const qsizetype lStart = (aText.startsWith(QLatin1Char('-')) || aText.startsWith(QLatin1Char('+'))) ? 1 : 0;
  bool lOk = aText.size() > lStart;
  for (qsizetype i = lStart; lOk && i < aText.size(); ++i)
    lOk = aText.at(i) >= QLatin1Char('0') && aText.at(i) <= QLatin1Char('9');
  const int lValue = lOk ? aText.toInt(&lOk, 10) : 0;
  if (!lOk) throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(aText));
  return lValue;
}

// A recipe's lines as they will be written, converted before anything is written so that an
// identifier that does not convert stops the operation with the database untouched.
struct TReceitaLinha {
  int Ingrediente;
  QString Quantidade;  // decimal text
};

QVector<TReceitaLinha> ReceitaLinhas(const IIngredienteRows& aListIng) {
  QVector<TReceitaLinha> lLinhas;
  for (int lRow = 0; lRow < aListIng.RowCount(); ++lRow)
    lLinhas.append({ReceitaInteger(aListIng.SubItem(lRow, 2)),
                    TDBConfig::DecimalText(TDBConfig::QuantityFromText(aListIng.Caption(lRow)))});
  return lLinhas;
}

// One insert a line, each under the one-row rule; stops at the first that fails it.
bool InsertReceitaLinhas(TDBConfig& aDb, const QVector<TReceitaLinha>& aLinhas, int aReceita,
                         const QString& aMessage) {
  for (const TReceitaLinha& l : aLinhas)
    if (!aDb.ExecuteOne(
            QStringLiteral("Insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (%1, %2, %3)")
                .arg(QString::number(l.Ingrediente), QString::number(aReceita), l.Quantidade),
            aMessage))
      return false;
  return true;
}

}  // namespace

QString TDBConfig::CarregaReceitasSQL() { return ReceitasQuery(); }

TCargaReceitas& TDBConfig::Carga() {
  if (!oCarga || &oCarga->Connection() != &Connection()) oCarga = std::make_unique<TCargaReceitas>(Connection());
  return *oCarga;
}

bool TDBConfig::CarregaReceitas(TReceitaMain* aReceitaMain) {
  aReceitaMain->Clear();
  // Nothing reads the work data set after a load: it gives back the rows of the last operation.
  oDataSet->Close();
  try {
    Carga().CarregaTudo(*aReceitaMain);
  } catch (...) {
    aReceitaMain->Clear();
    throw;
  }
  return true;
}

bool TDBConfig::AtualizaReceitas(TReceitaMain* aReceitaMain) {
  oDataSet->Close();
  try {
    Carga().Atualiza(*aReceitaMain);
  } catch (...) {
    aReceitaMain->Clear();
    throw;
  }
  return true;
}

bool TDBConfig::SaveReceita(const IIngredienteRows& aListIng, const QString& aTitulo, const QString& aRendimento,
                            const QString& aResponsavel, const QString& aCategoria, const QString& aPreparo,
                            const QString& aObs) {
  const QString lData = DateText(QDate::currentDate());
  const int lRendimento = ReceitaInteger(aRendimento);
  const int lResponsavel = ReceitaInteger(aResponsavel);
  const QVector<TReceitaLinha> lLinhas = ReceitaLinhas(aListIng);

  TTransactionScope lTransaction(Connection());
  // The identifier comes back from the insert itself: another client saving at the same moment
  // cannot hand us its recipe.
  OpenOn(
      oDataSet.get(), &Connection(),
      QStringLiteral("Insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) "
                     "values (%1, %2, %3, %4, %5, %6, %7) returning ID")
          .arg(QuotedStr(aTitulo), QuotedStr(lData), QString::number(lRendimento), QuotedStr(aCategoria),
               QuotedStr(aPreparo), QuotedStr(aObs), QString::number(lResponsavel)));
  if (oDataSet->RecordCount() != 1 || oDataSet->FieldByName(QStringLiteral("ID")).IsNull()) {
    ShowErrorBox(kMsgGravacaoReceita);
    return false;
  }
  const int lID = oDataSet->FieldByName(QStringLiteral("ID")).AsInteger();

  if (!InsertReceitaLinhas(*this, lLinhas, lID, kMsgGravacaoReceita)) return false;
  lTransaction.Commit();
  return true;
}

bool TDBConfig::UpdateReceita(const IIngredienteRows& aListIng, const QString& aTitulo, const QString& aRendimento,
                              const QString& aResponsavel, const QString& aCategoria, const QString& aPreparo,
                              const QString& aObs, int aID) {
  const QString lID = QString::number(aID);
  const QVector<TReceitaLinha> lLinhas = ReceitaLinhas(aListIng);

  // One transaction: a rewrite that stops (say on a yield the database cannot convert) leaves the
  // recipe with the lines it had.
  TTransactionScope lTransaction(Connection());
  Connection().ExecuteDirect(QStringLiteral("Delete from ReceitaFinal where Receita_ID = ") + lID);
  const QString lUpdate =
      QStringLiteral("Update Receita Set Descricao = ") + QuotedStr(aTitulo) + QStringLiteral(", Quantidade = ") +
      QuotedStr(aRendimento) + QStringLiteral(", Categoria = ") + QuotedStr(aCategoria) +
      QStringLiteral(", Preparo = ") + QuotedStr(aPreparo) + QStringLiteral(", Obs = ") + QuotedStr(aObs) +
      QStringLiteral(", Responsavel = ") + QuotedStr(aResponsavel) + QStringLiteral(" where ID = ") + lID;
  if (!ExecuteOne(lUpdate, kMsgGravacaoReceita)) return false;
  if (!InsertReceitaLinhas(*this, lLinhas, aID, kMsgGravacaoReceita)) return false;
  lTransaction.Commit();
  return true;
}

bool TDBConfig::DeleteReceita(int aID) {
  const QString lID = QString::number(aID);
  TTransactionScope lTransaction(Connection());
  Connection().ExecuteDirect(QStringLiteral("Delete from RECEITAFINAL where RECEITA_ID = ") + lID);
  if (!ExecuteOne(QStringLiteral("Delete from Receita where ID = ") + lID, kMsgExclusaoReceita)) return false;
  lTransaction.Commit();
  return true;
}

// ---------------------------------------------------------------------------------------------
// (end of recipes)
//
//
// ---------------------------------------------------------------------------------------------
// Ingredients.
// ---------------------------------------------------------------------------------------------

namespace {

// Both registers search by any part of the name; the pattern goes inside the quotes, so a typed
// % or _ keeps its meaning and a typed quote cannot end the literal.
QString NameSearchSQL(const QString& aTabela, const QString& aBusca) {
  const QString lAll = QStringLiteral("Select * from ") + aTabela;
  if (aBusca.isEmpty()) return lAll;
  return lAll + QStringLiteral(" where Nome like ") +
         TDBConfig::QuotedStr(QLatin1Char('%') + aBusca + QLatin1Char('%'));
}

}  // namespace

QString TDBConfig::SaveIngredienteSQL(const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  return QStringLiteral("Insert into Ingrediente (Nome, Unidade, Preco) values (") + QuotedStr(aIngrediente) +
         QStringLiteral(", ") + QuotedStr(aUnidade) + QStringLiteral(", ") + DecimalText(aPreco) +
         QStringLiteral(")");
}

QString TDBConfig::AlterIngredienteSQL(int aId, const QString& aIngrediente, const QString& aUnidade,
                                       double aPreco) {
  return QStringLiteral("Update Ingrediente set Nome = ") + QuotedStr(aIngrediente) + QStringLiteral(", ") +
         QStringLiteral("Unidade = ") + QuotedStr(aUnidade) + QStringLiteral(", ") + QStringLiteral("Preco = ") +
         DecimalText(aPreco) + QStringLiteral(" where ID = ") + QString::number(aId);
}

QString TDBConfig::SearchIngredientesSQL(const QString& aBusca) {
  return NameSearchSQL(QStringLiteral("Ingrediente"), aBusca);
}

bool TDBConfig::SaveIngrediente(const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  return ExecuteOne(SaveIngredienteSQL(aIngrediente, aUnidade, aPreco),
                    QStringLiteral("Não foi possível realizar a gravação do Ingrediente."));
}

bool TDBConfig::AlterIngrediente(int aId, const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  return ExecuteOne(AlterIngredienteSQL(aId, aIngrediente, aUnidade, aPreco),
                    QStringLiteral("Não foi possível alterar Ingrediente."));
}

bool TDBConfig::SearchIngredientes(TSimpleDataSet* aDataSet, const QString& aBusca) {
  OpenOn(aDataSet, &Connection(), SearchIngredientesSQL(aBusca));
  return true;
}

void TDBConfig::SearchIngForCombo(QStringList& aLstIngredientes, QStringList& aLstUnidades, QStringList& aLstID) {
  OpenOn(oDataSet.get(), &Connection(), QStringLiteral("Select ID, Nome, Unidade from Ingrediente order by Nome"));
  for (oDataSet->First(); !oDataSet->Eof(); oDataSet->Next()) {
    aLstIngredientes.append(oDataSet->FieldByName(QStringLiteral("Nome")).AsString());
    aLstUnidades.append(oDataSet->FieldByName(QStringLiteral("Unidade")).AsString());
    aLstID.append(QString::number(oDataSet->FieldByName(QStringLiteral("ID")).AsInteger()));
  }
}

// ---------------------------------------------------------------------------------------------
// Responsible persons.
// ---------------------------------------------------------------------------------------------

namespace {

QString FlagText(bool aValue) { return aValue ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

QString TDBConfig::SaveResponsavelSQL(const QString& aNome, const QString& aSenhaHash, const QString& aTel,
                                      const QString& aEmail, const QString& aLogin, bool aIsUser,
                                      const QDate& aDtCadastro) {
  const QString lSep = QStringLiteral(", ");
  return QStringLiteral("Insert into Responsavel (Nome, Telefone, Email, Login, Senha, DtCadastro, IsUser) values (") +
         QuotedStr(aNome) + lSep + QuotedStr(aTel) + lSep + QuotedStr(aEmail) + lSep + QuotedStr(aLogin) + lSep +
         QuotedStr(aSenhaHash) + lSep + QuotedStr(DateText(aDtCadastro)) + lSep + QuotedStr(FlagText(aIsUser)) +
         QStringLiteral(")");
}

QString TDBConfig::AlterReponsavelSQL(int aId, const QString& aNome, const QString& aSenhaHash, const QString& aTel,
                                      const QString& aEmail, const QString& aLogin, bool aIsUser) {
  QStringList lSet = {QStringLiteral("Nome = ") + QuotedStr(aNome), QStringLiteral("Telefone = ") + QuotedStr(aTel),
                      QStringLiteral("Email = ") + QuotedStr(aEmail), QStringLiteral("Login = ") + QuotedStr(aLogin)};
  // No typed password keeps the stored one.
  if (!aSenhaHash.isEmpty()) lSet << QStringLiteral("Senha = ") + QuotedStr(aSenhaHash);
  lSet << QStringLiteral("IsUser = ") + QuotedStr(FlagText(aIsUser));
  return QStringLiteral("Update Responsavel set ") + lSet.join(QStringLiteral(", ")) +
         QStringLiteral(" where ID = ") + QString::number(aId);
}

QString TDBConfig::SearchRespSQL(const QString& aBusca) { return NameSearchSQL(QStringLiteral("Responsavel"), aBusca); }

bool TDBConfig::SaveResponsavel(const QString& aNome, const QString& aSenha, const QString& aTel,
                                const QString& aEmail, const QString& aLogin, bool aIsUser) {
  // Hashed first: a hash that fails raises before anything is written.
  return ExecuteOne(SaveResponsavelSQL(aNome, HashSenha(aSenha), aTel, aEmail, aLogin, aIsUser, QDate::currentDate()),
                    QStringLiteral("Não foi possível realizar a gravação do Responsável."));
}

bool TDBConfig::AlterReponsavel(int aId, const QString& aNome, const QString& aSenha, const QString& aTel,
                                const QString& aEmail, const QString& aLogin, bool aIsUser) {
  return ExecuteOne(AlterReponsavelSQL(aId, aNome, HashSenha(aSenha), aTel, aEmail, aLogin, aIsUser),
                    QStringLiteral("Não foi possível alterar Responsável."));
}

bool TDBConfig::SearchResp(TSimpleDataSet* aDataSet, const QString& aBusca) {
  OpenOn(aDataSet, &Connection(), SearchRespSQL(aBusca));
  return true;
}

void TDBConfig::SearchRespForCombo(QStringList& aLstResponsaveis, QStringList& oLstId) {
  OpenOn(oDataSet.get(), &Connection(), QStringLiteral("Select ID, Nome from Responsavel order by Nome"));
  for (oDataSet->First(); !oDataSet->Eof(); oDataSet->Next()) {
    aLstResponsaveis.append(oDataSet->FieldByName(QStringLiteral("Nome")).AsString());
    oLstId.append(QString::number(oDataSet->FieldByName(QStringLiteral("ID")).AsInteger()));
  }
}
