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

namespace {

const QString kMsgGravacaoReceita = QStringLiteral("Não foi possível realizar a gravação da Receita.");
const QString kMsgExclusaoReceita = QStringLiteral("Não foi possível realizar a exclusão da Receita.");

// The whole book in one pass: one row per stored ingredient line, the recipes in ascending ID.
QString ReceitasQuery() {
  return QStringList{
      QStringLiteral("Select R.ID, R.Descricao, R.DtCadastro, R.Quantidade, R.Categoria, R.Preparo, "),
      QStringLiteral("       R.OBS, Re.Nome as Resp, I.Nome, I.Unidade, RF.Quantidade as Qtde,        I.ID as "
                     "IngID from ReceitaFinal RF "),
      QStringLiteral("Join Ingrediente I on I.id = RF.ingredientes_id "),
      QStringLiteral("Join Receita R on R.id = RF.receita_id "),
      QStringLiteral("Join Responsavel Re on Re.id = R.responsavel "),
      QStringLiteral("Order By R.id"),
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

// The quantity caption as the editor writes it; a text that is no finite number reads as 0.
double ReceitaQuantidade(const QString& aCaption) {
  bool lOk = false;
  const double lValue = TDBConfig::QuantityLocale().toDouble(aCaption, &lOk);
  return (lOk && qIsFinite(lValue)) ? lValue : 0.0;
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
                    TDBConfig::DecimalText(ReceitaQuantidade(aListIng.Caption(lRow)))});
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

bool TDBConfig::CarregaReceitas(TReceitaMain* aReceitaMain) {
  aReceitaMain->Clear();
  oDataSet->Close();
  oDataSet->SetCommandText(ReceitasQuery());
  oDataSet->Open();
  oDataSet->First();

  // Columns are found once by name; every row then reads them by position.
  auto lColumn = [this](const QString& aName) {
    const int lIndex = oDataSet->FindField(aName);
    if (lIndex < 0) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(aName));
    return lIndex;
  };
  const int cID = lColumn(QStringLiteral("ID")), cDescricao = lColumn(QStringLiteral("Descricao")),
            cDtCadastro = lColumn(QStringLiteral("DtCadastro")), cResp = lColumn(QStringLiteral("Resp")),
            cQuantidade = lColumn(QStringLiteral("Quantidade")), cCategoria = lColumn(QStringLiteral("Categoria")),
            cPreparo = lColumn(QStringLiteral("Preparo")), cObs = lColumn(QStringLiteral("Obs")),
            cNome = lColumn(QStringLiteral("Nome")), cUnidade = lColumn(QStringLiteral("Unidade")),
            cQtde = lColumn(QStringLiteral("Qtde")), cIngID = lColumn(QStringLiteral("IngID"));
  auto lField = [this](int aColumn) {
    return TField(oDataSet->FieldDef(aColumn), oDataSet->Value(oDataSet->RecNo(), aColumn));
  };

  TReceitaList& lReceitas = aReceitaMain->ListReceitas();
  while (!oDataSet->Eof()) {
    // Both lookups go through the catalogue's indexes, so each row costs the same however big the
    // book is; they give the first match, as a scan would.
    const int lID = lField(cID).AsInteger();
    int lPos = aReceitaMain->IndexOfReceita(lID);
    if (lPos < 0) {
      auto lNova = std::make_unique<TReceita>();
      lNova->SetID(lID);
      lNova->SetTitulo(lField(cDescricao).AsString());
      lNova->SetDtCadastro(lField(cDtCadastro).AsDateTime());
      lNova->SetResponsavel(lField(cResp).AsString());
      lNova->SetRendimeneto(lField(cQuantidade).AsInteger());
      lNova->SetCategoria(lField(cCategoria).AsString());
      lNova->SetPreparo(lField(cPreparo).AsString());
      lNova->SetObs(lField(cObs).AsString());
      lReceitas.Add(std::move(lNova));
      lPos = lReceitas.Count() - 1;
    }
    TReceita* lReceita = lReceitas.Items(lPos);

    const QString lNome = lField(cNome).AsString();
    const int lLinha = lReceita->IndexOfIngrediente(lNome);
    if (lLinha < 0) {
      auto lNovo = std::make_unique<TIngrediente>();
      lNovo->SetDescricao(lNome);
      lNovo->SetUnidade(lField(cUnidade).AsString());
      lNovo->SetQuantidade(lField(cQtde).AsFloat());
      lNovo->SetID(lField(cIngID).AsInteger());
      lReceita->LstIngrediente().Add(std::move(lNovo));
    } else {
      TIngrediente* lIngrediente = lReceita->LstIngrediente().Items(lLinha);
      lIngrediente->SetQuantidade(lIngrediente->Quantidade() + lField(cQtde).AsFloat());
    }
    oDataSet->Next();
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
  oDataSet->Close();
  oDataSet->SetCommandText(
      QStringLiteral("Insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) "
                     "values (%1, %2, %3, %4, %5, %6, %7) returning ID")
          .arg(QuotedStr(aTitulo), QuotedStr(lData), QString::number(lRendimento), QuotedStr(aCategoria),
               QuotedStr(aPreparo), QuotedStr(aObs), QString::number(lResponsavel)));
  oDataSet->Open();
  oDataSet->First();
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
