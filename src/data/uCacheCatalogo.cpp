/*
 * Keeps a loaded catalogue in a file of the user's cache folder and rebuilds the recipes from it
 * while the stamp still matches. Grava writes a head with the state and the shared texts, then the
 * recipes, which refer to those texts by index, then a closing mark. Le reads the same fields in
 * the same order, so the two change together, along with the format number. A file that fails a
 * check is refused whole, and the caller's state and recipes are then left as they were.
 */
#include "data/uCacheCatalogo.h"

#include "catalogue/uReceita.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Written at both ends of the file: the first tells a foreign file, the last shows that the
// recipes ended where the reader expected.
constexpr quint32 kMagic = 0x4D584354;  // "MXCT"
// Raise it whenever the fields or their order change, so that Le refuses files of the former
// layout instead of misreading them.
constexpr quint32 kFormato = 1;
// Fixed for writer and reader alike, so that a newer Qt does not change how the values are
// encoded.
constexpr QDataStream::Version kVersao = QDataStream::Qt_6_4;

// Names, units, categories and people repeat across the book: each is written once and read back
// shared, as the load shares them.
class TTextos {
public:
  // The position of aTexto in Textos(), adding it when new: "g", "kg", "g" give 0, 1, 0. The index
  // is the list's size before the append, so both containers must grow together.
  qint32 Indice(const QString& aTexto) {
    auto i = oIndices.constFind(aTexto);
    if (i == oIndices.constEnd()) {
      i = oIndices.insert(aTexto, static_cast<qint32>(oTextos.size()));
      oTextos << aTexto;
    }
    return *i;
  }
  const QStringList& Textos() const { return oTextos; }

private:
  QHash<QString, qint32> oIndices;
  QStringList oTextos;
};

}  // namespace

// The hash turns a path of any length and characters into a plain name of 32 hexadecimal digits.
// An empty result makes Grava and Le return false, so there is simply no cache.
QString TCacheCatalogo::ArquivoPara(const QString& aBanco) {
  const QString lPasta = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (lPasta.isEmpty() || aBanco.isEmpty()) return {};
  const QByteArray lNome = QCryptographicHash::hash(aBanco.toUtf8(), QCryptographicHash::Sha256).toHex();
  return lPasta + QStringLiteral("/mexolar/") + QString::fromLatin1(lNome.left(32)) + QStringLiteral(".catalogo");
}

