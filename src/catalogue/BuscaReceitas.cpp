// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/BuscaReceitas.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The folding of one character, for the characters of the Latin alphabets; others fold with
// their whole text.
constexpr char16_t kTabela = 0x0250;

QString DobraLento(const QString& aTexto) {
  // Compatibility decomposition splits "ú" into "u" and its accent (and "ﬁ" into "fi"); the
  // accents are the non-spacing marks that are dropped.
  const QString lDecomposto = aTexto.normalized(QString::NormalizationForm_KD);
  QString lSemAcento;
  lSemAcento.reserve(lDecomposto.size());
  for (const QChar c : lDecomposto)
    if (c.category() != QChar::Mark_NonSpacing) lSemAcento += c;
  return lSemAcento.toCaseFolded();
}

// Decomposition works character by character, so a table of single characters gives the same as
// folding the text; it spares the normalisation, the dear part of preparing a large book.
const std::array<QString, kTabela>& Tabela() {
  static const std::array<QString, kTabela> kDobras = [] {
    std::array<QString, kTabela> t;
    for (char16_t c = 0; c < kTabela; ++c) t[c] = DobraLento(QString(QChar(c)));
    return t;
  }();
  return kDobras;
}

// The same table in UTF-8, for the search's own text.
const std::array<QByteArray, kTabela>& TabelaUtf8() {
  static const std::array<QByteArray, kTabela> kDobras = [] {
    std::array<QByteArray, kTabela> t;
    for (char16_t c = 0; c < kTabela; ++c) t[c] = Tabela()[c].toUtf8();
    return t;
  }();
  return kDobras;
}

// Appends aTexto folded to aDestino in UTF-8.
void DobraEmUtf8(QByteArray& aDestino, const QString& aTexto) {
  const auto& kDobras = TabelaUtf8();
  for (qsizetype i = 0; i < aTexto.size(); ++i) {
    const char16_t u = aTexto[i].unicode();
    if (u >= kTabela) {
      aDestino += DobraLento(aTexto.sliced(i)).toUtf8();
      return;
    }
    if (u < 0x80)
      aDestino += static_cast<char>(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
    else
      aDestino += kDobras[u];
  }
}

// The longest folding of one character of the table, in UTF-8 bytes.
qsizetype MaiorDobraUtf8() {
  static const qsizetype kMaior = [] {
    qsizetype lMaior = 1;
    for (const QByteArray& d : TabelaUtf8()) lMaior = std::max(lMaior, d.size());
    return lMaior;
  }();
  return kMaior;
}

// The same from a UTF-8 text: ASCII folds byte by byte and the two-byte characters of the table
// through it, written through aRascunho and appended at once; from the first other character on,
// the rest folds as a text.
void DobraEmUtf8(QByteArray& aDestino, QByteArrayView aTexto, std::string& aRascunho) {
  const auto& kDobras = TabelaUtf8();
  const qsizetype n = aTexto.size();
  aRascunho.resize(static_cast<size_t>(n * MaiorDobraUtf8()));
  char* p = aRascunho.data();
  qsizetype i = 0;
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(aTexto[i]);
    if (c < 0x80) {
      *p++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : static_cast<char>(c);
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF && i + 1 < n) {
      const auto d = static_cast<unsigned char>(aTexto[i + 1]);
      const char16_t u = static_cast<char16_t>(((c & 0x1F) << 6) | (d & 0x3F));
      if ((d & 0xC0) == 0x80 && u < kTabela) {
        const QByteArray& lDobra = kDobras[u];
        std::memcpy(p, lDobra.constData(), static_cast<size_t>(lDobra.size()));
        p += lDobra.size();
        ++i;
        continue;
      }
    }
    break;
  }
  aDestino.append(aRascunho.data(), p - aRascunho.data());
  if (i < n) DobraEmUtf8(aDestino, QString::fromUtf8(aTexto.sliced(i)));
}

void DobraEmUtf8(QByteArray& aDestino, const QString& aTexto, std::string&) { DobraEmUtf8(aDestino, aTexto); }

}  // namespace

