// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/uDBConfiguration.h"

#include "data/SchemaParts.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Notation.h"
#include "data/CargaReceitas.h"
#include "catalogue/uReceita.h"
#include "data/Senha.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDate>
#include <QFileInfo>
#include <QSettings>

namespace {

// The single instance behind GetInstance(), made on first use and dropped by DestroyInstance().
TDBConfig* gInstance = nullptr;
// Empty means that no name was set, and ProgramFileName() then falls back to the path of the
// running application.
QString gProgramFileName;

}  // namespace

// oDataSet is the one work data set shared by the recipe insert, the combo lists and the price
// list. Opening it for one of them discards the rows of the one before, so rows needed later must
// be copied out first.
TDBConfig::TDBConfig() : oDataSet(std::make_unique<TSimpleDataSet>()) {}

TDBConfig::~TDBConfig() = default;

TDBConfig* TDBConfig::GetInstance() {
  if (!gInstance) gInstance = new TDBConfig();
  return gInstance;
}

// Pointers taken from GetInstance() before this call dangle afterwards. Since gInstance goes back
// to null, a later GetInstance() builds a new object, which must be given its connection again
// through SetSQLConn().
void TDBConfig::DestroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

QString TDBConfig::ProgramFileName() {
  if (!gProgramFileName.isEmpty()) return gProgramFileName;
  return QCoreApplication::applicationFilePath();
}

void TDBConfig::SetProgramFileName(const QString& aFileName) { gProgramFileName = aFileName; }

// Derives the book's path from the program's place in a Bin folder. For /opt/livro/Bin/programa
// the folder is /opt/livro/Bin, the added slash lets "Bin/" match at its end, and the result is
// /opt/livro/Data/RECEITA.gdb. The match ignores case, so bin/ gives the same.
QString TDBConfig::DatabasePathFor(const QString& aProgramFileName) {
  QString lFolder = QFileInfo(aProgramFileName).absolutePath();
  if (!lFolder.endsWith(QLatin1Char('/'))) lFolder += QLatin1Char('/');
  return lFolder.replace(QStringLiteral("Bin/"), QStringLiteral("Data/RECEITA.gdb"), Qt::CaseInsensitive);
}

// The first non-empty source wins: the ISC_USER environment variable, then Database/UserName in
// the user's INI settings, then the built-in name. A stored value that is empty counts as not set.
QString DatabaseUserName() {
  const QString lEnv = qEnvironmentVariable("ISC_USER");
  if (!lEnv.isEmpty()) return lEnv;
  QSettings lSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mexolar"), QStringLiteral("Mexolar"));
  const QString lStored = lSettings.value(QStringLiteral("Database/UserName")).toString();
  return lStored.isEmpty() ? QStringLiteral("SYSDBA") : lStored;
}

QString DatabasePassword() { return qEnvironmentVariable("ISC_PASSWORD"); }

// Points a connection at the book beside the program and opens it. It does not make that
// connection the one used by the other methods: SetSQLConn() does that, and Connection() throws
// while none is set.
void TDBConfig::ConfigureSQLConn(TSQLConnection* aSQLConnection) {
  const QString lPath = DatabasePathFor(ProgramFileName());
  aSQLConnection->SetLoadParamsOnConnect(false);
  aSQLConnection->Close();
  aSQLConnection->Params() = TSQLConnection::BookParams(lPath, DatabaseUserName(), DatabasePassword());
  // The loader must go even when the connection object stays the same. Carga() compares only the
  // object's address, so it would not notice that the same object has been closed and opened again
  // on other parameters.
  oCarga.reset();
  aSQLConnection->Open();
  // A book made before a part of the schema gains it here; a login that may not change the schema
  // leaves the book as it is, and each user of a part asks whether it is there.
  TSchemaParts::Ensure(*aSQLConnection);
}

// Passing null is allowed as far as the pointer goes: later calls to Connection() then raise the
// error that says the book is not open. The connection is not owned here and must outlive its use.
void TDBConfig::SetSQLConn(TSQLConnection* aSQLConnection) {
  oSQLConnection = aSQLConnection;
  oCarga.reset();
  oDataSet->SetConnection(aSQLConnection);
}

TSQLConnection& TDBConfig::Connection() const {
  if (!oSQLConnection) throw EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
  return *oSQLConnection;
}

// Refuses texts that are longer than their column before any statement is built. The first field
// that does not fit throws, with the label the user knows and both lengths, so the fields after it
// are not looked at.
void TDBConfig::RequireFit(const char* aTable, std::initializer_list<TTextField> aFields) {
  for (const TTextField& f : aFields) {
    const TColumnInfo* lColumn = Connection().Column(QString::fromLatin1(aTable), QString::fromLatin1(f.Column));
    // A column that is not found, or that has no character length, sets no limit here and its text
    // passes unchecked.
    if (!lColumn || lColumn->CharacterLength <= 0) continue;
    // The database drops blanks past a column's end without a word, and checks the length only
    // after that: so blanks that end a text may run past it, and anything else past it is refused
    // here, since the database would sometimes store it cut.
    qsizetype lEnd = f.Text.size();
    while (lEnd > 0 && f.Text.at(lEnd - 1) == QLatin1Char(' ')) --lEnd;
    // Only the part before the closing blanks is measured. "Sopa" followed by three blanks has
    // size 7, lEnd stops at 4, and a column of 5 accepts it; blanks inside the text still count.
    const int lLength = CharacterCount(f.Text.left(lEnd));
    if (lLength > lColumn->CharacterLength)
      throw EDatabaseError(QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres; o texto tem %3.")
                               .arg(QString::fromUtf8(f.Label))
                               .arg(lColumn->CharacterLength)
                               .arg(lLength));
  }
}

