// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SimpleDataSet.h"
#include "catalogue/CustoReceita.h"
#include "platform/ImagemGuardada.h"
#include "platform/db/SqlConnection.h"

class TPreparedStatement;

#include <QByteArray>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <initializer_list>
#include <memory>

class TCargaReceitas;
class TReceita;
class TReceitaMain;

// The ingredient rows of the recipe editor's list, as the saving operations read them: per row a
// caption (the quantity as shown) and sub-items (unit, name, ingredient identifier), in list order.
class IIngredienteRows {
public:
  virtual ~IIngredienteRows() = default;
  virtual int RowCount() const = 0;
  virtual QString Caption(int aRow) const = 0;
  virtual QString SubItem(int aRow, int aIndex) const = 0;
};

// One photo of a recipe as the book keeps it; the recipe's first (lowest Ordem) is its cover.
struct TFotoReceita {
  int ID = 0;
  TImagemGuardada Imagem;
  int Ordem = 0;
};

// The single data-access object: every statement of the program is one of its operations.
class TDBConfig {
public:
  static TDBConfig* GetInstance();
  static void DestroyInstance();

  void ConfigureSQLConn(TSQLConnection* aSQLConnection);
  void SetSQLConn(TSQLConnection* aSQLConnection);

  bool SaveIngrediente(const QString& aIngrediente, const QString& aUnidade, double aPreco);
  // The price as the "0.00" text of a statement, exact to the last digit (see Notation).
  bool SaveIngrediente(const QString& aIngrediente, const QString& aUnidade, const QString& aPreco);
  bool SearchIngredientes(TSimpleDataSet* aDataSet, const QString& aBusca);
  bool AlterIngrediente(int aId, const QString& aIngrediente, const QString& aUnidade, double aPreco);
  bool AlterIngrediente(int aId, const QString& aIngrediente, const QString& aUnidade, const QString& aPreco);
  bool SaveResponsavel(const QString& aNome, const QString& aSenha, const QString& aTel, const QString& aEmail,
                       const QString& aLogin, bool aIsUser);
  bool SearchResp(TSimpleDataSet* aDataSet, const QString& aBusca);
  bool AlterReponsavel(int aId, const QString& aNome, const QString& aSenha, const QString& aTel, const QString& aEmail,
                       const QString& aLogin, bool aIsUser);
  void SearchIngForCombo(QStringList& aLstIngredientes, QStringList& aLstUnidades, QStringList& aLstID);
  void SearchRespForCombo(QStringList& aLstResponsaveis, QStringList& oLstId);
  // Every ingredient's identifier and current price, in one query: the cost windows read them when
  // they open. A price the register leaves empty reads as 0.
  TPrecos GetPrecosIngredientes();

  // The statement texts of the two registers, exactly as the operations above run them. The
  // person's statements take the stored password form (never the typed password); the update
  // assigns Senha only when that form is not empty. The insert takes its registration date.
  static QString SaveIngredienteSQL(const QString& aIngrediente, const QString& aUnidade, double aPreco);
  static QString AlterIngredienteSQL(int aId, const QString& aIngrediente, const QString& aUnidade, double aPreco);
  static QString SaveIngredienteSQL(const QString& aIngrediente, const QString& aUnidade, const QString& aPreco);
  static QString AlterIngredienteSQL(int aId, const QString& aIngrediente, const QString& aUnidade,
                                     const QString& aPreco);
  static QString SearchIngredientesSQL(const QString& aBusca);
  static QString SaveResponsavelSQL(const QString& aNome, const QString& aSenhaHash, const QString& aTel,
                                    const QString& aEmail, const QString& aLogin, bool aIsUser,
                                    const QDate& aDtCadastro);
  static QString AlterReponsavelSQL(int aId, const QString& aNome, const QString& aSenhaHash, const QString& aTel,
                                    const QString& aEmail, const QString& aLogin, bool aIsUser);
  static QString SearchRespSQL(const QString& aBusca);
  static QString SearchIngForComboSQL();
  static QString SearchRespForComboSQL();
  static QString GetPrecosIngredientesSQL();

