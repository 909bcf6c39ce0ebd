// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CargaReceitas.h"

#include "data/SchemaParts.h"

#include "catalogue/uReceita.h"
#include "data/CacheCatalogo.h"
#include "platform/db/FileStamp.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <deque>

#include <malloc.h>
#include <thread>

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

// An ingredient's name and unit, as a line that the lines of that ingredient share them from.
struct TNomeUnidade {
  QString Nome;
  QString Unidade;
  TIngrediente Modelo;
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

// The identifiers of a list, as an "in" list takes them.
QString IDsText(const QList<int>& aIDs) {
  QStringList lTexts;
  lTexts.reserve(aIDs.size());
  for (int lID : aIDs) lTexts << QString::number(lID);
  return lTexts.join(QLatin1Char(','));
}

using TReceitas = std::vector<std::unique_ptr<TReceita>>;
// How many lines a merge gives back before it hands their memory to the system.
constexpr size_t kDevolveACada = size_t(1) << 18;

// In blocks, which a merge gives back one by one as it goes, and which grow without moving.
using TLinhas = std::deque<TLinhaLida>;

// People and ingredients are few: each name is decoded once and shared.
QHash<int, QString> LePessoas(TSQLConnection& aConnection) {
  QHash<int, QString> lPessoas;
  aConnection.Stream(TCargaReceitas::LePessoasSQL(),
                     [&](const TCursorRow& aRow) { lPessoas.insert(aRow.AsInteger(0), aRow.AsString(1)); });
  return lPessoas;
}

QHash<int, TNomeUnidade> LeIngredientes(TSQLConnection& aConnection) {
  QHash<int, TNomeUnidade> lIngredientes;
  aConnection.Stream(TCargaReceitas::LeIngredientesSQL(), [&](const TCursorRow& aRow) {
    TNomeUnidade lIngrediente{aRow.AsString(1), aRow.AsString(2), {}};
    lIngrediente.Modelo.SetDescricao(lIngrediente.Nome);
    lIngrediente.Modelo.SetUnidade(lIngrediente.Unidade);
    lIngredientes.insert(aRow.AsInteger(0), lIngrediente);
  });
  return lIngredientes;
}

// The recipes with their texts and their person's name, in ascending identifier, without lines.
TReceitas LeReceitas(TSQLConnection& aConnection, const QList<int>& aIDs, const QHash<int, QString>& aPessoas) {
  // One date-time a distinct date: making one goes through the time zone rules.
  QHash<qint64, QDateTime> lDatas;
  QHash<QString, QString> lCategorias;
  TReceitas lReceitas;
  aConnection.Stream(TCargaReceitas::LeReceitasSQL(aIDs), [&](const TCursorRow& aRow) {
    // Every recipe shows its person's name: one whose person is missing gives no row.
    const auto lPessoa = aPessoas.constFind(aRow.AsInteger(7));
    if (aRow.IsNull(7) || lPessoa == aPessoas.constEnd()) return;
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
  return lReceitas;
}

// Stored lines ascending by recipe, then by their own identifier: every line of the book when aIDs
// is empty, else those of the recipes it names.
TLinhas LeLinhas(TSQLConnection& aConnection, const QList<int>& aIDs) {
  TLinhas lLinhas;
  bool lOrdenadas = true;
  auto lGuarda = [&](const TLinhaLida& l) {
    if (!lLinhas.empty() && l < lLinhas.back()) lOrdenadas = false;
    lLinhas.push_back(l);
  };
  if (aIDs.isEmpty()) {
    aConnection.Stream(TCargaReceitas::LinhasEmBlocoSQL(), [&](const TCursorRow& aRow) {
      const int lCheias = aRow.AsInteger(4 * TCargaReceitas::kLinhasPorLinha);
      for (int j = 0; j < lCheias; ++j)
        lGuarda({aRow.AsInteger(4 * j), aRow.AsInteger(4 * j + 1), aRow.AsInteger(4 * j + 2), aRow.AsFloat(4 * j + 3)});
    });
  } else {
    aConnection.Stream(TCargaReceitas::LeLinhasSQL(aIDs), [&](const TCursorRow& aRow) {
      lGuarda({aRow.AsInteger(0), aRow.AsInteger(1), aRow.AsInteger(2), aRow.AsFloat(3)});
    });
  }
  // Lines usually lie in the table in the order they were stored; the sort is for the others.
  if (!lOrdenadas) std::sort(lLinhas.begin(), lLinhas.end());
  return lLinhas;
}

// Gives each recipe its lines. Both lists ascend by recipe: one pass merges them. The lines read
// are given back as they become the recipes' own, so that a big book does not hold both at once.
void Junta(TReceitas& aReceitas, TLinhas aLinhas, const QHash<int, TNomeUnidade>& aIngredientes) {
  TLinhaPorNome lPorNome;
  // The lines were read on another thread, whose heap keeps what they free: it is handed back to
  // the system now and then.
  size_t lDevolver = aLinhas.size() > kDevolveACada ? aLinhas.size() - kDevolveACada : 0;
  for (const auto& r : aReceitas) {
    if (aLinhas.size() < lDevolver) {
      malloc_trim(0);
      lDevolver = aLinhas.size() > kDevolveACada ? aLinhas.size() - kDevolveACada : 0;
    }
    while (!aLinhas.empty() && aLinhas.front().Receita < r->ID()) aLinhas.pop_front();
    lPorNome.Reset();
    TIngredienteList& lLista = r->LstIngrediente();
    // Sized once: grown line by line, a list of ten keeps room for sixteen.
    size_t lQuantas = 0;
    while (lQuantas < aLinhas.size() && aLinhas[lQuantas].Receita == r->ID()) ++lQuantas;
    lLista.Reserve(static_cast<int>(lQuantas));
    for (; !aLinhas.empty() && aLinhas.front().Receita == r->ID(); aLinhas.pop_front()) {
      const TLinhaLida& lLinha = aLinhas.front();
      const auto lIngrediente = aIngredientes.constFind(lLinha.Ingrediente);
      if (lIngrediente == aIngredientes.constEnd()) continue;  // gone since the scan of ingredients
      const int lPos = lPorNome.Find(lLista, lLinha.Ingrediente, lIngrediente->Nome);
      if (lPos < 0) {
        auto lNovo = std::make_unique<TIngrediente>();
        lNovo->SetTextosDe(lIngrediente->Modelo);
        lNovo->SetQuantidade(lLinha.Quantidade);
        lNovo->SetID(lLinha.Ingrediente);
        lLista.Add(std::move(lNovo));
      } else {
        TIngrediente* lExistente = lLista.Items(lPos);
        lExistente->SetQuantidade(lExistente->Quantidade() + lLinha.Quantidade);
      }
    }
  }
}

}  // namespace

QString TCargaReceitas::LePessoasSQL() { return QStringLiteral("Select ID, Nome from Responsavel"); }

QString TCargaReceitas::LeIngredientesSQL() { return QStringLiteral("Select ID, Nome, Unidade from Ingrediente"); }

QString TCargaReceitas::LeReceitasSQL(const QList<int>& aIDs) {
  if (aIDs.isEmpty())
    return QStringLiteral(
        "Select ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel from Receita order by ID");
  return QStringLiteral(
             "Select ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel from Receita where "
             "ID in (%1) order by ID")
      .arg(IDsText(aIDs));
}

QString TCargaReceitas::LeLinhasSQL(const QList<int>& aIDs) {
  if (aIDs.isEmpty()) return QStringLiteral("Select RECEITA_ID, ID, INGREDIENTES_ID, QUANTIDADE from ReceitaFinal");
  return QStringLiteral("Select RECEITA_ID, ID, INGREDIENTES_ID, QUANTIDADE from ReceitaFinal where RECEITA_ID in (%1)")
      .arg(IDsText(aIDs));
}

QString TCargaReceitas::LinhasEmBlocoSQL() {
  static const QString kSQL = [] {
    QString lSaidas, lCorpo;
    for (int j = 1; j <= kLinhasPorLinha; ++j) {
      lSaidas += QStringLiteral("R%1 integer, I%1 integer, G%1 integer, Q%1 numeric(15,2), ").arg(j);
      lCorpo += QStringLiteral("fetch C into R%1, I%1, G%1, Q%1; if (row_count = 0) then %2 N = %1; ")
                    .arg(j)
                    .arg(j == 1 ? QStringLiteral("leave;") : QStringLiteral("begin suspend; leave; end"));
    }
    return QStringLiteral(
               "execute block returns (%1N integer) as declare C cursor for (%2); begin open C; "
               "while (1 = 1) do begin N = 0; %3suspend; end close C; end")
        .arg(lSaidas, LeLinhasSQL({}), lCorpo);
  }();
  return kSQL;
}

QString TCargaReceitas::LeMarcaSQL() { return QStringLiteral("Select coalesce(max(ID), 0) from ReceitaMudanca"); }

QString TCargaReceitas::LeEmParaleloSQL() {
  return QStringLiteral("Select count(*) from (Select first %1 ID from Receita)").arg(kReceitasEmParalelo);
}

QString TCargaReceitas::ContaJanelaSQL(qint64 aDesde, qint64 aMarca) {
  return QStringLiteral("Select count(*), coalesce(sum(ID - %1), 0) from ReceitaMudanca where ID > %1 and ID <= %2")
      .arg(aDesde)
      .arg(aMarca);
}

QString TCargaReceitas::LeMudancasSQL(qint64 aDesde) {
  return QStringLiteral("Select ID, RECEITA_ID from ReceitaMudanca where ID > %1").arg(aDesde);
}

std::vector<std::unique_ptr<TReceita>> TCargaReceitas::Todas() { return Le({}); }

std::vector<std::unique_ptr<TReceita>> TCargaReceitas::Algumas(const QList<int>& aIDs) {
  if (aIDs.isEmpty()) return {};
  return Le(aIDs);
}

std::vector<std::unique_ptr<TReceita>> TCargaReceitas::Le(const QList<int>& aIDs) {
  const QHash<int, QString> lPessoas = LePessoas(oConnection);
  const QHash<int, TNomeUnidade> lIngredientes = LeIngredientes(oConnection);
  TReceitas lReceitas = LeReceitas(oConnection, aIDs, lPessoas);
  Junta(lReceitas, LeLinhas(oConnection, aIDs), lIngredientes);
  return lReceitas;
}

void TCargaReceitas::LeMarca(qint64& aMarca, QSet<qint64>& aVistos) {
  aMarca = 0;
  aVistos.clear();
  // The log's descending index gives its highest row at once; the generator is the triggers' alone.
  oConnection.Stream(LeMarcaSQL(), [&](const TCursorRow& aRow) { aMarca = aRow.Value(0).toLongLong(); });
  LeMudancas(aMarca, aVistos);
}

bool TCargaReceitas::LeEmParalelo() {
  if (oEmParalelo >= 0) return oEmParalelo == 1;
  if (std::thread::hardware_concurrency() < 2) return false;
  // Counting stops where the answer is known.
  int lReceitas = 0;
  oConnection.Stream(LeEmParaleloSQL(), [&](const TCursorRow& aRow) { lReceitas = aRow.AsInteger(0); });
  return lReceitas >= kReceitasEmParalelo;
}

std::vector<std::unique_ptr<TReceita>> TCargaReceitas::TodasEmParalelo(qint64 aMarca, const QSet<qint64>& aVistos) {
  if (!LeEmParalelo()) return Todas();
  const QHash<int, QString> lPessoas = LePessoas(oConnection);
  const QHash<int, TNomeUnidade> lIngredientes = LeIngredientes(oConnection);
  TReceitas lReceitas;
  TLinhas lLinhas;
  bool lLidas = false;
  {
    // The lines on an attachment of their own while this one reads the recipes. Firebird 3
    // cannot share a snapshot between attachments, so they count only when their view shows the
    // log as this one does: a writer that committed in between has left rows in the log's
    // window. When they do not, or the other attachment fails (refused, a lost server), they are
    // read again here.
    std::jthread lOutraLeitura([&] {
      try {
        TSQLConnection lOutra;
        lOutra.Params() = oConnection.Params();
        lOutra.Open();
        if (oAntesDaOutraLeitura) oAntesDaOutraLeitura();
        TCargaReceitas lCarga(lOutra);
        TTransactionScope lLeitura(lOutra, TIsolation::ReadSnapshot);
        qint64 lMarca = 0;
        QSet<qint64> lVistos;
        lCarga.LeMarca(lMarca, lVistos);
        if (lMarca == aMarca && lVistos == aVistos) {
          lLinhas = LeLinhas(lOutra, {});
          lLidas = true;
        }
        lLeitura.Commit();
        lOutra.Close();
      } catch (...) {
        lLidas = false;
      }
    });
    lReceitas = LeReceitas(oConnection, {}, lPessoas);
  }
  if (!lLidas) lLinhas = LeLinhas(oConnection, {});
  Junta(lReceitas, std::move(lLinhas), lIngredientes);
  return lReceitas;
}

void TCargaReceitas::VerificaSessao() {
  if (oConnection.Session() == oSessao) return;
  oSessao = oConnection.Session();
  oTemRegistro = -1;
  oCacheTentado = false;
  oCatalogo = nullptr;
}

void TCargaReceitas::CarregaTudo(TReceitaMain& aReceitaMain) {
  VerificaSessao();
  // The catalogue stays as it is until the book is read whole: a server that goes away on the way
  // leaves the windows what they showed.
  oCatalogo = nullptr;
  oDoCache = false;
  if (!oCacheTentado) {
    oCacheTentado = true;
    if (CarregaDoCache(aReceitaMain)) return;
  }
  std::vector<std::unique_ptr<TReceita>> lReceitas;
  qint64 lMarca = 0;
  QSet<qint64> lVistos;
  {
    TTransactionScope lLeitura(oConnection, TIsolation::ReadSnapshot);
    if (TemRegistro()) {
      // Everything up to the mark is in this reading; the window under it is read again later for
      // writers still open now.
      LeMarca(lMarca, lVistos);
      lReceitas = TodasEmParalelo(lMarca, lVistos);
    } else {
      lReceitas = Todas();
    }
    lLeitura.Commit();
  }
  Adota(aReceitaMain, std::move(lReceitas), lMarca, std::move(lVistos));
}

void TCargaReceitas::Adota(TReceitaMain& aReceitaMain, std::vector<std::unique_ptr<TReceita>> aReceitas, qint64 aMarca,
                           QSet<qint64> aVistos) {
  aReceitaMain.Clear();
  TReceitaList& lLista = aReceitaMain.ListReceitas();
  for (auto& r : aReceitas) lLista.Add(std::move(r));
  oCatalogo = &aReceitaMain;
  oVersao = lLista.Versao();
  oMarca = aMarca;
  oVistos = std::move(aVistos);
}

bool TCargaReceitas::CarregaDoCache(TReceitaMain& aReceitaMain) {
  const QString lBanco = oConnection.Param(QStringLiteral("Database"));
  const QByteArray lCarimbo = oConnection.FileStampAtOpen();
  if (lCarimbo.isEmpty() || !TemRegistro()) return false;
  TCacheCatalogo::TEstado lEstado;
  std::vector<std::unique_ptr<TReceita>> lReceitas;
  if (!TCacheCatalogo::Le(TCacheCatalogo::ArquivoPara(lBanco), lBanco, lCarimbo, lEstado, lReceitas)) return false;
  Adota(aReceitaMain, std::move(lReceitas), lEstado.Marca, std::move(lEstado.Vistos));
  oDoCache = true;
  // The file is as the program left it; the log still names whatever was written after the copy's
  // mark (by another user of a shared book while this one closed).
  Atualiza(aReceitaMain);
  return true;
}

void TCargaReceitas::GuardaAoFechar(TReceitaMain& aReceitaMain) {
  const QString lBanco = oConnection.Param(QStringLiteral("Database"));
  bool lGuardavel = false;
  TCacheCatalogo::TEstado lEstado;
  try {
    // Only a catalogue this object keeps up to date is worth a copy: anything else would need a
    // whole load at the end.
    VerificaSessao();
    if (oCatalogo == &aReceitaMain && aReceitaMain.ListReceitas().Versao() == oVersao && TemRegistro()) {
      Atualiza(aReceitaMain);
      lGuardavel = oCatalogo == &aReceitaMain;
      lEstado = {lBanco, {}, oMarca, oVistos};
    }
  } catch (...) {}
  // The stamp is the file's once nothing of this program writes to it any more.
  oConnection.Close();
  if (!lGuardavel) return;
  lEstado.Carimbo = FileStamp(lBanco);
  TCacheCatalogo::Grava(TCacheCatalogo::ArquivoPara(lBanco), lEstado, aReceitaMain);
}

bool TCargaReceitas::TemRegistro() {
  VerificaSessao();
  // The log is complete only with every one of its triggers active.
  if (oTemRegistro < 0) {
    oTemRegistro = 0;
    oTemRegistro = TSchemaParts::Has(oConnection, TSchemaParts::Parts().front()) ? 1 : 0;
  }
  return oTemRegistro == 1;
}

QSet<int> TCargaReceitas::LeMudancas(qint64& aMarca, QSet<qint64>& aVistos) {
  // Under the mark, a row not seen yet is a writer's that committed after the mark was read. Such
  // writers are rare, so the window's rows are read again only when they are not exactly the ones
  // seen, by count and by sum (rows never leave the log): a big book would otherwise fetch the
  // whole window on every update.
  const qint64 lDesde = qMax<qint64>(0, aMarca - kJanela);
  // With nothing seen yet (the mark just read at a load) the window is read in any case.
  qint64 lContagem = -1;
  qint64 lSoma = -1;
  if (!aVistos.isEmpty()) {
    oConnection.Stream(ContaJanelaSQL(lDesde, aMarca), [&](const TCursorRow& aRow) {
      lContagem = aRow.Value(0).toLongLong();
      lSoma = aRow.Value(1).toLongLong();
    });
  }
  qint64 lSomaVista = 0;
  for (qint64 lVisto : aVistos) lSomaVista += lVisto - lDesde;
  const bool lJanelaVista = lContagem == aVistos.size() && lSoma == lSomaVista;

  QSet<int> lReceitas;
  QSet<qint64> lVistos = lJanelaVista ? aVistos : QSet<qint64>();
  qint64 lMarca = aMarca;
  oConnection.Stream(LeMudancasSQL(lJanelaVista ? aMarca : lDesde), [&](const TCursorRow& aRow) {
    const qint64 lID = aRow.Value(0).toLongLong();
    if (!aVistos.contains(lID)) lReceitas.insert(aRow.AsInteger(1));
    lVistos.insert(lID);
    lMarca = qMax(lMarca, lID);
  });
  for (auto i = lVistos.begin(); i != lVistos.end();) i = *i > lMarca - kJanela ? std::next(i) : lVistos.erase(i);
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
  } catch (const EDatabaseError& e) {
    // Nothing of the catalogue changed before the readings failed: a lost connection leaves it.
    if (!e.ConnectionLost()) aReceitaMain.Clear();
    oCatalogo = nullptr;
    throw;
  } catch (...) {
    aReceitaMain.Clear();
    oCatalogo = nullptr;
    throw;
  }
}
