// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class TReceita;
class TReceitaMain;

// A copy of the catalogue kept beside the user's other caches between two runs of the program, so
// that a big book starts without reading every row from the engine again. It is used only while
// the book's file is exactly as the program left it (the same FileStamp), and always with the
// book's change log read after it.
class TCacheCatalogo {
public:
  // Where the copy of the book at aBanco lives; empty when the user has no cache folder.
  static QString ArquivoPara(const QString& aBanco);

  struct TEstado {
    QString Banco;        // the book's path
    QByteArray Carimbo;   // its FileStamp when the copy was made
    qint64 Marca = 0;     // the change log's mark the catalogue stands at
    QSet<qint64> Vistos;  // the log identifiers seen within the window under it
  };

  // Writes aCatalogo with aEstado to aArquivo at once (a reader never sees half a file), readable
  // by its owner only, ending in a checksum (CRC-32) of everything before it; false when it cannot. The
  // folder is made when absent; one that is a link, another user's, or open to anybody else is
  // left as it is, and nothing is written there.
  static bool Grava(const QString& aArquivo, const TEstado& aEstado, const TReceitaMain& aCatalogo);
  // Reads the copy in aArquivo when its folder is as Grava makes it, its checksum holds for every
  // byte (checked before any of them is used), and it was made of aBanco as it stands by aCarimbo;
  // otherwise false, and nothing is given.
  static bool Le(const QString& aArquivo, const QString& aBanco, const QByteArray& aCarimbo, TEstado& aEstado,
                 std::vector<std::unique_ptr<TReceita>>& aReceitas);
};
