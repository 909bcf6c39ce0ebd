#include "data/uImportacao.h"

#include "platform/Clock.h"
#include "platform/Notation.h"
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
// A statement stays well under the engine's limit on statement text; longer texts go in pieces.
constexpr qsizetype cBloco = 30000;
constexpr qsizetype cPedaco = 8000;
// The engine compiles at most 256 statements of tables into one block.
constexpr int cComandos = 200;

// What a text takes in UTF-8, the statement's encoding.
qsizetype Utf8Size(const QString& aText) {
  qsizetype lSize = 0;
  for (QChar lChar : aText) {
    const char16_t lCode = lChar.unicode();
    lSize += lCode < 0x80 ? 1 : lCode < 0x800 ? 2 : lChar.isSurrogate() ? 2 : 3;
  }
  return lSize;
}

// Characters as the column counts them: a pair of surrogates is one.
qsizetype Characters(const QString& aText) {
  qsizetype lCount = aText.size();
  for (QChar lChar : aText) lCount -= lChar.isLowSurrogate() ? 1 : 0;
  return lCount;
}

QString Chave(const QString& aNome, const QString& aUnidade) {
  return FoldedText(aNome.trimmed()) + u'\n' + FoldedText(aUnidade.trimmed());
}

// Pieces of a text that each fit a statement, never splitting a surrogate pair.
QStringList Pedacos(const QString& aText) {
  QStringList lPedacos;
  for (qsizetype lStart = 0; lStart < aText.size();) {
    qsizetype lSize = std::min(cPedaco, aText.size() - lStart);
    if (lStart + lSize < aText.size() && aText[lStart + lSize - 1].isHighSurrogate()) --lSize;
    lPedacos << aText.mid(lStart, lSize);
    lStart += lSize;
  }
  return lPedacos;
}

class TEscrita {
public:
  TEscrita(TSQLConnection& aConnection, int aResponsavel, TResumoImportacao& aResumo)
      : oConnection(aConnection), oResponsavel(QString::number(aResponsavel)),
        oData(TDBConfig::QuotedStr(Notation::DateText(Today()))), oResumo(aResumo) {
    const TQueryResult lRegistro =
        oConnection.Query(QStringLiteral("Select ID, Nome, Unidade from Ingrediente order by ID"));
    for (const auto& lRow : lRegistro.Rows) {
      const QString lChave = Chave(lRow[1].toString(), lRow[2].toString());
      if (!oRegistro.contains(lChave)) oRegistro.insert(lChave, lRow[0].toInt());
    }
  }

  void Receita(const TReceita& aReceita) {
    QStringList lLinhas;
    for (const auto& lLinha : aReceita.LstIngrediente())
      lLinhas << QStringLiteral("insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (%1, %2, %3);")
                     .arg(QString::number(Ingrediente(lLinha->Descricao(), lLinha->Unidade())), QStringLiteral(":r"),
                          Notation::DecimalText(lLinha->Quantidade()));
    const QString lInsert = InsertReceita(aReceita, aReceita.Preparo(), aReceita.Obs());
    const QString lTudo = lInsert + QStringLiteral(" returning ID into :r; ") + lLinhas.join(u' ');
    const qsizetype lSize = Utf8Size(lTudo);
    const int lComandos = int(lLinhas.size()) + 1;
    if (lSize > cBloco || lComandos > cComandos) {
      Grande(aReceita, lLinhas);
      return;
    }
    if (oTamanho + lSize > cBloco || oComandos + lComandos > cComandos) Envia();
    oBloco << lTudo;
    oTamanho += lSize;
    oComandos += lComandos;
  }

  void Envia() {
    if (oBloco.isEmpty()) return;
    oConnection.ExecuteDirect(QStringLiteral("execute block as declare r integer; begin ") + oBloco.join(u' ') +
                              QStringLiteral(" end"));
    oBloco.clear();
    oTamanho = 0;
    oComandos = 0;
  }

private:
  QString InsertReceita(const TReceita& aReceita, const QString& aPreparo, const QString& aObs) const {
    return QStringLiteral("insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) "
                          "values (%1, %2, %3, %4, %5, %6, %7)")
        .arg(TDBConfig::QuotedStr(aReceita.Titulo()), oData, QString::number(aReceita.Rendimeneto()),
             TDBConfig::QuotedStr(aReceita.Categoria()), TDBConfig::QuotedStr(aPreparo), TDBConfig::QuotedStr(aObs),
             oResponsavel);
  }

