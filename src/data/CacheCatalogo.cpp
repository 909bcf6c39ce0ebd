// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CacheCatalogo.h"

#include "catalogue/uReceita.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x4D584354;  // "MXCT"
constexpr quint32 kFormato = 3;
constexpr qint64 kIdadeDaSobra = 600;  // seconds

// The copy's bytes, in this machine's order: it is read back only where it was written. Every
// field takes a multiple of two bytes, so the characters of a text always start on a boundary of
// their size.
class TEscrita {
public:
  // Into memory, or, with aDestino, into it a block at a time: a big book's copy is hundreds of
  // megabytes, which the end of the program should not hold all at once.
  explicit TEscrita(qsizetype aReserva, QIODevice* aDestino = nullptr) : oDestino(aDestino) {
    oBytes.reserve(aReserva);
  }
  template <typename T>
  void Num(T aValor) {
    oBytes.append(reinterpret_cast<const char*>(&aValor), sizeof aValor);
    Escoa();
  }
  void Texto(const QString& aTexto) {
    Num<qint32>(aTexto.isNull() ? -1 : static_cast<qint32>(aTexto.size()));
    oBytes.append(reinterpret_cast<const char*>(aTexto.constData()), aTexto.size() * qsizetype(sizeof(QChar)));
    Escoa();
  }
  // A UTF-8 text, padded to the next boundary of two bytes.
  void Utf8(const QByteArray& aTexto) {
    Num<qint32>(aTexto.isNull() ? -1 : static_cast<qint32>(aTexto.size()));
    oBytes.append(aTexto);
    if (aTexto.size() % 2) oBytes.append('\0');
    Escoa();
  }
  const QByteArray& Bytes() const { return oBytes; }
  // Writes what is left; false when the device took less than it was given, now or before.
  bool Fim() {
    if (oDestino && !oBytes.isEmpty()) {
      oBom = oBom && oDestino->write(oBytes) == oBytes.size();
      oBytes.clear();
    }
    return oBom;
  }

private:
  static constexpr qsizetype kBloco = qsizetype(1) << 20;
  void Escoa() {
    if (oDestino && oBytes.size() >= kBloco) Fim();
  }
  QByteArray oBytes;
  QIODevice* oDestino;
  bool oBom = true;
};

class TLeitura {
public:
  TLeitura(const uchar* aInicio, qint64 aTamanho)
      : oInicio(reinterpret_cast<const char*>(aInicio)), oAqui(oInicio), oFim(oAqui + aTamanho) {}
  template <typename T>
  T Num() {
    T lValor{};
    if (oFim - oAqui < qint64(sizeof lValor)) {
      oBom = false;
      return lValor;
    }
    std::memcpy(&lValor, oAqui, sizeof lValor);
    oAqui += sizeof lValor;
    return lValor;
  }
  QString Texto() {
    const qint32 lTamanho = Num<qint32>();
    if (lTamanho < 0) return QString();
    if ((oFim - oAqui) / qint64(sizeof(QChar)) < lTamanho) {
      oBom = false;
      return QString();
    }
    QString lTexto(reinterpret_cast<const QChar*>(oAqui), lTamanho);
    oAqui += lTamanho * qint64(sizeof(QChar));
    return lTexto;
  }
  QByteArray Utf8() {
    const qint32 lTamanho = Num<qint32>();
    if (lTamanho < 0) return QByteArray();
    const qint64 lOcupa = lTamanho + lTamanho % 2;
    if (oFim - oAqui < lOcupa) {
      oBom = false;
      return QByteArray();
    }
    QByteArray lTexto(oAqui, lTamanho);
    oAqui += lOcupa;
    return lTexto;
  }
  // Gives the pages read so far back to the system: everything read is copied out, and a big
  // book's copy, kept mapped to its end, would count twice in the start's memory.
  void Libera() {
    static const qint64 kPagina = sysconf(_SC_PAGESIZE);
    const qint64 lAte = (oAqui - oInicio) / kPagina * kPagina;
    if (lAte - oLiberado < kLiberaACada) return;
    madvise(const_cast<char*>(oInicio) + oLiberado, static_cast<size_t>(lAte - oLiberado), MADV_DONTNEED);
    oLiberado = lAte;
  }
  bool Bom() const { return oBom; }
  bool NoFim() const { return oAqui == oFim; }

private:
  static constexpr qint64 kLiberaACada = qint64(8) << 20;
  const char* oInicio;  // page-aligned, as the mapping gives it
  const char* oAqui;
  const char* oFim;
  qint64 oLiberado = 0;  // bytes from the start given back
  bool oBom = true;
};