bool TCacheCatalogo::Grava(const QString& aArquivo, const TEstado& aEstado, const TReceitaMain& aCatalogo) {
  if (aArquivo.isEmpty() || aEstado.Carimbo.isEmpty()) return false;
  const QString lPasta = QFileInfo(aArquivo).absolutePath();
  if (!QDir().mkpath(lPasta)) return false;
  QFile::setPermissions(lPasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  // The shared texts first, so that a reader can share them as it goes.
  TTextos lTextos;
  // The recipes are put together in memory first, because the list of shared texts, which goes
  // before them in the file, is complete only after the last recipe has been through Indice.
  QByteArray lCorpo;
  {
    QDataStream lOut(&lCorpo, QIODevice::WriteOnly);
    lOut.setVersion(kVersao);
    const TReceitaList& lLista = aCatalogo.ListReceitas();
    lOut << qint32(lLista.Count());
    for (const auto& r : lLista) {
      const QDate lData = r->DtCadastro().date();
      // Only the day is kept: 2000-01-01 10:30 is stored as 2451545 and comes back as midnight of
      // that day. INT64_MIN stands for no valid date.
      lOut << qint32(r->ID()) << r->Titulo() << qint64(r->DtCadastro().isValid() ? lData.toJulianDay() : INT64_MIN)
           << lTextos.Indice(r->Responsavel()) << qint32(r->Rendimeneto()) << lTextos.Indice(r->Categoria())
           << r->Preparo() << r->Obs() << qint32(r->LstIngrediente().Count());
      for (const auto& i : r->LstIngrediente())
        lOut << lTextos.Indice(i->Descricao()) << lTextos.Indice(i->Unidade()) << i->Quantidade() << qint32(i->ID());
    }
  }

  // The writing goes to a temporary file that takes the real name at commit, so a failure halfway
  // leaves the former cache in place.
  QSaveFile lArquivo(aArquivo);
  if (!lArquivo.open(QIODevice::WriteOnly)) return false;
  lArquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QDataStream lOut(&lArquivo);
  lOut.setVersion(kVersao);
  lOut << kMagic << kFormato << aEstado.Banco << aEstado.Carimbo << aEstado.Marca
       << QList<qint64>(aEstado.Vistos.begin(), aEstado.Vistos.end()) << lTextos.Textos();
  // Raw, without the length that the stream operator would put before a byte array; Le reads the
  // number of recipes right after the texts.
  lOut.writeRawData(lCorpo.constData(), static_cast<int>(lCorpo.size()));
  lOut << kMagic;
  if (lOut.status() != QDataStream::Ok) {
    lArquivo.cancelWriting();
    return false;
  }
  return lArquivo.commit();
}

bool TCacheCatalogo::Le(const QString& aArquivo, const QString& aBanco, const QByteArray& aCarimbo, TEstado& aEstado,
                        std::vector<std::unique_ptr<TReceita>>& aReceitas) {
  if (aArquivo.isEmpty() || aCarimbo.isEmpty()) return false;
  QFile lArquivo(aArquivo);
  if (!lArquivo.open(QIODevice::ReadOnly)) return false;
  QDataStream lIn(&lArquivo);
  lIn.setVersion(kVersao);
  quint32 lMagic = 0, lFormato = 0;
  TEstado lEstado;
  QList<qint64> lVistos;
  QStringList lTextos;
  lIn >> lMagic >> lFormato;
  if (lMagic != kMagic || lFormato != kFormato) return false;
  lIn >> lEstado.Banco >> lEstado.Carimbo >> lEstado.Marca >> lVistos >> lTextos;
  // The file name carries only half of the hash, so the stored database name is compared too.
  // Another stamp means that this copy does not belong to the state asked for.
  if (lIn.status() != QDataStream::Ok || lEstado.Banco != aBanco || lEstado.Carimbo != aCarimbo) return false;
  // An index outside the list clears aBom, which nothing sets back to true, so the file is refused
  // at the end.
  auto lTexto = [&](qint32 aIndice, bool& aBom) -> QString {
    if (aIndice < 0 || aIndice >= lTextos.size()) {
      aBom = false;
      return {};
    }
    return lTextos[aIndice];
  };

  // One date-time a distinct date, as the load makes them.
  QHash<qint64, QDateTime> lDatas;
  std::vector<std::unique_ptr<TReceita>> lReceitas;
  qint32 lQuantas = 0;
  lIn >> lQuantas;
  if (lQuantas < 0) return false;
  // The count comes from the file, so at most 1048576 places are reserved ahead; a larger book
  // still fits, as the vector grows.
  lReceitas.reserve(static_cast<size_t>(qMin(lQuantas, 1 << 20)));
  bool lBom = lIn.status() == QDataStream::Ok;
  for (qint32 n = 0; n < lQuantas && lBom; ++n) {
    qint32 lID = 0, lPessoa = 0, lRendimento = 0, lCategoria = 0, lLinhas = 0;
    qint64 lDia = 0;
    QString lTitulo, lPreparo, lObs;
    lIn >> lID >> lTitulo >> lDia >> lPessoa >> lRendimento >> lCategoria >> lPreparo >> lObs >> lLinhas;
    if (lIn.status() != QDataStream::Ok || lLinhas < 0) return false;
    auto r = std::make_unique<TReceita>();
    r->SetID(lID);
    r->SetTitulo(lTitulo);
    auto lData = lDatas.find(lDia);
    if (lData == lDatas.end())
      lData = lDatas.insert(lDia, lDia == INT64_MIN ? QDateTime() : QDateTime(QDate::fromJulianDay(lDia), QTime(0, 0)));
    r->SetDtCadastro(*lData);
    r->SetResponsavel(lTexto(lPessoa, lBom));
    r->SetRendimeneto(lRendimento);
    r->SetCategoria(lTexto(lCategoria, lBom));
    r->SetPreparo(lPreparo);
    r->SetObs(lObs);
    for (qint32 l = 0; l < lLinhas && lBom; ++l) {
      qint32 lNome = 0, lUnidade = 0, lIngrediente = 0;
      double lQuantidade = 0;
      lIn >> lNome >> lUnidade >> lQuantidade >> lIngrediente;
      auto i = std::make_unique<TIngrediente>();
      i->SetDescricao(lTexto(lNome, lBom));
      i->SetUnidade(lTexto(lUnidade, lBom));
      i->SetQuantidade(lQuantidade);
      i->SetID(lIngrediente);
      r->LstIngrediente().Add(std::move(i));
    }
    lBom = lBom && lIn.status() == QDataStream::Ok;
    lReceitas.push_back(std::move(r));
  }
  lIn >> lMagic;
  // Bytes left after the closing mark refuse the file as well.
  if (!lBom || lIn.status() != QDataStream::Ok || lMagic != kMagic || !lIn.atEnd()) return false;
  lEstado.Vistos = QSet<qint64>(lVistos.begin(), lVistos.end());
  // The caller's objects are touched only from here on, after the last check has passed.
  aEstado = std::move(lEstado);
  aReceitas = std::move(lReceitas);
  return true;
}
