// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFile.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class TDBConfig;

// What an import did, for the summary the cook reads at the end.
struct TResumoImportacao {
  int Receitas = 0;                   // recipes written
  int IngredientesCadastrados = 0;    // new rows of the ingredient register
  int LinhasMovidas = 0;              // lines of ingredient lists that went to the preparation
  QString Codificacao;                // how the file's text was found
  QStringList Deixadas;               // recipes left out, each with its title, line and reason
  bool Cancelada = false;             // the cook cancelled: nothing was written
  QStringList Ilegiveis;              // recipes that could not be read, each with its title, line and reason
  QMap<QString, int> MotivosMovidas;  // the lines moved to the preparation, by reason
  int ControlesDescartados = 0;       // stray control characters left out of the texts
};

// Brings the recipes of a MealMaster or JSON-LD file into the book, all in one transaction. Each
// ingredient line finds its ingredient in the register by name, letter case and accents ignored,
// with the same unit (compared alike), or registers it with price 0. A recipe with a text longer
// than its column is left out and listed, never cut.
class TImportacao {
public:
  // Called after each batch of recipes with how many of the total are done; false cancels.
  using TProgresso = std::function<bool(int aFeitas, int aTotal)>;

  explicit TImportacao(TDBConfig& aDBConfig);

  // Reads the file recipe by recipe, each written as soon as it is read, so the memory needed does
  // not grow with the file; the transaction is committed at the end. A file that cannot be read
  // raises EFormatError and nothing is written; a recipe that cannot be read is left out and listed.
  TResumoImportacao ImportaArquivo(const QString& aArquivo, int aResponsavel, const TProgresso& aProgresso = {});
  TResumoImportacao ImportaReceitas(const TRecipeFile& aReceitas, int aResponsavel, const TProgresso& aProgresso = {});

  // Why the book cannot keep the recipe whole (its title, category, or a line's name or unit is
  // longer than its column); empty when it can.
  static QString TextoLongo(const TReceita& aReceita);

  // The statement texts of the import, exactly as it runs them, every value bound: a recipe with its
  // lines at once (the lines of a recipe are up to twelve, its texts short), the recipe alone, more
  // lines of a recipe already written, a new ingredient, and the register it looks names up in.
  static QString ReceitaCurtaSQL();
  static QString ReceitaSQL();
  static QString LinhasDaReceitaSQL();
  static QString IngredienteSQL();
  static QString RegistroSQL();

private:
  // The summary's part that comes from reading the file.
  static void Lidas(const TReadStats& aLeitura, TResumoImportacao& aResumo);

  TDBConfig& oDBConfig;
};
