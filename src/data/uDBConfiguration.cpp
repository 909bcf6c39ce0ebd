#include "uDBConfiguration.h"

#include "Dialogs.h"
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
  aSQLConnection->Open();
}

void TDBConfig::SetSQLConn(TSQLConnection* aSQLConnection) {
  oSQLConnection = aSQLConnection;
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

// ---------------------------------------------------------------------------------------------
// Recipes: loading, saving and deletion.
// ---------------------------------------------------------------------------------------------

bool TDBConfig::CarregaReceitas(TReceitaMain* aReceitaMain) {
  aReceitaMain->Clear();
  throw EDatabaseError(QStringLiteral("CarregaReceitas: not built yet"));
}

bool TDBConfig::SaveReceita(const IIngredienteRows&, const QString&, const QString&, const QString&,
                            const QString&, const QString&, const QString&) {
  throw EDatabaseError(QStringLiteral("SaveReceita: not built yet"));
}

bool TDBConfig::UpdateReceita(const IIngredienteRows&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, const QString&, int) {
  throw EDatabaseError(QStringLiteral("UpdateReceita: not built yet"));
}

bool TDBConfig::DeleteReceita(int) { throw EDatabaseError(QStringLiteral("DeleteReceita: not built yet")); }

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

// Closes a caller's result set, binds it to aConnection and opens it on aSQL.
void OpenOn(TSimpleDataSet* aDataSet, TSQLConnection* aConnection, const QString& aSQL) {
  aDataSet->Close();
  aDataSet->SetConnection(aConnection);
  aDataSet->SetCommandText(aSQL);
  aDataSet->Open();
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
  oDataSet->Close();
  oDataSet->SetCommandText(QStringLiteral("Select ID, Nome, Unidade from Ingrediente order by Nome"));
  oDataSet->Open();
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
  oDataSet->Close();
  oDataSet->SetCommandText(QStringLiteral("Select ID, Nome from Responsavel order by Nome"));
  oDataSet->Open();
  for (oDataSet->First(); !oDataSet->Eof(); oDataSet->Next()) {
    aLstResponsaveis.append(oDataSet->FieldByName(QStringLiteral("Nome")).AsString());
    oLstId.append(QString::number(oDataSet->FieldByName(QStringLiteral("ID")).AsInteger()));
  }
}
