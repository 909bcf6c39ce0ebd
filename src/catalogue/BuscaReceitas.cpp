// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/BuscaReceitas.h"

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
  const QChar lQuebra = QLatin1Char('\n');
  oFins.reserve(static_cast<size_t>(aCatalogo.ListReceitas().Count()));
  for (const auto& r : aCatalogo.ListReceitas()) {
    std::array<qsizetype, 5> lFim;
    const auto Campo = [&](const QString& aCampo) {
      oTexto += lQuebra;
      DobraEm(oTexto, aCampo);
    };
    Campo(r->Titulo());
    lFim[0] = oTexto.size();
    Campo(r->Categoria());
    lFim[1] = oTexto.size();
    for (const auto& i : r->LstIngrediente()) Campo(i->Descricao());
    lFim[2] = oTexto.size();
    Campo(r->Preparo());
    lFim[3] = oTexto.size();
    Campo(r->Obs());
    lFim[4] = oTexto.size();
    oFins.push_back(lFim);
  }
}

unsigned TBuscaReceitas::Campos(QStringView aPalavra, size_t aReceita, qsizetype aDe) const {
  const auto& lFim = oFins[aReceita];
  // Only this recipe's text, so that a miss stops at its end.
  const QStringView lTexto = QStringView(oTexto).first(lFim[4]);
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
  const QString& lPrimeira = lPalavras.first();
  size_t r = 0;
  for (qsizetype lPos = oTexto.indexOf(lPrimeira); lPos >= 0; lPos = oTexto.indexOf(lPrimeira, oFins[r][4])) {
    while (lPos >= oFins[r][4]) ++r;
    lAchados.push_back({static_cast<int>(r), Campos(lPrimeira, r, lPos)});
    if (r + 1 == oFins.size()) break;
  }
  for (qsizetype p = 1; p < lPalavras.size(); ++p) {
    const QString& lPalavra = lPalavras[p];
    std::erase_if(lAchados, [&](TAchado& a) {
      const size_t lReceita = static_cast<size_t>(a.Indice);
      const unsigned lOnde = Campos(lPalavra, lReceita, Inicio(lReceita));
      a.Onde |= lOnde;
      return lOnde == oaNenhum;
    });
  }
  return lAchados;
}
