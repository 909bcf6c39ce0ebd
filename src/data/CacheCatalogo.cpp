// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CacheCatalogo.h"

#include "catalogue/uReceita.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x4D584354;  // "MXCT"
constexpr quint32 kFormato = 4;
// How far a reading of the copy goes before it gives the pages it read back.
constexpr qint64 kLiberaACada = qint64(8) << 20;
// Leftovers of an end cut short younger than this may be another copy of the program's writing.
constexpr qint64 kIdadeDaSobra = 600;  // seconds

qint64 Pagina() {
  static const qint64 kPagina = sysconf(_SC_PAGESIZE);
  return kPagina;
}
// The checksum that ends the copy: the CRC-32 of every byte before it. It finds any change made
// to the copy since it was written; what keeps other users from writing one is the folder's rule
// below, which no checksum that anybody can compute would replace.
constexpr qsizetype kSoma = sizeof(quint32);

quint32 Soma(quint32 aSoma, const char* aBytes, qsizetype aTamanho) {
  return static_cast<quint32>(crc32_z(aSoma, reinterpret_cast<const Bytef*>(aBytes), static_cast<z_size_t>(aTamanho)));
}

// A descriptor closed when it goes.
class TDescritor {
public:
  explicit TDescritor(int aFd = -1) : oFd(aFd) {}
  ~TDescritor() {
    if (oFd >= 0) close(oFd);
  }
  TDescritor(const TDescritor&) = delete;
  TDescritor& operator=(const TDescritor&) = delete;
  int Fd() const { return oFd; }

private:
  int oFd;
};

