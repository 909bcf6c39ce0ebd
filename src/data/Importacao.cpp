// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Importacao.h"

#include "platform/Clock.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlConnection.h"
#include "data/uDBConfiguration.h"

#include "exchange/TextFile.h"
#include "exchange/Units.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace {

// The widths of the columns a recipe's texts go to.
constexpr int kTitulo = 150, kCategoria = 50, kNome = 100, kUnidade = 30;

// Characters as the column counts them: a pair of surrogates is one.
qsizetype Characters(const QString& aText) {
  qsizetype lCount = aText.size();
  for (QChar lChar : aText) lCount -= lChar.isLowSurrogate() ? 1 : 0;
  return lCount;
}

QString Chave(const QString& aNome, const QString& aUnidade) {
  return FoldedText(aNome.trimmed()) + u'\n' + FoldedText(aUnidade.trimmed());
}

// A recipe whose lines and texts fit goes to the book in one run of one statement: over a server
// each run is a round trip, so a recipe costs one instead of one for it and one for each line.
constexpr int kLinhasDeUmaVez = 12;
constexpr int kTextoCurto = 4000;  // characters of a preparation or notes that travel in the message

// The parameters and inserts of up to kLinhasDeUmaVez lines of the recipe aReceita; a line whose
// ingredient is NULL is not there.
QString LinhasSQL(const QString& aReceita, QString& aParametros) {
  QString lInserts;
  for (int i = 0; i < kLinhasDeUmaVez; ++i) {
    aParametros += QStringLiteral(", i%1 integer = ?, q%1 numeric(15,2) = ?").arg(i);
    lInserts += QStringLiteral(
                    " if (i%1 is not null) then insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, "
                    "QUANTIDADE) values (:i%1, %2, :q%1);")
                    .arg(QString::number(i), aReceita);
  }
  return lInserts;
}

}  // namespace

QString TImportacao::ReceitaCurtaSQL() {
  QString lParametros = QStringLiteral(
                            "d varchar(150) = ?, dt date = ?, n integer = ?, c varchar(50) = ?, p varchar(%1) = ?, "
                            "o varchar(%1) = ?, resp integer = ?")
                            .arg(kTextoCurto);
  const QString lLinhas = LinhasSQL(QStringLiteral(":r"), lParametros);
  return QStringLiteral(
             "execute block (%1) as declare r integer; begin insert into Receita (Descricao, DtCadastro, "
             "Quantidade, Categoria, Preparo, Obs, Responsavel) values (:d, :dt, :n, :c, :p, :o, :resp) "
             "returning ID into r;%2 end")
      .arg(lParametros, lLinhas);
}

QString TImportacao::LinhasDaReceitaSQL() {
  QString lParametros = QStringLiteral("r integer = ?");
  const QString lLinhas = LinhasSQL(QStringLiteral(":r"), lParametros);
  return QStringLiteral("execute block (%1) as begin%2 end").arg(lParametros, lLinhas);
}

QString TImportacao::ReceitaSQL() {
  return QStringLiteral(
      "insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) values (?, ?, ?, "
      "?, ?, ?, ?) returning ID");
}

QString TImportacao::IngredienteSQL() {
  return QStringLiteral("Insert into Ingrediente (Nome, Unidade, Preco) values (?, ?, 0.00) returning ID");
}

QString TImportacao::RegistroSQL() { return QStringLiteral("Select ID, Nome, Unidade from Ingrediente order by ID"); }

namespace {

// Writes the recipes through statements the engine compiles once for the whole file, each run with
// the recipe's or lines' values bound: a file of thousands of recipes costs no compiling per row.
class TEscrita {
public:
  TEscrita(TDBConfig& aDBConfig, TSQLConnection& aConnection, int aResponsavel, TResumoImportacao& aResumo)
      : oDBConfig(aDBConfig),
        oConnection(aConnection),
        oReceitaCurta(aConnection, TImportacao::ReceitaCurtaSQL()),
        oReceita(aConnection, TImportacao::ReceitaSQL()),
        oLinhas(aConnection, TImportacao::LinhasDaReceitaSQL()),
        oIngrediente(aConnection, TImportacao::IngredienteSQL()),
        oResumo(aResumo) {
    const TQueryResult lRegistro = aConnection.Query(TImportacao::RegistroSQL());
    for (const auto& lRow : lRegistro.Rows) {
      const QString lChave = Chave(lRow[1].toString(), lRow[2].toString());
      if (!oRegistro.contains(lChave)) oRegistro.insert(lChave, lRow[0].toInt());
    }
    for (TPreparedStatement* lStatement : {&oReceitaCurta, &oReceita}) {
      lStatement->SetDate(1, Today());
      lStatement->SetInteger(6, aResponsavel);
    }
  }