// Names, units, categories and people repeat across the book: each is written once and read back
// shared, as the load shares them.
class TTextos {
public:
  qint32 Indice(const QString& aTexto) {
    // The load shares one text among all who show it, so its characters' address finds it
    // without hashing them; an equal text held apart is looked up by value.
    const void* lEndereco = aTexto.constData();
    auto e = oPorEndereco.constFind(lEndereco);
    if (e != oPorEndereco.constEnd()) return *e;
    auto i = oIndices.constFind(aTexto);
    if (i == oIndices.constEnd()) {
      i = oIndices.insert(aTexto, static_cast<qint32>(oTextos.size()));
      oTextos << aTexto;
    }
    if (!aTexto.isEmpty()) oPorEndereco.insert(lEndereco, *i);
    return *i;
  }
  const QStringList& Textos() const { return oTextos; }

private:
  QHash<const void*, qint32> oPorEndereco;
  QHash<QString, qint32> oIndices;
  QStringList oTextos;
};

// The files an end cut short (a second termination signal, a crash) left beside the copy of
// aArquivo while it wrote, beside aNova, the one being written now. One a few minutes younger than
// it may be another copy of the program's still writing, and is left to it. The file system's own
// times are compared, not the clock's.
void RemoveSobras(const QString& aArquivo, const QString& aNova) {
  const QFileInfo lCopia(aArquivo);
  const QFileInfo lNova(aNova);
  const QDateTime lAntes = lNova.lastModified().addSecs(-kIdadeDaSobra);
  for (const QFileInfo& lSobra :
       lCopia.absoluteDir().entryInfoList({lCopia.fileName() + QStringLiteral(".??????")}, QDir::Files))
    if (lSobra.fileName() != lNova.fileName() && lSobra.lastModified() < lAntes)
      QFile::remove(lSobra.absoluteFilePath());
}

}  // namespace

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

  // The shared texts first, so that a reader can share them as it goes; then the recipes, written
  // to the file as they are encoded.
  const TReceitaList& lLista = aCatalogo.ListReceitas();
  TTextos lTextos;
  for (const auto& r : lLista) {
    lTextos.Indice(r->Responsavel());
    lTextos.Indice(r->Categoria());
    for (const auto& i : r->LstIngrediente()) {
      lTextos.Indice(i->Descricao());
      lTextos.Indice(i->Unidade());
    }
  }
  TEscrita lCabeca(4096);
  lCabeca.Num<quint32>(kMagic);
  lCabeca.Num<quint32>(kFormato);
  lCabeca.Texto(aEstado.Banco);
  lCabeca.Texto(QString::fromLatin1(aEstado.Carimbo.toHex()));
  lCabeca.Num<qint64>(aEstado.Marca);
  lCabeca.Num<qint32>(static_cast<qint32>(aEstado.Vistos.size()));
  for (qint64 lVisto : aEstado.Vistos) lCabeca.Num<qint64>(lVisto);
  lCabeca.Num<qint32>(static_cast<qint32>(lTextos.Textos().size()));
  for (const QString& lTexto : lTextos.Textos()) lCabeca.Texto(lTexto);

  // Written beside and renamed over the old copy, so that a reader finds one whole copy or the
  // other. Not forced to the disk: a copy lost to a crash costs one start that reads the book.
  // What an end cut short left beside the copy goes first.
  QTemporaryFile lArquivo(aArquivo + QStringLiteral(".XXXXXX"));
  if (!lArquivo.open()) return false;
  RemoveSobras(aArquivo, lArquivo.fileName());
  lArquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (lArquivo.write(lCabeca.Bytes()) != lCabeca.Bytes().size()) return false;
  TEscrita lCorpo(qsizetype(1) << 20, &lArquivo);
  lCorpo.Num<qint32>(lLista.Count());
  for (const auto& r : lLista) {
    lCorpo.Num<qint32>(r->ID());
    lCorpo.Num<qint32>(r->Rendimeneto());
    lCorpo.Num<qint64>(r->DtCadastro().isValid() ? r->DtCadastro().date().toJulianDay() : INT64_MIN);
    lCorpo.Num<qint32>(lTextos.Indice(r->Responsavel()));
    lCorpo.Num<qint32>(lTextos.Indice(r->Categoria()));
    lCorpo.Texto(r->Titulo());
    lCorpo.Utf8(r->PreparoUtf8());
    lCorpo.Utf8(r->ObsUtf8());
    lCorpo.Num<qint32>(r->LstIngrediente().Count());
    for (const auto& i : r->LstIngrediente()) {
      lCorpo.Num<qint32>(lTextos.Indice(i->Descricao()));
      lCorpo.Num<qint32>(lTextos.Indice(i->Unidade()));
      lCorpo.Num<double>(i->Quantidade());
      lCorpo.Num<qint32>(i->ID());
    }
  }
  lCorpo.Num<quint32>(kMagic);
  if (!lCorpo.Fim() || !lArquivo.flush()) return false;
  QFile::remove(aArquivo);
  lArquivo.setAutoRemove(false);
  if (lArquivo.rename(aArquivo)) return true;
  lArquivo.remove();
  return false;
}

