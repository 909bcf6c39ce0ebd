// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SqlConnection.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TReceita;
class TReceitaMain;

// Reads recipes with their lines into the catalogue exactly as the joined query of the whole book
// gives them (recipes in ascending identifier, each with its person's name, lines in stored order,
// lines of one ingredient name merged into the first), but in the shape that is cheap for the
// engine: narrow scans of each table, merged by identifier in one pass, with every name and unit
// read once and shared by the recipes and lines that show it.
class TCargaReceitas {
public:
  explicit TCargaReceitas(TSQLConnection& aConnection) : oConnection(aConnection) {}
  TSQLConnection& Connection() const { return oConnection; }

  // Every recipe of the book, or only those with the identifiers aIDs (at most kMaxIDs of them), in
  // ascending identifier. Runs inside the caller's transaction when there is one.
  std::vector<std::unique_ptr<TReceita>> Todas();
  std::vector<std::unique_ptr<TReceita>> Algumas(const QList<int>& aIDs);
  static constexpr int kMaxIDs = 1000;

  // Whether a whole load reads the lines on a second attachment, in a thread of its own, while
  // this one reads the recipes: by default, when the book is big enough and the machine has a
  // second processor.
  void SetEmParalelo(bool aEmParalelo) { oEmParalelo = aEmParalelo ? 1 : 0; }
  // For tests: runs in the second reading's thread just before it takes its view of the book.
  void SetAntesDaOutraLeitura(std::function<void()> aAntes) { oAntesDaOutraLeitura = std::move(aAntes); }

  // Once the whole book is read in one unchanging view of it, puts it in place of what aReceitaMain
  // held (an error on the way leaves that as it was), and
  // remembers where the book's change log stood in that view.
  void CarregaTudo(TReceitaMain& aReceitaMain);
  // At the program's end: brings aReceitaMain up to date, closes the connection and keeps a copy
  // of the catalogue for the next start (see TCacheCatalogo). Raises nothing.
  void GuardaAoFechar(TReceitaMain& aReceitaMain);
  // Whether the last whole load came from that copy.
  bool CarregouDoCache() const { return oDoCache; }

  // Brings aReceitaMain up to date with the book: when this object filled it last and nothing else
  // changed it since, only the recipes the change log names since then are read again (other
  // users' changes included); otherwise the whole book is loaded. Either way it ends holding what
  // a whole load gives. On an error it is left empty.
  void Atualiza(TReceitaMain& aReceitaMain);

  // The statement texts of the load, exactly as it runs them. An empty aIDs reads the whole book.
  static QString LePessoasSQL();
  static QString LeIngredientesSQL();
  static QString LeReceitasSQL(const QList<int>& aIDs);
  static QString LeLinhasSQL(const QList<int>& aIDs);
  // Each row fetched costs the engine more than reading the stored line itself, so the whole table
  // comes kLinhasPorLinha lines a row: a block reads it in stored order and hands on a row each time
  // its slots fill, the last one with fewer. Its column N says how many slots of a row hold a line.
  static QString LinhasEmBlocoSQL();
  static constexpr int kLinhasPorLinha = 16;
  // The change log's mark: its highest identifier, which the log's descending index finds.
  static QString LeMarcaSQL();
  static QString LeEmParaleloSQL();
  // The count and the sum of the log's rows in the window (aDesde, aMarca], and the rows above aDesde.
  static QString ContaJanelaSQL(qint64 aDesde, qint64 aMarca);
  static QString LeMudancasSQL(qint64 aDesde);

private:
  std::vector<std::unique_ptr<TReceita>> Le(const QList<int>& aIDs);
  // The whole book, its lines read on a second attachment at once when LeEmParalelo says so; when
  // that view of the log differs from aMarca and aVistos (this view's) they are read here.
  std::vector<std::unique_ptr<TReceita>> TodasEmParalelo(qint64 aMarca, const QSet<qint64>& aVistos);
  bool LeEmParalelo();
  bool TemRegistro();
  // The first whole load of a session tries the copy kept at the last end of the program.
  bool CarregaDoCache(TReceitaMain& aReceitaMain);
  // Puts aReceitas, read in one view of the book where the log stood at aMarca and aVistos, into
  // aReceitaMain in place of what it held, and remembers that this object filled it.
  void Adota(TReceitaMain& aReceitaMain, std::vector<std::unique_ptr<TReceita>> aReceitas, qint64 aMarca,
             QSet<qint64> aVistos);
  // Forgets what it knew of the book when the connection was opened again since.
  void VerificaSessao();
  // The recipes the log names that this object has not seen, from the rows above the window under
  // its mark: a writer that had not committed when the mark was read may have taken an identifier
  // below it. aMarca and aVistos come back as they stand after the reading.
  QSet<int> LeMudancas(qint64& aMarca, QSet<qint64>& aVistos);
  // Where the log stands in the current view: its highest identifier, and those in the window
  // under it.
  void LeMarca(qint64& aMarca, QSet<qint64>& aVistos);

  // Below this many recipes a load reads in one attachment: a second one costs more than it saves.
  static constexpr int kReceitasEmParalelo = 2000;

  // How far under the mark the log is read again for rows committed late.
  static constexpr qint64 kJanela = 5000;

  TSQLConnection& oConnection;
  quint64 oSessao = 0;                      // the connection's session that the state below is about
  int oTemRegistro = -1;                    // unknown until first asked
  const TReceitaMain* oCatalogo = nullptr;  // the catalogue this object filled last
  quint64 oVersao = 0;                      // its list's version then
  qint64 oMarca = 0;                        // the highest log identifier seen
  QSet<qint64> oVistos;                     // log identifiers seen within the window under the mark
  bool oCacheTentado = false;               // this session's first whole load is done
  bool oDoCache = false;
  int oEmParalelo = -1;  // -1: chosen by the book and the machine
  std::function<void()> oAntesDaOutraLeitura;
};