// Compares the number as decimal text against the column's largest value, so no rounding through a
// double comes in between. Columns that are unknown or not exact are not checked.
void TDBConfig::RequireNumberFit(const char* aTable, const char* aColumn, const char* aLabel, const QString& aDecimal) {
  const TColumnInfo* lColumn = Connection().Column(QString::fromLatin1(aTable), QString::fromLatin1(aColumn));
  if (!lColumn || !lColumn->Exact || Notation::DecimalWithin(aDecimal, lColumn->Largest)) return;
  // Past its range the database would answer with a parser message, or a double would have
  // rounded the cents away before it: neither tells the user what to type.
  throw EDatabaseError(QStringLiteral("O campo \"%1\" aceita no máximo o valor %2; o valor digitado é %3.")
                           .arg(QString::fromUtf8(aLabel), lColumn->Largest, aDecimal));
}

void TDBConfig::RequireIngredienteFit(const QString& aIngrediente, const QString& aUnidade, const QString& aPreco) {
  RequireFit("Ingrediente",
             {{"Nome", "Descrição do Ingrediente", aIngrediente}, {"Unidade", "Unidade de medida", aUnidade}});
  RequireNumberFit("Ingrediente", "Preco", "Preço", aPreco);
}

void TDBConfig::RequireResponsavelFit(const QString& aNome, const QString& aTel, const QString& aEmail,
                                      const QString& aLogin) {
  RequireFit("Responsavel", {{"Nome", "Nome", aNome},
                             {"Telefone", "Telefone", aTel},
                             {"Email", "E-Mail", aEmail},
                             {"Login", "Usuário", aLogin}});
}

// The one-row rule: a count of 0 or of 2 is as much a failure as any other. The statement has
// already run when the count is tested, so a caller with several statements must leave its
// transaction uncommitted on false.
bool TDBConfig::ExecuteOne(const QString& aSQL, const QString& aMessage) {
  if (Connection().ExecuteDirect(aSQL) == 1) return true;
  ShowErrorBox(aMessage);
  return false;
}

// Makes an SQL text literal. Each quote inside is doubled, so d'água becomes 'd''água' and the
// literal ends only at the closing quote added here. Do not pass text that is already quoted.
QString TDBConfig::QuotedStr(const QString& aText) {
  QString lText = aText;
  lText.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + lText + QLatin1Char('\'');
}