  bool SaveReceita(const IIngredienteRows& aListIng, const QString& aTitulo, const QString& aRendimento,
                   const QString& aResponsavel, const QString& aCategoria, const QString& aPreparo,
                   const QString& aObs);
  bool DeleteReceita(int aID);
  bool UpdateReceita(const IIngredienteRows& aListIng, const QString& aTitulo, const QString& aRendimento,
                     const QString& aResponsavel, const QString& aCategoria, const QString& aPreparo,
                     const QString& aObs, int aID);
  bool CarregaReceitas(TReceitaMain* aReceitaMain);
  // Brings a catalogue that CarregaReceitas or this operation filled up to date by reading only the
  // recipes changed since, by anyone; it ends holding what CarregaReceitas gives. Any other
  // catalogue is loaded whole. On an error the catalogue is left empty and the error goes on.
  bool AtualizaReceitas(TReceitaMain* aReceitaMain);
  // At the program's end: brings the catalogue up to date, closes the connection and keeps a copy
  // of the catalogue, so that the next start of an unchanged book reads it instead of every row.
  // Raises nothing: the end goes on whatever happens here.
  void GuardaCatalogo(TReceitaMain* aReceitaMain);
  // The joined query of the whole book: what the catalogue holds after a load, row by row.
  static QString CarregaReceitasSQL();
  // The recipe statements, exactly as the operations above run them. The update takes the typed
  // yield and person identifier as texts, as the database converts them; its lines are cleared
  // first and written again one by one.
  static QString SaveReceitaSQL(const QString& aTitulo, const QDate& aData, int aRendimento, const QString& aCategoria,
                                const QString& aPreparo, const QString& aObs, int aResponsavel);
  static QString SaveReceitaLinhaSQL(int aIngrediente, int aReceita, const QString& aQuantidade);
  static QString UpdateReceitaSQL(int aID, const QString& aTitulo, const QString& aRendimento,
                                  const QString& aCategoria, const QString& aPreparo, const QString& aObs,
                                  const QString& aResponsavel);
  static QString ClearReceitaLinhasSQL(int aID);
  static QString DeleteReceitaLinhasSQL(int aID);
  static QString DeleteReceitaSQL(int aID);

  // A recipe's photos. A book that has no table for them (an older book opened by a login that may
  // not change its schema) reads as having none and refuses to store any.
  bool TemFotos();
  // The recipes that have at least one photo.
  QSet<int> ReceitasComFotos();
  static QString ReceitasComFotosSQL();
  // Every photo of the recipe, the cover first.
  QList<TFotoReceita> FotosReceita(int aReceita);
  // The cover alone; empty bytes when the recipe has no photo.
  TImagemGuardada CapaReceita(int aReceita);
  // Stores a photo after the recipe's others (the first one becomes its cover); gives its identifier.
  int AddFotoReceita(int aReceita, const TImagemGuardada& aFoto);
  // For a writer of many photos (an import): the refusal of a book without the photos' table, and
  // one run of AddFotoReceitaSQL prepared once.
  void RequireFotos();
  static int AddFotoReceita(TPreparedStatement& aInsert, int aReceita, const TImagemGuardada& aFoto);
  bool RemoveFotoReceita(int aFoto);
  // Gives the recipe's photos the order of aFotos (their identifiers), in one transaction: the
  // first is the cover.
  void OrdenaFotosReceita(int aReceita, const QList<int>& aFotos);
  static QString FotosReceitaSQL(int aReceita);
  static QString CapaReceitaSQL(int aReceita);
  // The image and its type travel as parameters: IMAGEM, TIPO, then the recipe twice.
  static QString AddFotoReceitaSQL();
  static QString RemoveFotoReceitaSQL(int aFoto);
  static QString OrdemFotoReceitaSQL(int aReceita, int aFoto, int aOrdem);
  static QString DeleteReceitaFotosSQL(int aID);
  // Several programs on one book. Where the book is, as the status bar says it: its file, or the server, the file there
  // and the login. Reads the connection once a session.
  QString DescricaoLivro();
  static QString DescricaoLivroSQL();
  // Whether the connection reaches the book through a server (others may share it, and the server
  // may go away).
  bool LivroNoServidor();