bool TCacheCatalogo::Le(const QString& aArquivo, const QString& aBanco, const QByteArray& aCarimbo, TEstado& aEstado,
                        std::vector<std::unique_ptr<TReceita>>& aReceitas) {
  if (aArquivo.isEmpty() || aCarimbo.isEmpty()) return false;
  QFile lArquivo(aArquivo);
  if (!lArquivo.open(QIODevice::ReadOnly) || lArquivo.size() == 0) return false;
  const uchar* lBytes = lArquivo.map(0, lArquivo.size());
  if (!lBytes) return false;
  TLeitura lIn(lBytes, lArquivo.size());

  TEstado lEstado;
  if (lIn.Num<quint32>() != kMagic || lIn.Num<quint32>() != kFormato) return false;
  lEstado.Banco = lIn.Texto();
  lEstado.Carimbo = QByteArray::fromHex(lIn.Texto().toLatin1());
  if (!lIn.Bom() || lEstado.Banco != aBanco || lEstado.Carimbo != aCarimbo) return false;
  lEstado.Marca = lIn.Num<qint64>();
  const qint32 lVistos = lIn.Num<qint32>();
  for (qint32 v = 0; v < lVistos && lIn.Bom(); ++v) lEstado.Vistos.insert(lIn.Num<qint64>());
  const qint32 lQuantosTextos = lIn.Num<qint32>();
  QStringList lTextos;
  for (qint32 t = 0; t < lQuantosTextos && lIn.Bom(); ++t) lTextos << lIn.Texto();
  bool lBom = lIn.Bom() && lVistos >= 0 && lQuantosTextos >= 0;
  auto lTexto = [&](qint32 aIndice) -> QString {
    if (aIndice < 0 || aIndice >= lTextos.size()) {
      lBom = false;
      return {};
    }
    return lTextos[aIndice];
  };

  // One date-time a distinct date, as the load makes them, and one name and unit shared by the
  // lines that show them.
  QHash<qint64, QDateTime> lDatas;
  QHash<qint64, TIngrediente> lModelos;
  std::vector<std::unique_ptr<TReceita>> lReceitas;
  const qint32 lQuantas = lIn.Num<qint32>();
  lBom = lBom && lQuantas >= 0;
  for (qint32 n = 0; n < lQuantas && lBom; ++n) {
    auto r = std::make_unique<TReceita>();
    r->SetID(lIn.Num<qint32>());
    r->SetRendimeneto(lIn.Num<qint32>());
    const qint64 lDia = lIn.Num<qint64>();
    auto lData = lDatas.find(lDia);
    if (lData == lDatas.end())
      lData = lDatas.insert(lDia, lDia == INT64_MIN ? QDateTime() : QDateTime(QDate::fromJulianDay(lDia), QTime(0, 0)));
    r->SetDtCadastro(*lData);
    r->SetResponsavel(lTexto(lIn.Num<qint32>()));
    r->SetCategoria(lTexto(lIn.Num<qint32>()));
    r->SetTitulo(lIn.Texto());
    r->SetPreparoUtf8(lIn.Utf8());
    r->SetObsUtf8(lIn.Utf8());
    const qint32 lLinhas = lIn.Num<qint32>();
    lBom = lBom && lIn.Bom() && lLinhas >= 0;
    for (qint32 l = 0; l < lLinhas && lBom; ++l) {
      auto i = std::make_unique<TIngrediente>();
      const qint32 lDescricao = lIn.Num<qint32>(), lUnidade = lIn.Num<qint32>();
      auto lModelo = lModelos.find((qint64(lDescricao) << 32) | quint32(lUnidade));
      if (lModelo == lModelos.end()) {
        lModelo = lModelos.insert((qint64(lDescricao) << 32) | quint32(lUnidade), TIngrediente());
        lModelo->SetDescricao(lTexto(lDescricao));
        lModelo->SetUnidade(lTexto(lUnidade));
      }
      i->SetTextosDe(*lModelo);
      i->SetQuantidade(lIn.Num<double>());
      i->SetID(lIn.Num<qint32>());
      lBom = lBom && lIn.Bom();
      r->LstIngrediente().Add(std::move(i));
    }
    lReceitas.push_back(std::move(r));
    lIn.Libera();
  }
  if (!lBom || lIn.Num<quint32>() != kMagic || !lIn.Bom() || !lIn.NoFim()) return false;
  aEstado = std::move(lEstado);
  aReceitas = std::move(lReceitas);
  return true;
}