namespace {

// Closes a result set, binds it to aConnection and opens it on aSQL.
void OpenOn(TSimpleDataSet* aDataSet, TSQLConnection* aConnection, const QString& aSQL) {
  // The data set may still hold an earlier query, so it is closed before its connection and
  // command are replaced.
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

// A whole number in decimal digits, or the conversion error that stops the operation before it
// writes anything.
int ReceitaInteger(const QString& aText) {
  const std::optional<int> lValue = Notation::IntegerFromText(aText);
  if (!lValue) throw EDatabaseError(Notation::InvalidIntegerText(aText));
  return *lValue;
}

// A recipe's lines as they will be written, converted before anything is written so that an
// identifier that does not convert stops the operation with the database untouched.
struct TReceitaLinha {
  // The ingredient's identifier, written to INGREDIENTES_ID.
  int Ingrediente;
  QString Quantidade;  // decimal text
};

// In the grid the caption of a row holds the quantity and its SubItem 2 the ingredient's
// identifier; a change in that column order must be followed here. The rows keep their order, and
// they are inserted in it, which is the order the load later shows.
QVector<TReceitaLinha> ReceitaLinhas(const IIngredienteRows& aListIng) {
  QVector<TReceitaLinha> lLinhas;
  for (int lRow = 0; lRow < aListIng.RowCount(); ++lRow)
    lLinhas.append(
        {ReceitaInteger(aListIng.SubItem(lRow, 2)), Notation::QuantityDecimalFromText(aListIng.Caption(lRow))});
  return lLinhas;
}

// One insert a line, each under the one-row rule; stops at the first that fails it.
bool InsertReceitaLinhas(TDBConfig& aDb, const QVector<TReceitaLinha>& aLinhas, int aReceita, const QString& aMessage) {
  for (const TReceitaLinha& l : aLinhas)
    if (!aDb.ExecuteOne(TDBConfig::SaveReceitaLinhaSQL(l.Ingrediente, aReceita, l.Quantidade), aMessage)) return false;
  // Also reached with no lines at all, so a recipe without ingredients can be saved. On a false
  // return the lines before the failing one are already inserted, and only the caller's
  // uncommitted transaction takes them back.
  return true;
}

}  // namespace

// The whole book in one joined query: one row per stored ingredient line, the recipes in ascending
// ID and each recipe's lines in the order they were stored. A recipe saved without lines gives one
// row whose line columns are null. The load reads the same book in narrower scans.
QString TDBConfig::CarregaReceitasSQL() {
  // The join to Responsavel is an inner one, so a recipe with no matching person gives no row,
  // while the two left joins keep a recipe that has no lines. Ordering by R.id first keeps the
  // rows of one recipe together.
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

// Keeps one loader between calls and builds another when there is none or when the current
// connection is a different object. The reference is good until the loader is next replaced or
// reset, so it should not be stored.
TCargaReceitas& TDBConfig::Carga() {
  if (!oCarga || &oCarga->Connection() != &Connection()) oCarga = std::make_unique<TCargaReceitas>(Connection());
  return *oCarga;
}

QString TDBConfig::SaveReceitaSQL(const QString& aTitulo, const QDate& aData, int aRendimento,
                                  const QString& aCategoria, const QString& aPreparo, const QString& aObs,
                                  int aResponsavel) {
  // "returning ID" makes the insert give back a row, so it must be opened as a query and not run
  // for its count. All values go into one arg call, which fills the placeholders in a single pass:
  // a "%2" typed in the title stays as typed and is not taken for a placeholder.
  return QStringLiteral(
             "Insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) "
             "values (%1, %2, %3, %4, %5, %6, %7) returning ID")
      .arg(QuotedStr(aTitulo), QuotedStr(Notation::DateText(aData)), QString::number(aRendimento),
           QuotedStr(aCategoria), QuotedStr(aPreparo), QuotedStr(aObs), QString::number(aResponsavel));
}

// aQuantidade goes in without quotes, so it must already be decimal text, as ReceitaLinhas() makes
// it.
QString TDBConfig::SaveReceitaLinhaSQL(int aIngrediente, int aReceita, const QString& aQuantidade) {
  return QStringLiteral("Insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (%1, %2, %3)")
      .arg(QString::number(aIngrediente), QString::number(aReceita), aQuantidade);
}

// Yield and person are passed as quoted text and converted by the database, unlike in the insert,
// where they are integers. A text that does not convert therefore fails when the statement runs,
// not before. DtCadastro is not in the list, so the registration date stays.
QString TDBConfig::UpdateReceitaSQL(int aID, const QString& aTitulo, const QString& aRendimento,
                                    const QString& aCategoria, const QString& aPreparo, const QString& aObs,
                                    const QString& aResponsavel) {
  return QStringLiteral(
             "Update Receita Set Descricao = %1, Quantidade = %2, Categoria = %3, Preparo = %4, Obs = %5, "
             "Responsavel = %6 where ID = %7")
      .arg(QuotedStr(aTitulo), QuotedStr(aRendimento), QuotedStr(aCategoria), QuotedStr(aPreparo), QuotedStr(aObs),
           QuotedStr(aResponsavel), QString::number(aID));
}

QString TDBConfig::ClearReceitaLinhasSQL(int aID) {
  return QStringLiteral("Delete from ReceitaFinal where Receita_ID = %1").arg(aID);
}

QString TDBConfig::DeleteReceitaLinhasSQL(int aID) {
  return QStringLiteral("Delete from RECEITAFINAL where RECEITA_ID = %1").arg(aID);
}

QString TDBConfig::DeleteReceitaSQL(int aID) { return QStringLiteral("Delete from Receita where ID = %1").arg(aID); }

namespace {

// A book out of reach leaves the windows what they hold; any other error, nothing half read.
void EsvaziaNoErro(TReceitaMain* aReceitaMain) {
  try {
    throw;
  } catch (const EDatabaseError& e) {
    if (!e.ConnectionLost()) aReceitaMain->Clear();
    throw;
  } catch (...) {
    aReceitaMain->Clear();
    throw;
  }
}

}  // namespace

// Returns true or throws; there is no false result. After a lost connection this method does not
// clear the catalogue, and after any other error it is empty.
bool TDBConfig::CarregaReceitas(TReceitaMain* aReceitaMain) {
  // Nothing reads the work data set after a load: it gives back the rows of the last operation.
  oDataSet->Close();
  try {
    Carga().CarregaTudo(*aReceitaMain);
  } catch (...) {
    EsvaziaNoErro(aReceitaMain);
  }
  return true;
}

// Keeps the same contract as CarregaReceitas(), but brings the catalogue up to date through the
// loader's Atualiza.
bool TDBConfig::AtualizaReceitas(TReceitaMain* aReceitaMain) {
  oDataSet->Close();
  try {
    Carga().Atualiza(*aReceitaMain);
  } catch (...) {
    EsvaziaNoErro(aReceitaMain);
  }
  return true;
}

void TDBConfig::GuardaCatalogo(TReceitaMain* aReceitaMain) {
  // Leaves quietly when there is no connection or no catalogue. The pointer is tested directly
  // because Connection() would throw here.
  if (!oSQLConnection || !aReceitaMain) return;
  oDataSet->Close();
  Carga().GuardaAoFechar(*aReceitaMain);
}

bool TDBConfig::SaveReceita(const IIngredienteRows& aListIng, const QString& aTitulo, const QString& aRendimento,
                            const QString& aResponsavel, const QString& aCategoria, const QString& aPreparo,
                            const QString& aObs) {
  // Every length check, conversion and range check comes before the transaction opens, so a
  // refused field raises with nothing written.
  RequireFit("Receita", {{"Descricao", "Título da receita", aTitulo}, {"Categoria", "Categoria", aCategoria}});
  const int lRendimento = ReceitaInteger(aRendimento);
  const int lResponsavel = ReceitaInteger(aResponsavel);
  const QVector<TReceitaLinha> lLinhas = ReceitaLinhas(aListIng);
  for (const TReceitaLinha& l : lLinhas) RequireNumberFit("ReceitaFinal", "Quantidade", "Quantidade", l.Quantidade);

  TTransactionScope lTransaction(Connection());
  // The identifier comes back from the insert itself: another client saving at the same moment
  // cannot hand us its recipe.
  OpenOn(oDataSet.get(), &Connection(),
         SaveReceitaSQL(aTitulo, Today(), lRendimento, aCategoria, aPreparo, aObs, lResponsavel));
  // Without exactly one row and a usable ID the lines would have no recipe to point to. Returning
  // here leaves the transaction uncommitted.
  if (oDataSet->RecordCount() != 1 || oDataSet->FieldByName(QStringLiteral("ID")).IsNull()) {
    ShowErrorBox(kMsgGravacaoReceita);
    return false;
  }
  const int lID = oDataSet->FieldByName(QStringLiteral("ID")).AsInteger();

  // The lines need lID, so they can only follow the recipe's own insert. The commit comes after
  // the last of them, which keeps a recipe with part of its lines out of the book.
  if (!InsertReceitaLinhas(*this, lLinhas, lID, kMsgGravacaoReceita)) return false;
  lTransaction.Commit();
  return true;
}

// Replaces the recipe's lines as a whole instead of matching old ones with new: all stored lines
// are deleted, the recipe row is updated, and the lines of the grid are inserted again as new
// rows.
bool TDBConfig::UpdateReceita(const IIngredienteRows& aListIng, const QString& aTitulo, const QString& aRendimento,
                              const QString& aResponsavel, const QString& aCategoria, const QString& aPreparo,
                              const QString& aObs, int aID) {
  RequireFit("Receita", {{"Descricao", "Título da receita", aTitulo}, {"Categoria", "Categoria", aCategoria}});
  const QVector<TReceitaLinha> lLinhas = ReceitaLinhas(aListIng);
  for (const TReceitaLinha& l : lLinhas) RequireNumberFit("ReceitaFinal", "Quantidade", "Quantidade", l.Quantidade);

  // One transaction: a rewrite that stops (say on a yield the database cannot convert) leaves the
  // recipe with the lines it had.
  TTransactionScope lTransaction(Connection());
  // Not under the one-row rule, since a recipe may have no lines or many and each count is right.
  Connection().ExecuteDirect(ClearReceitaLinhasSQL(aID));
  // The person comes last in UpdateReceitaSQL() but before the category in this method. All of
  // these are strings, so the compiler would not notice two of them swapped. If the recipe no
  // longer exists the count is 0, and the deleted lines are not committed either.
  if (!ExecuteOne(UpdateReceitaSQL(aID, aTitulo, aRendimento, aCategoria, aPreparo, aObs, aResponsavel),
                  kMsgGravacaoReceita))
    return false;
  if (!InsertReceitaLinhas(*this, lLinhas, aID, kMsgGravacaoReceita)) return false;
  lTransaction.Commit();
  return true;
}

bool TDBConfig::DeleteReceita(int aID) {
  TTransactionScope lTransaction(Connection());
  // Lines go first, so that no line refers to a recipe that is gone, and their number is not
  // checked. The recipe itself must count as exactly one row, or the removal of its lines is not
  // committed.
  Connection().ExecuteDirect(DeleteReceitaLinhasSQL(aID));
  if (!ExecuteOne(DeleteReceitaSQL(aID), kMsgExclusaoReceita)) return false;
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
QString NameSearchSQL(const QString& aColunas, const QString& aTabela, const QString& aBusca) {
  // An empty search leaves out the condition altogether, which also lists rows whose name is null;
  // a like would drop those. Searching for "sal" gives like '%sal%'.
  if (aBusca.isEmpty()) return QStringLiteral("Select %1 from %2").arg(aColunas, aTabela);
  return QStringLiteral("Select %1 from %2 where Nome like %3")
      .arg(aColunas, aTabela, TDBConfig::QuotedStr(QLatin1Char('%') + aBusca + QLatin1Char('%')));
}

}  // namespace

QString TDBConfig::SaveIngredienteSQL(const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  return SaveIngredienteSQL(aIngrediente, aUnidade, Notation::DecimalText(aPreco));
}

// The price stands in the statement without quotes, so it must be decimal text that SQL reads as a
// number. The overload that takes a double makes that text with Notation::DecimalText.
QString TDBConfig::SaveIngredienteSQL(const QString& aIngrediente, const QString& aUnidade, const QString& aPreco) {
  return QStringLiteral("Insert into Ingrediente (Nome, Unidade, Preco) values (%1, %2, %3)")
      .arg(QuotedStr(aIngrediente), QuotedStr(aUnidade), aPreco);
}

QString TDBConfig::AlterIngredienteSQL(int aId, const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  return AlterIngredienteSQL(aId, aIngrediente, aUnidade, Notation::DecimalText(aPreco));
}

QString TDBConfig::AlterIngredienteSQL(int aId, const QString& aIngrediente, const QString& aUnidade,
                                       const QString& aPreco) {
  return QStringLiteral("Update Ingrediente set Nome = %1, Unidade = %2, Preco = %3 where ID = %4")
      .arg(QuotedStr(aIngrediente), QuotedStr(aUnidade), aPreco, QString::number(aId));
}

QString TDBConfig::SearchIngredientesSQL(const QString& aBusca) {
  return NameSearchSQL(QStringLiteral("*"), QStringLiteral("Ingrediente"), aBusca);
}

bool TDBConfig::SaveIngrediente(const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  // Converted before the checks, so both overloads test the very text that is then written.
  return SaveIngrediente(aIngrediente, aUnidade, Notation::DecimalText(aPreco));
}

bool TDBConfig::SaveIngrediente(const QString& aIngrediente, const QString& aUnidade, const QString& aPreco) {
  RequireIngredienteFit(aIngrediente, aUnidade, aPreco);
  return ExecuteOne(SaveIngredienteSQL(aIngrediente, aUnidade, aPreco),
                    QStringLiteral("Não foi possível realizar a gravação do Ingrediente."));
}

bool TDBConfig::AlterIngrediente(int aId, const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  return AlterIngrediente(aId, aIngrediente, aUnidade, Notation::DecimalText(aPreco));
}

bool TDBConfig::AlterIngrediente(int aId, const QString& aIngrediente, const QString& aUnidade, const QString& aPreco) {
  // The checks throw, while an update that does not touch exactly one row shows a message and
  // returns false. Callers have to expect both.
  RequireIngredienteFit(aIngrediente, aUnidade, aPreco);
  return ExecuteOne(AlterIngredienteSQL(aId, aIngrediente, aUnidade, aPreco),
                    QStringLiteral("Não foi possível alterar Ingrediente."));
}

// Fills the caller's own data set, not the shared one, so its rows stay open while other
// operations reuse oDataSet.
bool TDBConfig::SearchIngredientes(TSimpleDataSet* aDataSet, const QString& aBusca) {
  OpenOn(aDataSet, &Connection(), SearchIngredientesSQL(aBusca));
  return true;
}

QString TDBConfig::SearchIngForComboSQL() {
  return QStringLiteral("Select ID, Nome, Unidade from Ingrediente order by Nome");
}

// Fills three parallel lists: the same index gives the name, unit and identifier of one
// ingredient, so they must not be sorted or filtered apart. Rows are appended to what the lists
// hold, so a second call on the same lists repeats the entries.
void TDBConfig::SearchIngForCombo(QStringList& aLstIngredientes, QStringList& aLstUnidades, QStringList& aLstID) {
  OpenOn(oDataSet.get(), &Connection(), SearchIngForComboSQL());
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

// IsUser is written as the text 1 or 0; MarcaResponsavelNoLivro() reads it back as a number and
// takes anything but 0 as true.
QString FlagText(bool aValue) { return aValue ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// Expects the password already hashed and writes aSenhaHash as it comes; SaveResponsavel() does
// the hashing.
QString TDBConfig::SaveResponsavelSQL(const QString& aNome, const QString& aSenhaHash, const QString& aTel,
                                      const QString& aEmail, const QString& aLogin, bool aIsUser,
                                      const QDate& aDtCadastro) {
  return QStringLiteral(
             "Insert into Responsavel (Nome, Telefone, Email, Login, Senha, DtCadastro, IsUser) values "
             "(%1, %2, %3, %4, %5, %6, %7)")
      .arg(QuotedStr(aNome), QuotedStr(aTel), QuotedStr(aEmail), QuotedStr(aLogin), QuotedStr(aSenhaHash),
           QuotedStr(Notation::DateText(aDtCadastro)), QuotedStr(FlagText(aIsUser)));
}

QString TDBConfig::AlterReponsavelSQL(int aId, const QString& aNome, const QString& aSenhaHash, const QString& aTel,
                                      const QString& aEmail, const QString& aLogin, bool aIsUser) {
  // No typed password keeps the stored one.
  const QString lSenha = aSenhaHash.isEmpty() ? QString() : QStringLiteral(", Senha = %1").arg(QuotedStr(aSenhaHash));
  // No comma stands between %4 and %5 because lSenha brings its own. With a hash the text reads
  // Login = 'chef', Senha = '...', IsUser = '1'; without one, %5 is empty and it reads Login =
  // 'chef', IsUser = '1'.
  return QStringLiteral(
             "Update Responsavel set Nome = %1, Telefone = %2, Email = %3, Login = %4%5, IsUser = %6 "
             "where ID = %7")
      .arg(QuotedStr(aNome), QuotedStr(aTel), QuotedStr(aEmail), QuotedStr(aLogin), lSenha,
           QuotedStr(FlagText(aIsUser)), QString::number(aId));
}

// What the browser's grid shows and its register needs, and no more: the password hashes stay in
// the database, where only a check of one password may read one.
QString TDBConfig::SearchRespSQL(const QString& aBusca) {
  return NameSearchSQL(QStringLiteral("ID, Nome, Telefone, Email, Login, IsUser"), QStringLiteral("Responsavel"),
                       aBusca);
}

bool TDBConfig::SaveResponsavel(const QString& aNome, const QString& aSenha, const QString& aTel, const QString& aEmail,
                                const QString& aLogin, bool aIsUser) {
  RequireResponsavelFit(aNome, aTel, aEmail, aLogin);
  // Hashed first: a hash that fails raises before anything is written.
  return ExecuteOne(SaveResponsavelSQL(aNome, HashSenha(aSenha), aTel, aEmail, aLogin, aIsUser, Today()),
                    QStringLiteral("Não foi possível realizar a gravação do Responsável."));
}

bool TDBConfig::AlterReponsavel(int aId, const QString& aNome, const QString& aSenha, const QString& aTel,
                                const QString& aEmail, const QString& aLogin, bool aIsUser) {
  RequireResponsavelFit(aNome, aTel, aEmail, aLogin);
  // Here aSenha is the typed password. It is hashed while the statement is being built, and an
  // empty result from HashSenha leaves Senha out of the update.
  return ExecuteOne(AlterReponsavelSQL(aId, aNome, HashSenha(aSenha), aTel, aEmail, aLogin, aIsUser),
                    QStringLiteral("Não foi possível alterar Responsável."));
}

bool TDBConfig::SearchResp(TSimpleDataSet* aDataSet, const QString& aBusca) {
  OpenOn(aDataSet, &Connection(), SearchRespSQL(aBusca));
  return true;
}

QString TDBConfig::SearchRespForComboSQL() { return QStringLiteral("Select ID, Nome from Responsavel order by Nome"); }

// Appends to two parallel lists, name and identifier at the same index, under the same rules as
// SearchIngForCombo().
void TDBConfig::SearchRespForCombo(QStringList& aLstResponsaveis, QStringList& oLstId) {
  OpenOn(oDataSet.get(), &Connection(), SearchRespForComboSQL());
  for (oDataSet->First(); !oDataSet->Eof(); oDataSet->Next()) {
    aLstResponsaveis.append(oDataSet->FieldByName(QStringLiteral("Nome")).AsString());
    oLstId.append(QString::number(oDataSet->FieldByName(QStringLiteral("ID")).AsInteger()));
  }
}

QString TDBConfig::GetPrecosIngredientesSQL() { return QStringLiteral("Select ID, Preco from Ingrediente"); }

// Reads the prices of all ingredients in one query and returns them by identifier, converted by
// EmCentesimos. The map is a copy, so it stays good after oDataSet is opened for something else.
TPrecos TDBConfig::GetPrecosIngredientes() {
  OpenOn(oDataSet.get(), &Connection(), GetPrecosIngredientesSQL());
  TPrecos lPrecos;
  lPrecos.reserve(oDataSet->RecordCount());
  for (oDataSet->First(); !oDataSet->Eof(); oDataSet->Next())
    lPrecos.insert(oDataSet->FieldByName(QStringLiteral("ID")).AsInteger(),
                   EmCentesimos(oDataSet->FieldByName(QStringLiteral("Preco")).AsFloat()));
  return lPrecos;
}

// ---------------------------------------------------------------------------------------------
// Several programs on one book.
// ---------------------------------------------------------------------------------------------

QString TDBConfig::DescricaoLivroSQL() {
  // rdb$database holds a single row, so this gives one row too. NETWORK_PROTOCOL is null when the
  // database is opened without a server. DescricaoLivro() reads the columns by position, so their
  // order must stay.
  return QStringLiteral(
      "Select rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') as PROTOCOLO, rdb$get_context('SYSTEM', 'DB_NAME') as "
      "ARQUIVO, current_user as LOGIN from rdb$database");
}

QString TDBConfig::DescricaoLivro() {
  TSQLConnection& lConnection = Connection();
  // The description is kept for as long as the session is the same and connected. A new session
  // may reach another book or use another login, so the database is asked again.
  if (oSessaoDescrita == lConnection.Session() && lConnection.Connected()) return oDescricao;
  QString lProtocolo, lArquivo, lLogin;
  lConnection.Stream(DescricaoLivroSQL(), [&](const TCursorRow& aRow) {
    lProtocolo = aRow.AsString(0);
    lArquivo = aRow.AsString(1);
    lLogin = aRow.AsString(2).trimmed();
  });
  oNoServidor = !lProtocolo.isEmpty();
  if (lProtocolo.isEmpty()) {
    oDescricao = QStringLiteral("Livro: %1").arg(lArquivo);
  } else {
    // The server named in the path ("host:file", "host/port:file"), else the one the client
    // configuration sends every path to, on this machine.
    const QString lBanco = lConnection.Param(QStringLiteral("Database"));
    // For "cozinha:/dados/livro.gdb" the colon is at 7 and the server is "cozinha";
    // "cozinha/3050:livro" keeps its port. In "C:/livro.gdb" the colon is at 1, a drive letter,
    // and with no colon the position is -1: both give localhost, as does a path that starts with a
    // slash.
    const qsizetype lDoisPontos = lBanco.indexOf(QLatin1Char(':'));
    const QString lServidor = lDoisPontos > 1 && !lBanco.startsWith(QLatin1Char('/')) ? lBanco.left(lDoisPontos)
                                                                                      : QStringLiteral("localhost");
    oDescricao = QStringLiteral("Servidor %1: %2, usuário %3").arg(lServidor, lArquivo, lLogin);
  }
  // Recorded last: if the query throws, the session still counts as not described and the next
  // call asks again.
  oSessaoDescrita = lConnection.Session();
  return oDescricao;
}

bool TDBConfig::LivroNoServidor() {
  // Called for its effect: it brings oNoServidor up to date for the current session, and its text
  // is not needed here.
  DescricaoLivro();
  return oNoServidor;
}

namespace {

// Turns the fields written by aWrite into a 32-byte SHA-256 mark. QDataStream puts a length before
// each string, so "ab","c" and "a","bc" give different marks. Its default format follows the Qt
// version, so compare only marks made by programs built with the same one.
QByteArray Digest(const std::function<void(QDataStream&)>& aWrite) {
  QByteArray lBytes;
  {
    QDataStream lStream(&lBytes, QIODevice::WriteOnly);
    aWrite(lStream);
  }
  return QCryptographicHash::hash(lBytes, QCryptographicHash::Sha256);
}

}  // namespace

// No recipe gives an empty mark, which cannot be confused with a real one of 32 bytes. The order
// of fields is part of the mark.
QByteArray TDBConfig::MarcaReceita(const TReceita* aReceita) {
  if (!aReceita) return {};
  return Digest([aReceita](QDataStream& s) {
    s << aReceita->ID() << aReceita->Titulo() << aReceita->DtCadastro().date() << aReceita->Rendimeneto()
      << aReceita->Categoria() << aReceita->Preparo() << aReceita->Obs() << aReceita->Responsavel();
    // Names and units of the ingredients are included, so renaming an ingredient in its register
    // also changes the mark of each recipe that uses it. The order of the lines counts as well.
    for (const auto& l : aReceita->LstIngrediente()) s << l->ID() << l->Descricao() << l->Unidade() << l->Quantidade();
  });
}

// The price enters as decimal text, the form in which it is written to the book, and not as the
// bytes of the double.
QByteArray TDBConfig::MarcaIngrediente(const QString& aIngrediente, const QString& aUnidade, double aPreco) {
  return Digest([&](QDataStream& s) { s << aIngrediente << aUnidade << Notation::DecimalText(aPreco); });
}

// Covers the same five fields that LeResponsavelSQL() reads. The password is not among them, so a
// change of password alone leaves the mark as it was.
QByteArray TDBConfig::MarcaResponsavel(const QString& aNome, const QString& aTel, const QString& aEmail,
                                       const QString& aLogin, bool aIsUser) {
  return Digest([&](QDataStream& s) { s << aNome << aTel << aEmail << aLogin << aIsUser; });
}

// "with lock" holds the row until the transaction ends, so other transactions cannot update or
// delete it between the check and the write.
QString TDBConfig::TravaReceitaSQL(int aID) {
  return QStringLiteral("Select ID from Receita where ID = %1 with lock").arg(aID);
}

QString TDBConfig::LeIngredienteSQL(int aID) {
  return QStringLiteral("Select Nome, Unidade, Preco from Ingrediente where ID = %1 with lock").arg(aID);
}

QString TDBConfig::LeResponsavelSQL(int aID) {
  return QStringLiteral("Select Nome, Telefone, Email, Login, IsUser from Responsavel where ID = %1 with lock")
      .arg(aID);
}

// Locks the recipe first and reads it afterwards, so that what is read cannot be an older state of
// that row than the one locked. Returns an empty mark when the recipe does not exist.
QByteArray TDBConfig::MarcaReceitaNoLivro(int aID) {
  TTransactionScope lTransaction(Connection());
  bool lExiste = false;
  Connection().Stream(TravaReceitaSQL(aID), [&](const TCursorRow&) { lExiste = true; });
  QByteArray lMarca;
  if (lExiste) {
    // Read through the loader, which merges lines of one ingredient name, so the mark is taken
    // from a recipe of the same shape as those in the catalogue. Marking the raw rows would make a
    // recipe with merged lines look changed.
    const std::vector<std::unique_ptr<TReceita>> lReceitas = Carga().Algumas({aID});
    if (!lReceitas.empty()) lMarca = MarcaReceita(lReceitas.front().get());
  }
  lTransaction.Commit();
  return lMarca;
}

QByteArray TDBConfig::MarcaIngredienteNoLivro(int aID) {
  QByteArray lMarca;
  TTransactionScope lTransaction(Connection());
  // The callback runs once for the row found and not at all for a missing one, which leaves lMarca
  // empty. The positions 0 to 2 follow the column order of LeIngredienteSQL().
  Connection().Stream(LeIngredienteSQL(aID), [&](const TCursorRow& aRow) {
    lMarca = MarcaIngrediente(aRow.AsString(0), aRow.AsString(1), aRow.AsFloat(2));
  });
  lTransaction.Commit();
  return lMarca;
}

QByteArray TDBConfig::MarcaResponsavelNoLivro(int aID) {
  QByteArray lMarca;
  TTransactionScope lTransaction(Connection());
  Connection().Stream(LeResponsavelSQL(aID), [&](const TCursorRow& aRow) {
    // The positions follow the columns of LeResponsavelSQL(), and the number in column 4 becomes a
    // bool because that is what the mark holds.
    lMarca = MarcaResponsavel(aRow.AsString(0), aRow.AsString(1), aRow.AsString(2), aRow.AsString(3),
                              aRow.AsInteger(4) != 0);
  });
  lTransaction.Commit();
  return lMarca;
}

namespace {

// Runs aAltera in one transaction with the check of the row: the row read under its lock must
// carry aMarca, else nothing is written.
TDBConfig::TAlteracao SeIgual(TSQLConnection& aConnection, const std::function<QByteArray()>& aMarcaNoLivro,
                              const QByteArray& aMarca, const std::function<bool()>& aAltera) {
  // This scope must span both the check and the write. The functions called below open scopes of
  // their own and have to run inside this one: if an inner commit ended the transaction, the lock
  // would be gone before the write.
  TTransactionScope lTransaction(aConnection);
  const QByteArray lNoLivro = aMarcaNoLivro();
  // Must be tested before the comparison: an empty mark also differs from aMarca, and a deleted
  // row would be reported as a changed one.
  if (lNoLivro.isEmpty()) return TDBConfig::TAlteracao::ExcluidaNoLivro;
  if (lNoLivro != aMarca) return TDBConfig::TAlteracao::MudouNoLivro;
  // On false aAltera has already told the user, so the caller need not show a second message. An
  // exception from it passes through, also without a commit.
  if (!aAltera()) return TDBConfig::TAlteracao::NaoGravada;
  lTransaction.Commit();
  return TDBConfig::TAlteracao::Gravada;
}

}  // namespace

TDBConfig::TAlteracao TDBConfig::UpdateReceitaSeIgual(const IIngredienteRows& aListIng, const QString& aTitulo,
                                                      const QString& aRendimento, const QString& aResponsavel,
                                                      const QString& aCategoria, const QString& aPreparo,
                                                      const QString& aObs, int aID, const QByteArray& aMarca) {
  // aMarca is the mark of the recipe as the user was shown it. Both lambdas run before SeIgual
  // returns, so capturing the arguments by reference is enough. UpdateReceita makes its field
  // checks inside the transaction, after the mark has matched, so a changed recipe is reported
  // before a text that is too long.
  return SeIgual(
      Connection(), [&] { return MarcaReceitaNoLivro(aID); }, aMarca,
      [&] { return UpdateReceita(aListIng, aTitulo, aRendimento, aResponsavel, aCategoria, aPreparo, aObs, aID); });
}

TDBConfig::TAlteracao TDBConfig::AlterIngredienteSeIgual(int aId, const QString& aIngrediente, const QString& aUnidade,
                                                         const QString& aPreco, const QByteArray& aMarca) {
  // The price comes only as text here, while MarcaIngrediente() takes a double; aMarca has to be
  // made from the values first read, not from those now typed.
  return SeIgual(
      Connection(), [&] { return MarcaIngredienteNoLivro(aId); }, aMarca,
      [&] { return AlterIngrediente(aId, aIngrediente, aUnidade, aPreco); });
}

TDBConfig::TAlteracao TDBConfig::AlterReponsavelSeIgual(int aId, const QString& aNome, const QString& aSenha,
                                                        const QString& aTel, const QString& aEmail,
                                                        const QString& aLogin, bool aIsUser, const QByteArray& aMarca) {
  // aSenha takes no part in the comparison: it is used only by the write, once the other fields
  // prove unchanged.
  return SeIgual(
      Connection(), [&] { return MarcaResponsavelNoLivro(aId); }, aMarca,
      [&] { return AlterReponsavel(aId, aNome, aSenha, aTel, aEmail, aLogin, aIsUser); });
}