  void Receita(const TReceita& aReceita, const std::vector<TImagemGuardada>& aFotos) {
    const int lLinhas = aReceita.LstIngrediente().Count();
    // A recipe with photos needs its identifier back, which only the plain insert gives.
    if (aFotos.empty() && lLinhas <= kLinhasDeUmaVez && Characters(aReceita.Preparo()) <= kTextoCurto &&
        Characters(aReceita.Obs()) <= kTextoCurto) {
      Campos(oReceitaCurta, aReceita);
      Linhas(oReceitaCurta, 7, aReceita, 0);
      oReceitaCurta.Execute();
      return;
    }
    // Long texts go as blobs, and the lines after the row, a run for every few.
    Campos(oReceita, aReceita);
    oReceita.Execute();
    oLinhas.SetInteger(0, oReceita.Returned(0).toInt());
    for (int lDe = 0; lDe < lLinhas; lDe += kLinhasDeUmaVez) {
      Linhas(oLinhas, 1, aReceita, lDe);
      oLinhas.Execute();
    }
    for (const TImagemGuardada& lFoto : aFotos) {
      if (!oFoto) {
        oDBConfig.RequireFotos();
        oFoto.emplace(oConnection, TDBConfig::AddFotoReceitaSQL());
      }
      TDBConfig::AddFotoReceita(*oFoto, oReceita.Returned(0).toInt(), lFoto);
      ++oResumo.Fotos;
    }
  }

private:
  // The recipe's own values; its date and responsible person are the import's.
  static void Campos(TPreparedStatement& aStatement, const TReceita& aReceita) {
    aStatement.SetString(0, aReceita.Titulo());
    aStatement.SetInteger(2, aReceita.Rendimeneto());
    aStatement.SetString(3, aReceita.Categoria());
    aStatement.SetString(4, aReceita.Preparo());
    aStatement.SetString(5, aReceita.Obs());
  }

  // The lines from aDe on, as many as a run takes, into the parameters from aPrimeiro on.
  void Linhas(TPreparedStatement& aStatement, int aPrimeiro, const TReceita& aReceita, int aDe) {
    const auto& lLinhas = aReceita.LstIngrediente();
    for (int k = 0; k < kLinhasDeUmaVez; ++k) {
      const int lParametro = aPrimeiro + 2 * k;
      if (aDe + k >= lLinhas.Count()) {
        aStatement.SetNull(lParametro);
        continue;
      }
      const TIngrediente& lLinha = *lLinhas[aDe + k];
      aStatement.SetInteger(lParametro, Ingrediente(lLinha.Descricao(), lLinha.Unidade()));
      aStatement.SetFloat(lParametro + 1, lLinha.Quantidade());
    }
  }

private:
  int Ingrediente(const QString& aNome, const QString& aUnidade) {
    // A file names the same ingredients over and over: each spelling is folded once.
    const QString lComoEsta = aNome + u'\n' + aUnidade;
    const auto lVisto = oVistos.constFind(lComoEsta);
    if (lVisto != oVistos.constEnd()) return lVisto.value();
    const int lID = Registrado(aNome, aUnidade);
    oVistos.insert(lComoEsta, lID);
    return lID;
  }

  int Registrado(const QString& aNome, const QString& aUnidade) {
    const QString lChave = Chave(aNome, aUnidade);
    const auto lFound = oRegistro.constFind(lChave);
    if (lFound != oRegistro.constEnd()) return lFound.value();
    oIngrediente.SetString(0, aNome.trimmed());
    oIngrediente.SetString(1, aUnidade.trimmed());
    oIngrediente.Execute();
    const int lID = oIngrediente.Returned(0).toInt();
    if (lID <= 0) throw EDatabaseError(QStringLiteral("O ingrediente \"%1\" não foi cadastrado.").arg(aNome));
    oRegistro.insert(lChave, lID);
    ++oResumo.IngredientesCadastrados;
    return lID;
  }

  TDBConfig& oDBConfig;
  TSQLConnection& oConnection;
  TPreparedStatement oReceitaCurta;
  TPreparedStatement oReceita;
  TPreparedStatement oLinhas;
  TPreparedStatement oIngrediente;
  std::optional<TPreparedStatement> oFoto;  // prepared at the first photo of the import
  TResumoImportacao& oResumo;
  QHash<QString, int> oRegistro;  // by name and unit folded
  QHash<QString, int> oVistos;    // by name and unit as the file spells them
};

}  // namespace

TImportacao::TImportacao(TDBConfig& aDBConfig) : oDBConfig(aDBConfig) {}

QString TImportacao::TextoLongo(const TReceita& aReceita) {
  const auto lLongo = [](const QString& aWhat, const QString& aText, int aWidth) {
    const qsizetype lSize = Characters(aText);
    return lSize > aWidth ? QStringLiteral("%1 tem %2 caracteres; cabem %3").arg(aWhat).arg(lSize).arg(aWidth)
                          : QString();
  };
  QString lMotivo = lLongo(QStringLiteral("o título"), aReceita.Titulo(), kTitulo);
  if (lMotivo.isEmpty()) lMotivo = lLongo(QStringLiteral("a categoria"), aReceita.Categoria(), kCategoria);
  for (int i = 0; lMotivo.isEmpty() && i < aReceita.LstIngrediente().Count(); ++i) {
    const TIngrediente& lLinha = *aReceita.LstIngrediente()[i];
    lMotivo =
        lLongo(QStringLiteral("o nome do ingrediente da linha %1").arg(i + 1), lLinha.Descricao().trimmed(), kNome);
    if (lMotivo.isEmpty())
      lMotivo = lLongo(QStringLiteral("a unidade da linha %1").arg(i + 1), lLinha.Unidade().trimmed(), kUnidade);
  }
  return lMotivo;
}

