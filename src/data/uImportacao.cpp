/*
 * Writes the recipes of an exchange file into the book, whole or not at all. ImportaArquivo reads
 * the file and hands its recipes to ImportaReceitas, which sets aside those with a text too long
 * for its column and passes the rest, one by one, to a TEscrita inside a single transaction.
 * TEscrita reuses the ingredients already registered and adds the missing ones, counting them in
 * the summary that ImportaReceitas returns. Nothing stays in the book unless the final Commit is
 * reached.
 */
#include "data/uImportacao.h"

#include "platform/Clock.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlConnection.h"
#include "data/uDBConfiguration.h"

#include "exchange/TextFile.h"
#include "exchange/Units.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// The widths of the columns a recipe's texts go to.
constexpr int cTitulo = 150, cCategoria = 50, cNome = 100, cUnidade = 30;

// Characters as the column counts them: a pair of surrogates is one.
qsizetype Characters(const QString& aText) {
  // A character outside the basic plane takes two QChars, so "Bolo" followed by one emoji has size
  // 6 and counts as 5.
  qsizetype lCount = aText.size();
  for (QChar lChar : aText) lCount -= lChar.isLowSurrogate() ? 1 : 0;
  return lCount;
}

// The line break keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would give
// the same key.
QString Chave(const QString& aNome, const QString& aUnidade) {
  return FoldedText(aNome.trimmed()) + u'\n' + FoldedText(aUnidade.trimmed());
}

// Writes the recipes through statements the engine compiles once for the whole file, each run with
// the recipe's or line's values bound: a file of thousands of recipes costs no compiling per row.
class TEscrita {
public:
  // The caller's transaction must already be open and aResumo must outlive this object, which
  // keeps a reference to it.
  TEscrita(TSQLConnection& aConnection, int aResponsavel, TResumoImportacao& aResumo)
      : oReceita(aConnection, QStringLiteral("insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, "
                                             "Obs, Responsavel) values (?, ?, ?, ?, ?, ?, ?) returning ID")),
        oLinha(aConnection,
               QStringLiteral("insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (?, ?, ?)")),
        oIngrediente(aConnection,
                     QStringLiteral("Insert into Ingrediente (Nome, Unidade, Preco) values (?, ?, 0.00) returning ID")),
        oResumo(aResumo) {
    // Reading by ascending ID and keeping the first of each key makes duplicates in the register
    // resolve to the lowest identifier.
    const TQueryResult lRegistro =
        aConnection.Query(QStringLiteral("Select ID, Nome, Unidade from Ingrediente order by ID"));
    for (const auto& lRow : lRegistro.Rows) {
      const QString lChave = Chave(lRow[1].toString(), lRow[2].toString());
      if (!oRegistro.contains(lChave)) oRegistro.insert(lChave, lRow[0].toInt());
    }
    // Parameters count from 0. The date and the person are the same for the whole file, so they
    // are bound once here and Receita leaves 1 and 6 alone.
    oReceita.SetDate(1, Today());
    oReceita.SetInteger(6, aResponsavel);
  }

  // The recipe row goes first, because its lines need the identifier that the insert returns.
  void Receita(const TReceita& aReceita) {
    oReceita.SetString(0, aReceita.Titulo());
    oReceita.SetInteger(2, aReceita.Rendimeneto());
    oReceita.SetString(3, aReceita.Categoria());
    oReceita.SetString(4, aReceita.Preparo());
    oReceita.SetString(5, aReceita.Obs());
    oReceita.Execute();
    // Bound once per recipe; the loop changes only parameters 0 and 2.
    oLinha.SetInteger(1, oReceita.Returned(0).toInt());
    for (const auto& lLinha : aReceita.LstIngrediente()) {
      oLinha.SetInteger(0, Ingrediente(lLinha->Descricao(), lLinha->Unidade()));
      oLinha.SetFloat(2, lLinha->Quantidade());
      oLinha.Execute();
    }
  }

private:
  // Gives the identifier for a name and unit, registering the pair at price 0.00 when the key is
  // unknown. The same name with another unit is another ingredient.
  int Ingrediente(const QString& aNome, const QString& aUnidade) {
    const QString lChave = Chave(aNome, aUnidade);
    const auto lFound = oRegistro.constFind(lChave);
    if (lFound != oRegistro.constEnd()) return lFound.value();
    oIngrediente.SetString(0, aNome.trimmed());
    oIngrediente.SetString(1, aUnidade.trimmed());
    oIngrediente.Execute();
    const int lID = oIngrediente.Returned(0).toInt();
    // The exception leaves ImportaReceitas before its Commit, so the recipes already written are
    // undone too.
    if (lID <= 0) throw EDatabaseError(QStringLiteral("O ingrediente \"%1\" não foi cadastrado.").arg(aNome));
    // Later lines with the same pair find it here instead of inserting it again.
    oRegistro.insert(lChave, lID);
    ++oResumo.IngredientesCadastrados;
    return lID;
  }