  int Ingrediente(const QString& aNome, const QString& aUnidade) {
    const QString lChave = Chave(aNome, aUnidade);
    const auto lFound = oRegistro.constFind(lChave);
    if (lFound != oRegistro.constEnd()) return lFound.value();
    const TQueryResult lNovo = oConnection.Query(
        QStringLiteral("Insert into Ingrediente (Nome, Unidade, Preco) values (%1, %2, 0.00) returning ID")
            .arg(TDBConfig::QuotedStr(aNome.trimmed()), TDBConfig::QuotedStr(aUnidade.trimmed())));
    const int lID = lNovo.Rows.value(0).value(0).toInt();
    if (lID <= 0) throw EDatabaseError(QStringLiteral("O ingrediente \"%1\" não foi cadastrado.").arg(aNome));
    oRegistro.insert(lChave, lID);
    ++oResumo.IngredientesCadastrados;
    return lID;
  }

  // A recipe whose texts do not fit one statement: the row first, its texts appended in pieces,
  // then its lines.
  void Grande(const TReceita& aReceita, const QStringList& aLinhas) {
    Envia();
    const TQueryResult lRow = oConnection.Query(InsertReceita(aReceita, QString(), QString()) + QStringLiteral(" returning ID"));
    const QString lID = QString::number(lRow.Rows.value(0).value(0).toInt());
    for (const auto& [lColuna, lTexto] : {std::pair{QStringLiteral("Preparo"), aReceita.Preparo()},
                                          std::pair{QStringLiteral("Obs"), aReceita.Obs()}}) {
      for (const QString& lPedaco : Pedacos(lTexto))
        oConnection.ExecuteDirect(QStringLiteral("update Receita set %1 = %1 || %2 where ID = %3")
                                      .arg(lColuna, TDBConfig::QuotedStr(lPedaco), lID));
    }
    for (const QString& lLinha : aLinhas) {
      QString lComID = lLinha;
      lComID.replace(QStringLiteral(":r"), lID);
      const qsizetype lSize = Utf8Size(lComID);
      if (oTamanho + lSize > cBloco || oComandos + 1 > cComandos) Envia();
      oBloco << lComID;
      oTamanho += lSize;
      ++oComandos;
    }
    Envia();
  }

  TSQLConnection& oConnection;
  QString oResponsavel;
  QString oData;
  TResumoImportacao& oResumo;
  QHash<QString, int> oRegistro;
  QStringList oBloco;
  qsizetype oTamanho = 0;
  int oComandos = 0;
};

}  // namespace

TImportacao::TImportacao(TDBConfig& aDBConfig) : oDBConfig(aDBConfig) {}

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
  std::vector<const TReceita*> lAceitas;
  for (const TRecipeRead& lLida : aReceitas.Recipes) {
    const QString lMotivo = TextoLongo(*lLida.Receita);
    if (lMotivo.isEmpty()) lAceitas.push_back(lLida.Receita.get());
    else lResumo.Deixadas << QStringLiteral("\"%1\" (linha %2): %3").arg(lLida.Receita->Titulo().left(60)).arg(lLida.Line).arg(lMotivo);
  }
  const int lTotal = int(lAceitas.size());
  TTransactionScope lTransaction(*oDBConfig.SQLConnection());
  TEscrita lEscrita(*oDBConfig.SQLConnection(), aResponsavel, lResumo);
  // The progress is told about every few recipes: often enough to move, seldom enough to cost nothing.
  const int lPasso = std::max(1, lTotal / 100);
  for (int i = 0; i < lTotal; ++i) {
    lEscrita.Receita(*lAceitas[size_t(i)]);
    if (aProgresso && ((i + 1) % lPasso == 0 || i + 1 == lTotal) && !aProgresso(i + 1, lTotal)) {
      lResumo = TResumoImportacao{0, 0, 0, lResumo.Codificacao, {}, true};
      return lResumo;  // the scope rolls everything back
    }
  }
  lEscrita.Envia();
  lTransaction.Commit();
  lResumo.Receitas = lTotal;
  return lResumo;
}