  // An alteration that first checks the row against what the editor opened: a digest ("mark") of
  // the row as the editor showed it, compared under the row's lock with the row as it stands, so
  // that no lock is held while the editor is open and nobody's change is replaced unasked.
  enum class TAlteracao { Gravada, NaoGravada, MudouNoLivro, ExcluidaNoLivro };
  static QByteArray MarcaReceita(const TReceita* aReceita);  // empty for none
  static QByteArray MarcaIngrediente(const QString& aIngrediente, const QString& aUnidade, double aPreco);
  static QByteArray MarcaResponsavel(const QString& aNome, const QString& aTel, const QString& aEmail,
                                     const QString& aLogin, bool aIsUser);
  // The marks of the rows as the book holds them now; empty for a row that is gone.
  QByteArray MarcaReceitaNoLivro(int aID);
  QByteArray MarcaIngredienteNoLivro(int aID);
  QByteArray MarcaResponsavelNoLivro(int aID);
  TAlteracao UpdateReceitaSeIgual(const IIngredienteRows& aListIng, const QString& aTitulo, const QString& aRendimento,
                                  const QString& aResponsavel, const QString& aCategoria, const QString& aPreparo,
                                  const QString& aObs, int aID, const QByteArray& aMarca);
  TAlteracao AlterIngredienteSeIgual(int aId, const QString& aIngrediente, const QString& aUnidade,
                                     const QString& aPreco, const QByteArray& aMarca);
  TAlteracao AlterReponsavelSeIgual(int aId, const QString& aNome, const QString& aSenha, const QString& aTel,
                                    const QString& aEmail, const QString& aLogin, bool aIsUser,
                                    const QByteArray& aMarca);
  // The row locks and readings of the checks, each inside the alteration's transaction.
  static QString TravaReceitaSQL(int aID);
  static QString LeIngredienteSQL(int aID);
  static QString LeResponsavelSQL(int aID);

  // The rule of every statement that changes data: true when exactly one row was affected;
  // otherwise the error box with aMessage, and false. Database errors go on to the caller.
  bool ExecuteOne(const QString& aSQL, const QString& aMessage);

  TSQLConnection* SQLConnection() const { return oSQLConnection; }
  TSimpleDataSet* DataSet() const { return oDataSet.get(); }

  // The database path for a program file: its folder with every "Bin/" (letter case ignored)
  // replaced by "Data/RECEITA.gdb".
  static QString DatabasePathFor(const QString& aProgramFileName);
  // The running program's file name; tests point it into a temporary Bin folder.
  static QString ProgramFileName();
  static void SetProgramFileName(const QString& aFileName);

  // The statement texts' building blocks, one of each for the whole program.
  static QString QuotedStr(const QString& aText);  // 'text' with every quote doubled

private:
  TDBConfig();
  ~TDBConfig();
  TSQLConnection& Connection() const;

  TCargaReceitas& Carga();
  // One text an operation is about to write: its column and the field's name as the form shows it.
  struct TTextField {
    const char* Column;
    const char* Label;
    const QString& Text;
  };
  // Raises, before anything is written, for the first text longer than its column of aTable.
  void RequireFit(const char* aTable, std::initializer_list<TTextField> aFields);
  // Refuses a "0.00" text outside the range of its exact number column.
  void RequireNumberFit(const char* aTable, const char* aColumn, const char* aLabel, const QString& aDecimal);
  void RequireIngredienteFit(const QString& aIngrediente, const QString& aUnidade, const QString& aPreco);
  void RequireResponsavelFit(const QString& aNome, const QString& aTel, const QString& aEmail, const QString& aLogin);

  TSQLConnection* oSQLConnection = nullptr;
  std::unique_ptr<TSimpleDataSet> oDataSet;
  std::unique_ptr<TCargaReceitas> oCarga;  // the loader of the bound connection, with its log mark
  quint64 oSessaoDescrita = 0;             // the session DescricaoLivro read
  QString oDescricao;
  bool oNoServidor = false;
};

// The database user name: ISC_USER, else the settings file's Database/UserName, else "SYSDBA".
QString DatabaseUserName();
// The database password: ISC_PASSWORD; there is no built-in value and the program never stores one.
QString DatabasePassword();
