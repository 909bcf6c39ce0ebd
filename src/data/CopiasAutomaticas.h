// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

// The automatic copies of the book: at the program's end, at most once a day, a backup of the book
// goes into a folder of the user's, $XDG_DATA_HOME/mexolar/copias/<book>/, where the last 7 daily
// and 4 weekly copies stay. Only a book opened on its file has them: a server's books are its
// owner's to keep.
class TCopiasAutomaticas {
public:
  // One copy in the folder.
  struct TCopia {
    QString Arquivo;
    QDate Dia;
    int Receitas = 0;
  };

  // The folder of aBook's copies; empty when the user has no data folder.
  static QString Pasta(const QString& aBook);
  // "RECEITA-2027-01-02 (1234 receitas).fbk": the day and the recipes are read back from the name.
  static QString NomeDaCopia(const QString& aBook, const QDate& aDia, int aReceitas);
  // aBook's copies, the newest first.
  static QList<TCopia> Lista(const QString& aBook);
  // Of copies made on aDias (any order, one a day), those that go: all but the 7 newest days and
  // the newest day of each of the 4 newest weeks (Monday to Sunday) that have copies.
  static QList<QDate> Descartadas(QList<QDate> aDias);

  // The setting "[Copias] Automaticas" (on unless turned off).
  static bool Ligadas();
  static void SetLigadas(bool aLigadas);
  // Whether aBook gets its copy of aHoje at this end.
  static bool Devida(const QString& aBook, const QDate& aHoje);

  // The copy made at the end, in two halves: Prepara, once the program has closed the book, takes
  // a snapshot of the file beside the copies (the next start may open the book at once); Conclui
  // writes the backup of the snapshot, drops the snapshot and rotates the folder, and may run on
  // any thread, after the window is gone. Prepara gives false when there is nothing to do.
  TCopiasAutomaticas(const QString& aBook, const QDate& aHoje, int aReceitas);
  bool Prepara();
  bool Conclui();
  QString Arquivo() const { return oArquivo; }

private:
  QString oBook;
  QDate oDia;
  QString oArquivo;   // the copy
  QString oInstante;  // the snapshot of the book it is made from
};

// The end's copy, begun on its own thread by Begin and waited for by Wait (which does nothing when
// none was begun): the process ends only once the copy is whole.
namespace CopiaAoFim {
void Begin(std::unique_ptr<TCopiasAutomaticas> aCopia);
void Wait();
}  // namespace CopiaAoFim
