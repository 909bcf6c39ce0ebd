#include "uDBConfiguration.h"

#include "Dialogs.h"
#include "uReceita.h"

#include <QCoreApplication>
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

bool TDBConfig::SaveIngrediente(const QString&, const QString&, double) {
  throw EDatabaseError(QStringLiteral("SaveIngrediente: not built yet"));
}

bool TDBConfig::AlterIngrediente(int, const QString&, const QString&, double) {
  throw EDatabaseError(QStringLiteral("AlterIngrediente: not built yet"));
}

bool TDBConfig::SearchIngredientes(TSimpleDataSet*, const QString&) {
  throw EDatabaseError(QStringLiteral("SearchIngredientes: not built yet"));
}

void TDBConfig::SearchIngForCombo(QStringList&, QStringList&, QStringList&) {
  throw EDatabaseError(QStringLiteral("SearchIngForCombo: not built yet"));
}

// ---------------------------------------------------------------------------------------------
// Responsible persons.
// ---------------------------------------------------------------------------------------------

bool TDBConfig::SaveResponsavel(const QString&, const QString&, const QString&, const QString&, const QString&,
                                bool) {
  throw EDatabaseError(QStringLiteral("SaveResponsavel: not built yet"));
}

bool TDBConfig::AlterReponsavel(int, const QString&, const QString&, const QString&, const QString&,
                                const QString&, bool) {
  throw EDatabaseError(QStringLiteral("AlterReponsavel: not built yet"));
}

bool TDBConfig::SearchResp(TSimpleDataSet*, const QString&) {
  throw EDatabaseError(QStringLiteral("SearchResp: not built yet"));
}

void TDBConfig::SearchRespForCombo(QStringList&, QStringList&) {
  throw EDatabaseError(QStringLiteral("SearchRespForCombo: not built yet"));
}