  TPreparedStatement oReceita;
  TPreparedStatement oLinha;
  TPreparedStatement oIngrediente;
  TResumoImportacao& oResumo;
  QHash<QString, int> oRegistro;
};

}  // namespace

TImportacao::TImportacao(TDBConfig& aDBConfig) : oDBConfig(aDBConfig) {}

// Gives the first reason a recipe doesn't fit, or an empty text when it does. Names and units are
// measured trimmed, as TEscrita stores them; title and category are measured as they stand.
QString TImportacao::TextoLongo(const TReceita& aReceita) {
  const auto lLongo = [](const QString& aWhat, const QString& aText, int aWidth) {
    const qsizetype lSize = Characters(aText);
    return lSize > aWidth ? QStringLiteral("%1 tem %2 caracteres; cabem %3").arg(aWhat).arg(lSize).arg(aWidth) : QString();
  };
  QString lMotivo = lLongo(QStringLiteral("o título"), aReceita.Titulo(), cTitulo);
  if (lMotivo.isEmpty()) lMotivo = lLongo(QStringLiteral("a categoria"), aReceita.Categoria(), cCategoria);
  for (int i = 0; lMotivo.isEmpty() && i < aReceita.LstIngrediente().Count(); ++i) {
    const TIngrediente& lLinha = *aReceita.LstIngrediente()[i];
    lMotivo = lLongo(QStringLiteral("o nome do ingrediente da linha %1").arg(i + 1), lLinha.Descricao().trimmed(), cNome);
    if (lMotivo.isEmpty())
      lMotivo = lLongo(QStringLiteral("a unidade da linha %1").arg(i + 1), lLinha.Unidade().trimmed(), cUnidade);
  }
  return lMotivo;
}

TResumoImportacao TImportacao::ImportaArquivo(const QString& aArquivo, int aResponsavel, const TProgresso& aProgresso) {
  const QString lNome = QFileInfo(aArquivo).fileName();
  QFile lFile(aArquivo);
  if (!lFile.open(QIODevice::ReadOnly)) throw EFormatError(lNome, 0, QStringLiteral("o arquivo não pôde ser aberto (%1)").arg(lFile.errorString()));
  return ImportaReceitas(ReadRecipeFile(lFile.readAll(), lNome), aResponsavel, aProgresso);
}

TResumoImportacao TImportacao::ImportaReceitas(const TRecipeFile& aReceitas, int aResponsavel,
                                               const TProgresso& aProgresso) {
  TResumoImportacao lResumo;
  lResumo.Codificacao = aReceitas.Encoding;
  lResumo.LinhasMovidas = aReceitas.MovedLines;
  // These pointers lead into aReceitas, which must stay alive until the writing ends.
  std::vector<const TReceita*> lAceitas;
  for (const TRecipeRead& lLida : aReceitas.Recipes) {
    // A recipe that doesn't fit is listed with its reason and doesn't stop the others.
    const QString lMotivo = TextoLongo(*lLida.Receita);
    if (lMotivo.isEmpty()) lAceitas.push_back(lLida.Receita.get());
    else lResumo.Deixadas << QStringLiteral("\"%1\" (linha %2): %3").arg(lLida.Receita->Titulo().left(60)).arg(lLida.Line).arg(lMotivo);
  }
  const int lTotal = int(lAceitas.size());
  // Opened before TEscrita, so the register is read inside the transaction and the statements are
  // destroyed before the scope ends.
  TTransactionScope lTransaction(*oDBConfig.SQLConnection());
  TEscrita lEscrita(*oDBConfig.SQLConnection(), aResponsavel, lResumo);
  // The progress is told about every few recipes: often enough to move, seldom enough to cost nothing.
  const int lPasso = std::max(1, lTotal / 100);
  for (int i = 0; i < lTotal; ++i) {
    lEscrita.Receita(*lAceitas[size_t(i)]);
    // With 250 recipes the step is 2; with fewer than 200 it is 1. The last recipe is always
    // reported, and a false answer even then cancels everything.
    if (aProgresso && ((i + 1) % lPasso == 0 || i + 1 == lTotal) && !aProgresso(i + 1, lTotal)) {
      // The counts return to zero because nothing written is kept; the encoding remains.
      lResumo = TResumoImportacao{0, 0, 0, lResumo.Codificacao, {}, true};
      return lResumo;  // the scope rolls everything back
    }
  }
  lTransaction.Commit();
  lResumo.Receitas = lTotal;
  return lResumo;
}