void TImportacao::Lidas(const TReadStats& aLeitura, TResumoImportacao& aResumo) {
  aResumo.Codificacao = aLeitura.Encoding;
  aResumo.LinhasMovidas = aLeitura.MovedLines;
  aResumo.MotivosMovidas = aLeitura.MovedWhy;
  aResumo.ControlesDescartados = aLeitura.DroppedControls;
  for (const TLeftOut& lDeixada : aLeitura.LeftOut)
    aResumo.Ilegiveis
        << QStringLiteral("\"%1\" (linha %2): %3").arg(lDeixada.Title.left(60)).arg(lDeixada.Line).arg(lDeixada.Why);
}

namespace {

// A recipe the book can keep goes to it; one with a text too long for its column is listed.
void Grava(TEscrita& aEscrita, const TRecipeRead& aLida, TResumoImportacao& aResumo) {
  const QString lMotivo = TImportacao::TextoLongo(*aLida.Receita);
  if (lMotivo.isEmpty()) {
    aEscrita.Receita(*aLida.Receita, aLida.Fotos);
    ++aResumo.Receitas;
  } else {
    aResumo.Deixadas
        << QStringLiteral("\"%1\" (linha %2): %3").arg(aLida.Receita->Titulo().left(60)).arg(aLida.Line).arg(lMotivo);
  }
}

TResumoImportacao Cancelada(const TResumoImportacao& aResumo) {
  TResumoImportacao lResumo;
  lResumo.Codificacao = aResumo.Codificacao;
  lResumo.Cancelada = true;
  return lResumo;
}

}  // namespace

TResumoImportacao TImportacao::ImportaArquivo(const QString& aArquivo, int aResponsavel, const TProgresso& aProgresso,
                                              const TImagens& aImagens) {
  const QString lNome = QFileInfo(aArquivo).fileName();
  QFile lFile(aArquivo);
  if (!lFile.open(QIODevice::ReadOnly))
    throw EFormatError(lNome, 0, QStringLiteral("o arquivo não pôde ser aberto (%1)").arg(lFile.errorString()));
  // The progress needs the total before the first recipe: a glance over the file counts them.
  const int lTotal = aProgresso ? CountRecipes(lFile) : 0;
  const int lPasso = std::max(1, lTotal / 100);
  TResumoImportacao lResumo;
  TTransactionScope lTransaction(*oDBConfig.SQLConnection());
  TEscrita lEscrita(oDBConfig, *oDBConfig.SQLConnection(), aResponsavel, lResumo);
  int lFeitas = 0;
  bool lCancelada = false;
  const QString lPasta = QFileInfo(aArquivo).absolutePath();
  const TReadStats lLeitura = ReadRecipeStream(lFile, lNome, [&](TRecipeRead&& aLida) {
    if (aImagens && !aLida.Images.isEmpty()) aImagens(aLida, lPasta, lResumo.FotosDeixadas);
    Grava(lEscrita, aLida, lResumo);
    ++lFeitas;
    if (aProgresso && (lFeitas % lPasso == 0 || lFeitas == lTotal) && !aProgresso(lFeitas, std::max(lTotal, lFeitas))) {
      lCancelada = true;
      return false;
    }
    return true;
  });
  Lidas(lLeitura, lResumo);
  if (lCancelada) return Cancelada(lResumo);  // the scope rolls everything back
  lTransaction.Commit();
  return lResumo;
}

TResumoImportacao TImportacao::ImportaReceitas(const TRecipeFile& aReceitas, int aResponsavel,
                                               const TProgresso& aProgresso) {
  TResumoImportacao lResumo;
  Lidas(aReceitas, lResumo);
  const int lTotal = int(aReceitas.Recipes.size());
  TTransactionScope lTransaction(*oDBConfig.SQLConnection());
  TEscrita lEscrita(oDBConfig, *oDBConfig.SQLConnection(), aResponsavel, lResumo);
  // The progress is told about every few recipes: often enough to move, seldom enough to cost nothing.
  const int lPasso = std::max(1, lTotal / 100);
  for (int i = 0; i < lTotal; ++i) {
    Grava(lEscrita, aReceitas.Recipes[size_t(i)], lResumo);
    if (aProgresso && ((i + 1) % lPasso == 0 || i + 1 == lTotal) && !aProgresso(i + 1, lTotal))
      return Cancelada(lResumo);  // the scope rolls everything back
  }
  lTransaction.Commit();
  return lResumo;
}
