#include "data/uCargaReceitas.h"

#include "catalogue/uReceita.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// A stored line as the scan gives it, before it is merged into its recipe.
struct TLinhaLida {
  int Receita;
  int ID;
  int Ingrediente;
  double Quantidade;
  bool operator<(const TLinhaLida& aOther) const {
    return Receita != aOther.Receita ? Receita < aOther.Receita : ID < aOther.ID;
  }
};

struct TNomeUnidade {
  QString Nome;
  QString Unidade;
};

// The line of aReceita that carries aNome, or -1. Short lists are scanned (a line of the same
// ingredient surely carries the name); long ones get an index for the time of their merge.
class TLinhaPorNome {
public:
  int Find(const TIngredienteList& aLista, int aIngrediente, const QString& aNome) {
    const int lCount = aLista.Count();
    if (lCount <= kScan) {
      for (int i = 0; i < lCount; ++i) {
        const TIngrediente* l = aLista.Items(i);
        if (l->ID() == aIngrediente || l->Descricao() == aNome) return i;
      }
      return -1;
    }
    if (oIndexed != lCount) {
      for (int i = oIndexed; i < lCount; ++i)
        if (!oByName.contains(aLista.Items(i)->Descricao())) oByName.insert(aLista.Items(i)->Descricao(), i);
      oIndexed = lCount;
    }
    return oByName.value(aNome, -1);
  }
  void Reset() {
    oByName.clear();
    oIndexed = 0;
  }

private:
  static constexpr int kScan = 16;
  QHash<QString, int> oByName;  // first position of each name
  int oIndexed = 0;
};