// Appends aTexto folded to aDestino.
void DobraEm(QString& aDestino, const QString& aTexto) {
  const auto& kDobras = Tabela();
  for (qsizetype i = 0; i < aTexto.size(); ++i) {
    const char16_t u = aTexto[i].unicode();
    if (u >= kTabela) {
      aDestino += DobraLento(aTexto.sliced(i));
      return;
    }
    if (u < 0x80)
      aDestino += QChar(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
    else
      aDestino += kDobras[u];
  }
}

QString DobraTexto(const QString& aTexto) {
  QString s;
  s.reserve(aTexto.size());
  DobraEm(s, aTexto);
  return s;
}

QString OndeAchouTexto(unsigned aOnde) {
  static const struct {
    unsigned Flag;
    const char* Nome;
  } kNomes[] = {{oaTitulo, "título"},
                {oaCategoria, "categoria"},
                {oaIngrediente, "ingrediente"},
                {oaPreparo, "preparo"},
                {oaObs, "observações"}};
  QStringList lPartes;
  for (const auto& n : kNomes)
    if (aOnde & n.Flag) lPartes << QString::fromUtf8(n.Nome);
  return lPartes.join(QStringLiteral(", "));
}

TBuscaReceitas::TBuscaReceitas(const TReceitaMain& aCatalogo) {
  const TReceitaList& lLista = aCatalogo.ListReceitas();
  // Sized once for the whole book: grown step by step, the text would at its last step be held
  // twice. Folding keeps nearly every Latin text's length, and most of it is ASCII.
  qsizetype lTamanho = 0;
  for (const auto& r : lLista) {
    lTamanho += r->Titulo().size() + r->Categoria().size() + r->PreparoUtf8().size() + r->ObsUtf8().size() + 5;
    for (const auto& i : r->LstIngrediente()) lTamanho += i->Descricao().size() + 1;
  }
  oTexto.reserve(lTamanho + lTamanho / 32);
  oFins.reserve(static_cast<size_t>(lLista.Count()));
  std::string lRascunho;
  const auto Campo = [&](const auto& aCampo) {
    oTexto += '\n';
    DobraEmUtf8(oTexto, aCampo, lRascunho);
  };
  const auto Fim = [&] { return static_cast<quint32>(oTexto.size()); };
  for (const auto& r : lLista) {
    std::array<quint32, 5> lFim;
    Campo(r->Titulo());
    lFim[0] = Fim();
    Campo(r->Categoria());
    lFim[1] = Fim();
    for (const auto& i : r->LstIngrediente()) Campo(i->Descricao());
    lFim[2] = Fim();
    Campo(QByteArrayView(r->PreparoUtf8()));
    lFim[3] = Fim();
    Campo(QByteArrayView(r->ObsUtf8()));
    lFim[4] = Fim();
    oFins.push_back(lFim);
  }
  oTexto.squeeze();
}

unsigned TBuscaReceitas::Campos(QByteArrayView aPalavra, size_t aReceita, qsizetype aDe) const {
  const auto& lFim = oFins[aReceita];
  // Only this recipe's text, so that a miss stops at its end.
  const QByteArrayView lTexto = QByteArrayView(oTexto).first(lFim[4]);
  unsigned lOnde = oaNenhum;
  for (qsizetype lPos = lTexto.indexOf(aPalavra, aDe); lPos >= 0; lPos = lTexto.indexOf(aPalavra, lPos)) {
    // After a hit, go on from the next field: every field the word occurs in is found with no
    // more scanning than one pass over the recipe.
    size_t f = 0;
    while (lPos >= lFim[f]) ++f;
    lOnde |= 1u << f;
    lPos = lFim[f];
  }
  return lOnde;
}

std::vector<TAchado> TBuscaReceitas::Busca(const QString& aTexto) const {
  const QStringList lPalavras =
      DobraTexto(aTexto).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  std::vector<TAchado> lAchados;
  if (lPalavras.isEmpty()) {
    for (size_t r = 0; r < oFins.size(); ++r) lAchados.push_back({static_cast<int>(r), oaNenhum});
    return lAchados;
  }
  // The first word is scanned once through the whole book; the others only in the recipes it found.
  const QByteArray lPrimeira = lPalavras.first().toUtf8();
  const QByteArrayView lTexto(oTexto);
  size_t r = 0;
  for (qsizetype lPos = lTexto.indexOf(lPrimeira); lPos >= 0; lPos = lTexto.indexOf(lPrimeira, oFins[r][4])) {
    while (lPos >= oFins[r][4]) ++r;
    lAchados.push_back({static_cast<int>(r), Campos(lPrimeira, r, lPos)});
    if (r + 1 == oFins.size()) break;
  }
  for (qsizetype p = 1; p < lPalavras.size(); ++p) {
    const QByteArray lPalavra = lPalavras[p].toUtf8();
    std::erase_if(lAchados, [&](TAchado& a) {
      const size_t lReceita = static_cast<size_t>(a.Indice);
      const unsigned lOnde = Campos(lPalavra, lReceita, Inicio(lReceita));
      a.Onde |= lOnde;
      return lOnde == oaNenhum;
    });
  }
  return lAchados;
}