// Nothing but this user may have put anything in the copy's folder, nor read what is there: a
// real folder (not a link) of this user that nobody else may enter, the rule the engine's lock
// folder keeps. Anything else is left as it is, and no copy is read or written there. The folder
// is opened once and every file is reached through it, so it cannot be swapped between look and use.
int AbrePasta(const QString& aPasta, bool aCria) {
  const QByteArray lPasta = QFile::encodeName(aPasta);
  if (aCria) {
    QDir().mkpath(QFileInfo(aPasta).absolutePath());
    // Made here with no access for others; one that is there already is judged as it stands.
    mkdir(lPasta.constData(), 0700);
  }
  const int lFd = open(lPasta.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (lFd < 0) return -1;
  struct stat lInfo;
  if (fstat(lFd, &lInfo) != 0 || !S_ISDIR(lInfo.st_mode) || lInfo.st_uid != geteuid() ||
      (lInfo.st_mode & (S_IRWXG | S_IRWXO))) {
    close(lFd);
    return -1;
  }
  return lFd;
}

// The copy's bytes, mapped from a regular file of this user reached without a link.
class TMapa {
public:
  TMapa(int aPasta, const QByteArray& aNome) {
    const TDescritor lFd(openat(aPasta, aNome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat lInfo;
    if (lFd.Fd() < 0 || fstat(lFd.Fd(), &lInfo) != 0 || !S_ISREG(lInfo.st_mode) || lInfo.st_uid != geteuid() ||
        lInfo.st_size <= 0)
      return;
    void* lBytes = mmap(nullptr, static_cast<size_t>(lInfo.st_size), PROT_READ, MAP_PRIVATE, lFd.Fd(), 0);
    if (lBytes == MAP_FAILED) return;
    oBytes = static_cast<const uchar*>(lBytes);
    oTamanho = lInfo.st_size;
  }
  ~TMapa() {
    if (oBytes) munmap(const_cast<uchar*>(oBytes), static_cast<size_t>(oTamanho));
  }
  TMapa(const TMapa&) = delete;
  TMapa& operator=(const TMapa&) = delete;
  const uchar* Bytes() const { return oBytes; }
  qint64 Tamanho() const { return oTamanho; }

private:
  const uchar* oBytes = nullptr;
  qint64 oTamanho = 0;
};

// The copy's bytes, in this machine's order: it is read back only where it was written. Every
// field takes a multiple of two bytes, so the characters of a text always start on a boundary of
// their size.
class TEscrita {
public:
  // Into memory, or, with aDestino, handed to it a block at a time: a big book's copy is hundreds
  // of megabytes, which the end of the program should not hold all at once.
  explicit TEscrita(qsizetype aReserva, std::function<void(const QByteArray&)> aDestino = {})
      : oDestino(std::move(aDestino)) {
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
  // Hands on what is left.
  void Fim() {
    if (oDestino && !oBytes.isEmpty()) oDestino(oBytes);
    oBytes.clear();
  }

private:
  static constexpr qsizetype kBloco = qsizetype(1) << 20;
  void Escoa() {
    if (oDestino && oBytes.size() >= kBloco) Fim();
  }
  QByteArray oBytes;
  std::function<void(const QByteArray&)> oDestino;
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
    const qint64 lAte = (oAqui - oInicio) / Pagina() * Pagina();
    if (lAte - oLiberado < kLiberaACada) return;
    madvise(const_cast<char*>(oInicio) + oLiberado, static_cast<size_t>(lAte - oLiberado), MADV_DONTNEED);
    oLiberado = lAte;
  }
  bool Bom() const { return oBom; }
  bool NoFim() const { return oAqui == oFim; }
  qint64 Resta() const { return oFim - oAqui; }

private:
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

// The files an end cut short (a second termination signal, a crash) left in the folder aPasta
// beside the copy aNome while it wrote, beside aNova, the one being written now. One a few minutes
// younger than it may be another copy of the program's still writing, and is left to it. The file
// system's own times are compared, not the clock's.
void RemoveSobras(int aPasta, const QByteArray& aNome, const QByteArray& aNova) {
  struct stat lNova;
  if (fstatat(aPasta, aNova.constData(), &lNova, AT_SYMLINK_NOFOLLOW) != 0) return;
  const int lFd = dup(aPasta);
  if (lFd < 0) return;
  DIR* lPasta = fdopendir(lFd);
  if (!lPasta) {
    close(lFd);
    return;
  }
  const QByteArray lPrefixo = aNome + '.';
  while (const dirent* lEntrada = readdir(lPasta)) {
    const QByteArray lSobra(lEntrada->d_name);
    struct stat lInfo;
    if (!lSobra.startsWith(lPrefixo) || lSobra == aNova || lSobra.size() == lPrefixo.size()) continue;
    if (fstatat(aPasta, lSobra.constData(), &lInfo, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(lInfo.st_mode)) continue;
    if (lInfo.st_mtim.tv_sec < lNova.st_mtim.tv_sec - kIdadeDaSobra) unlinkat(aPasta, lSobra.constData(), 0);
  }
  closedir(lPasta);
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
  const TDescritor lPasta(AbrePasta(QFileInfo(aArquivo).absolutePath(), true));
  if (lPasta.Fd() < 0) return false;

  // The shared texts first, so that a reader can share them as it goes; then the recipes, handed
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
  const QByteArray lNome = QFile::encodeName(QFileInfo(aArquivo).fileName());
  QByteArray lTemporario;
  int lFd = -1;
  for (int lTentativa = 0; lFd < 0 && lTentativa < 8; ++lTentativa) {
    lTemporario = lNome + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    lFd = openat(lPasta.Fd(), lTemporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lFd < 0 && errno != EEXIST) return false;
  }
  if (lFd < 0) return false;
  RemoveSobras(lPasta.Fd(), lNome, lTemporario);
  bool lEscrito = true;
  {
    const TDescritor lArquivo(lFd);
    quint32 lSoma = 0;
    const auto lGrava = [&](const QByteArray& aBytes) {
      lSoma = Soma(lSoma, aBytes.constData(), aBytes.size());
      const char* lAqui = aBytes.constData();
      qsizetype lFalta = aBytes.size();
      while (lEscrito && lFalta > 0) {
        const ssize_t lFeito = write(lArquivo.Fd(), lAqui, static_cast<size_t>(lFalta));
        if (lFeito < 0 && errno == EINTR) continue;
        lEscrito = lFeito > 0;
        lAqui += lFeito;
        lFalta -= lFeito;
      }
    };
    lGrava(lCabeca.Bytes());
    TEscrita lCorpo(qsizetype(1) << 20, lGrava);
    lCorpo.Num<qint32>(lLista.Count());
    for (const auto& r : lLista) {
      if (!lEscrito) break;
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
    lCorpo.Fim();
    TEscrita lPe(kSoma);
    lPe.Num<quint32>(lSoma);
    lGrava(lPe.Bytes());
  }
  if (lEscrito && renameat(lPasta.Fd(), lTemporario.constData(), lPasta.Fd(), lNome.constData()) == 0) return true;
  unlinkat(lPasta.Fd(), lTemporario.constData(), 0);
  return false;
}

bool TCacheCatalogo::Le(const QString& aArquivo, const QString& aBanco, const QByteArray& aCarimbo, TEstado& aEstado,
                        std::vector<std::unique_ptr<TReceita>>& aReceitas) {
  if (aArquivo.isEmpty() || aCarimbo.isEmpty()) return false;
  const TDescritor lPasta(AbrePasta(QFileInfo(aArquivo).absolutePath(), false));
  if (lPasta.Fd() < 0) return false;
  const TMapa lArquivo(lPasta.Fd(), QFile::encodeName(QFileInfo(aArquivo).fileName()));
  if (!lArquivo.Bytes() || lArquivo.Tamanho() <= kSoma) return false;
  // Every byte is checked before any is believed.
  const char* lFim = reinterpret_cast<const char*>(lArquivo.Bytes()) + lArquivo.Tamanho() - kSoma;
  quint32 lSoma = 0;
  std::memcpy(&lSoma, lFim, sizeof lSoma);
  // A block at a time, each given back once summed: the reading below maps them in again one by one.
  quint32 lCalculada = 0;
  const char* lInicio = reinterpret_cast<const char*>(lArquivo.Bytes());
  for (qint64 lDe = 0, lTotal = lArquivo.Tamanho() - kSoma; lDe < lTotal; lDe += kLiberaACada) {
    const qint64 lAte = std::min(lTotal, lDe + kLiberaACada);
    lCalculada = Soma(lCalculada, lInicio + lDe, lAte - lDe);
    madvise(const_cast<char*>(lInicio) + lDe, static_cast<size_t>((lAte - lDe) / Pagina() * Pagina()), MADV_DONTNEED);
  }
  if (lCalculada != lSoma) return false;
  TLeitura lIn(lArquivo.Bytes(), lArquivo.Tamanho() - kSoma);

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
    // A count the file's own bytes could not hold is no reason to ask for room.
    if (lBom && lLinhas <= lIn.Resta() / 20) r->LstIngrediente().Reserve(lLinhas);
    for (qint32 l = 0; l < lLinhas && lBom; ++l) {
      auto i = std::make_unique<TIngrediente>();
      const qint32 lDescricao = lIn.Num<qint32>(), lUnidade = lIn.Num<qint32>();
      const qint64 lChave = (qint64(lDescricao) << 32) | quint32(lUnidade);
      auto lModelo = lModelos.find(lChave);
      if (lModelo == lModelos.end()) {
        lModelo = lModelos.insert(lChave, TIngrediente());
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