QString InList(const QList<int>& aIDs) {
  QStringList lTexts;
  lTexts.reserve(aIDs.size());
  for (int lID : aIDs) lTexts << QString::number(lID);
  return QStringLiteral(" in (") + lTexts.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace

std::vector<std::unique_ptr<TReceita>> TCargaReceitas::Todas() { return Le(QString(), QString()); }

std::vector<std::unique_ptr<TReceita>> TCargaReceitas::Algumas(const QList<int>& aIDs) {
  if (aIDs.isEmpty()) return {};
  const QString lIn = InList(aIDs);
  return Le(QStringLiteral(" where ID") + lIn, QStringLiteral(" where RECEITA_ID") + lIn);
}

std::vector<std::unique_ptr<TReceita>> TCargaReceitas::Le(const QString& aReceitaWhere, const QString& aLinhaWhere) {
  // People and ingredients are few: each name is decoded once and shared.
  QHash<int, QString> lPessoas;
  oConnection.Stream(QStringLiteral("Select ID, Nome from Responsavel"),
                     [&](const TCursorRow& aRow) { lPessoas.insert(aRow.AsInteger(0), aRow.AsString(1)); });
  QHash<int, TNomeUnidade> lIngredientes;
  oConnection.Stream(QStringLiteral("Select ID, Nome, Unidade from Ingrediente"), [&](const TCursorRow& aRow) {
    lIngredientes.insert(aRow.AsInteger(0), {aRow.AsString(1), aRow.AsString(2)});
  });

  // One date-time a distinct date: making one goes through the time zone rules.
  QHash<qint64, QDateTime> lDatas;
  QHash<QString, QString> lCategorias;
  std::vector<std::unique_ptr<TReceita>> lReceitas;
  oConnection.Stream(
      QStringLiteral("Select ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel "
                     "from Receita") +
          aReceitaWhere + QStringLiteral(" order by ID"),
      [&](const TCursorRow& aRow) {
        // Every recipe shows its person's name: one whose person is missing gives no row.
        const auto lPessoa = lPessoas.constFind(aRow.AsInteger(7));
        if (aRow.IsNull(7) || lPessoa == lPessoas.constEnd()) return;
        auto r = std::make_unique<TReceita>();
        r->SetID(aRow.AsInteger(0));
        r->SetTitulo(aRow.AsString(1));
        const QDate lData = aRow.AsDate(2);
        auto lDataHora = lDatas.find(lData.toJulianDay());
        if (lDataHora == lDatas.end())
          lDataHora = lDatas.insert(lData.toJulianDay(), lData.isValid() ? QDateTime(lData, QTime(0, 0)) : QDateTime());
        r->SetDtCadastro(*lDataHora);
        r->SetResponsavel(*lPessoa);
        r->SetRendimeneto(aRow.AsInteger(3));
        const QString lCategoria = aRow.AsString(4);
        auto lShared = lCategorias.constFind(lCategoria);
        if (lShared == lCategorias.constEnd()) lShared = lCategorias.insert(lCategoria, lCategoria);
        r->SetCategoria(*lShared);
        r->SetPreparo(aRow.AsString(5));
        r->SetObs(aRow.AsString(6));
        lReceitas.push_back(std::move(r));
      });

  std::vector<TLinhaLida> lLinhas;
  bool lOrdenadas = true;
  oConnection.Stream(QStringLiteral("Select RECEITA_ID, ID, INGREDIENTES_ID, QUANTIDADE from ReceitaFinal") +
                         aLinhaWhere,
                     [&](const TCursorRow& aRow) {
                       const TLinhaLida l{aRow.AsInteger(0), aRow.AsInteger(1), aRow.AsInteger(2), aRow.AsFloat(3)};
                       if (!lLinhas.empty() && l < lLinhas.back()) lOrdenadas = false;
                       lLinhas.push_back(l);
                     });
  // Lines usually lie in the table in the order they were stored; the sort is for the others.
  if (!lOrdenadas) std::sort(lLinhas.begin(), lLinhas.end());

  // Both lists ascend by recipe: one pass merges them.
  TLinhaPorNome lPorNome;
  auto lLinha = lLinhas.cbegin();
  for (const auto& r : lReceitas) {
    while (lLinha != lLinhas.cend() && lLinha->Receita < r->ID()) ++lLinha;
    lPorNome.Reset();
    TIngredienteList& lLista = r->LstIngrediente();
    for (; lLinha != lLinhas.cend() && lLinha->Receita == r->ID(); ++lLinha) {
      const auto lIngrediente = lIngredientes.constFind(lLinha->Ingrediente);
      if (lIngrediente == lIngredientes.constEnd()) continue;  // gone since the scan of ingredients
      const int lPos = lPorNome.Find(lLista, lLinha->Ingrediente, lIngrediente->Nome);
      if (lPos < 0) {
        auto lNovo = std::make_unique<TIngrediente>();
        lNovo->SetDescricao(lIngrediente->Nome);
        lNovo->SetUnidade(lIngrediente->Unidade);
        lNovo->SetQuantidade(lLinha->Quantidade);
        lNovo->SetID(lLinha->Ingrediente);
        lLista.Add(std::move(lNovo));
      } else {
        TIngrediente* lExistente = lLista.Items(lPos);
        lExistente->SetQuantidade(lExistente->Quantidade() + lLinha->Quantidade);
      }
    }
  }
  return lReceitas;
}

void TCargaReceitas::VerificaSessao() {
  if (oConnection.Session() == oSessao) return;
  oSessao = oConnection.Session();
  oTemRegistro = -1;
  oCatalogo = nullptr;
}

void TCargaReceitas::CarregaTudo(TReceitaMain& aReceitaMain) {
  VerificaSessao();
  aReceitaMain.Clear();
  oCatalogo = nullptr;
  std::vector<std::unique_ptr<TReceita>> lReceitas;
  qint64 lMarca = 0;
  QSet<qint64> lVistos;
  {
    TTransactionScope lLeitura(oConnection, TIsolation::ReadSnapshot);
    if (TemRegistro()) {
      // Everything up to the mark is in this reading; the window under it is read again later for
      // writers still open now.
      oConnection.Stream(QStringLiteral("Select coalesce(max(ID), 0) from ReceitaMudanca"),
                         [&](const TCursorRow& aRow) { lMarca = aRow.Value(0).toLongLong(); });
      LeMudancas(lMarca, lVistos);
    }
    lReceitas = Todas();
    lLeitura.Commit();
  }
  TReceitaList& lLista = aReceitaMain.ListReceitas();
  for (auto& r : lReceitas) lLista.Add(std::move(r));
  oCatalogo = &aReceitaMain;
  oVersao = lLista.Versao();
  oMarca = lMarca;
  oVistos = std::move(lVistos);
}

bool TCargaReceitas::TemRegistro() {
  VerificaSessao();
  // The log is complete only with every one of its triggers active.
  if (oTemRegistro < 0) {
    oTemRegistro = 0;
    oConnection.Stream(QStringLiteral("Select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('RECEITA_MUDANCA', "
                                      "'RECEITAFINAL_MUDANCA', 'INGREDIENTE_MUDANCA', 'RESPONSAVEL_MUDANCA') and "
                                      "coalesce(RDB$TRIGGER_INACTIVE, 0) = 0"),
                       [&](const TCursorRow& aRow) { oTemRegistro = aRow.AsInteger(0) == 4 ? 1 : 0; });
  }
  return oTemRegistro == 1;
}

QSet<int> TCargaReceitas::LeMudancas(qint64& aMarca, QSet<qint64>& aVistos) {
  QSet<int> lReceitas;
  QSet<qint64> lVistos;
  qint64 lMarca = aMarca;
  oConnection.Stream(QStringLiteral("Select ID, RECEITA_ID from ReceitaMudanca where ID > %1")
                         .arg(qMax<qint64>(0, aMarca - kJanela)),
                     [&](const TCursorRow& aRow) {
                       const qint64 lID = aRow.Value(0).toLongLong();
                       if (!aVistos.contains(lID)) lReceitas.insert(aRow.AsInteger(1));
                       lVistos.insert(lID);
                       lMarca = qMax(lMarca, lID);
                     });
  for (auto i = lVistos.begin(); i != lVistos.end();)
    i = *i > lMarca - kJanela ? std::next(i) : lVistos.erase(i);
  aMarca = lMarca;
  aVistos = std::move(lVistos);
  return lReceitas;
}

void TCargaReceitas::Atualiza(TReceitaMain& aReceitaMain) {
  VerificaSessao();
  TReceitaList& lLista = aReceitaMain.ListReceitas();
  if (oCatalogo != &aReceitaMain || lLista.Versao() != oVersao || !TemRegistro()) {
    CarregaTudo(aReceitaMain);
    return;
  }
  try {
    qint64 lMarca = oMarca;
    QSet<qint64> lVistos = oVistos;
    QSet<int> lMudadas;
    std::vector<std::unique_ptr<TReceita>> lNovas;
    {
      TTransactionScope lLeitura(oConnection, TIsolation::ReadSnapshot);
      lMudadas = LeMudancas(lMarca, lVistos);
      if (lMudadas.size() <= kMaxIDs) {
        QList<int> lIDs(lMudadas.begin(), lMudadas.end());
        lNovas = Algumas(lIDs);
      }
      lLeitura.Commit();
    }
    if (lMudadas.size() > kMaxIDs) {
      CarregaTudo(aReceitaMain);
      return;
    }
    if (!lMudadas.isEmpty()) lLista.Substitui(lMudadas, std::move(lNovas));
    oVersao = lLista.Versao();
    oMarca = lMarca;
    oVistos = std::move(lVistos);
  } catch (...) {
    aReceitaMain.Clear();
    oCatalogo = nullptr;
    throw;
  }
}

QStringList TCargaReceitas::RegistroDeMudancasDDL() {
  QFile lScript(QStringLiteral(":/db/RECEITA.sql"));
  if (!lScript.open(QIODevice::ReadOnly)) return {};
  QStringList lStatements;
  QString lTerminator = QStringLiteral(";");
  QString lStatement;
  bool lInside = false;
  for (const QString& lLine : QString::fromUtf8(lScript.readAll()).split(QLatin1Char('\n'))) {
    const QString lTrimmed = lLine.trimmed();
    if (lTrimmed == QLatin1String("-- Change log: begin")) lInside = true;
    if (lTrimmed == QLatin1String("-- Change log: end")) break;
    if (!lInside || lTrimmed.startsWith(QLatin1String("--")) || (lStatement.isEmpty() && lTrimmed.isEmpty())) continue;
    if (lTrimmed.startsWith(QLatin1String("SET TERM "), Qt::CaseInsensitive)) {
      // "SET TERM ^ ;" names the new terminator, ended by the old one.
      lTerminator = lTrimmed.mid(9).chopped(lTerminator.size()).trimmed();
      continue;
    }
    lStatement += lLine + QLatin1Char('\n');
    if (lTrimmed.endsWith(lTerminator)) {
      lStatement = lStatement.trimmed();
      lStatement.chop(lTerminator.size());
      lStatements << lStatement.trimmed();
      lStatement.clear();
    }
  }
  return lStatements;
}

void TCargaReceitas::GaranteRegistroDeMudancas(TSQLConnection& aConnection) {
  if (TCargaReceitas(aConnection).TemRegistro()) return;
  // One statement a transaction, as the schema script runs: a trigger needs its table committed.
  // A statement refused (an object already made by an upgrade cut short, or a login that is not
  // the book's owner) leaves the rest to go on; the loader then sees whether the log is whole.
  for (const QString& lStatement : RegistroDeMudancasDDL()) {
    try {
      aConnection.ExecuteDirect(lStatement);
    } catch (const EDatabaseError&) {
    }
  }
}
