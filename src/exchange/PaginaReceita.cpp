// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PaginaReceita.h"

#include "exchange/ImagensReceita.h"
#include "exchange/JsonLd.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

// A page's text: UTF-8 unless its head says another charset that Latin-1 reads.
QString TextoDaPagina(const QByteArray& aHtml) {
  static const QRegularExpression kCharset(QStringLiteral("<meta[^>]+charset\\s*=\\s*[\"']?\\s*([a-zA-Z0-9_-]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
  const QString lCabeca = QString::fromLatin1(aHtml.left(4096));
  const QString lNome = kCharset.match(lCabeca).captured(1).toLower();
  if (lNome == u"iso-8859-1" || lNome == u"latin1" || lNome == u"windows-1252") return QString::fromLatin1(aHtml);
  return QString::fromUtf8(aHtml);
}

// The first Recipe anywhere in the value, depth first: in an @graph, a list, under mainEntity or any
// other property. A page's blocks are small; the depth is bounded all the same.
std::optional<QJsonObject> AchaRecipe(const QJsonValue& aValue, int aProfundidade = 0) {
  if (aProfundidade > 32) return std::nullopt;
  if (aValue.isArray()) {
    for (const QJsonValue& lItem : aValue.toArray())
      if (auto lAchada = AchaRecipe(lItem, aProfundidade + 1)) return lAchada;
  } else if (aValue.isObject()) {
    const QJsonObject lObjeto = aValue.toObject();
    if (IsRecipe(lObjeto)) return lObjeto;
    for (auto it = lObjeto.begin(); it != lObjeto.end(); ++it)
      if (auto lAchada = AchaRecipe(it.value(), aProfundidade + 1)) return lAchada;
  }
  return std::nullopt;
}

// ---- Microdata: a small tree of the page's elements, enough to read itemscope and itemprop.

struct TElemento {
  QString Tag;
  QHash<QString, QString> Atributos;
  QString Texto;  // the text directly inside, and after each child, in order
  std::vector<std::unique_ptr<TElemento>> Filhos;
  TElemento* Pai = nullptr;
  bool Escopo() const { return Atributos.contains(QStringLiteral("itemscope")); }
};

QHash<QString, QString> Atributos(const QString& aTexto) {
  static const QRegularExpression kAtributo(
      QStringLiteral("([a-zA-Z_:][-a-zA-Z0-9_:.]*)(?:\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`]+)))?"));
  QHash<QString, QString> lAtributos;
  for (auto it = kAtributo.globalMatch(aTexto); it.hasNext();) {
    const auto lMatch = it.next();
    const QString lValor = !lMatch.captured(2).isNull()   ? lMatch.captured(2)
                           : !lMatch.captured(3).isNull() ? lMatch.captured(3)
                                                          : lMatch.captured(4);
    lAtributos.insert(lMatch.captured(1).toLower(), TextoHtml(lValor));
  }
  return lAtributos;
}

// Elements nest at most this deep; deeper ones are taken as siblings. A page's reading then costs
// no more than its length, whatever its tags, and no walk of the tree runs out of stack.
constexpr int kProfundidade = 256;

// The page's elements, read in one pass: each "<" is looked at once, a tag ends at the next ">",
// a comment at the next "-->", a script or style at its end tag; where one of them never ends, the
// page's reading ends there.
std::unique_ptr<TElemento> Arvore(const QString& aHtml) {
  static const QRegularExpression kNome(QStringLiteral("^<(/?)([a-zA-Z][a-zA-Z0-9-]*)"));
  static const QSet<QString> kVazios{QStringLiteral("meta"),   QStringLiteral("img"), QStringLiteral("link"),
                                     QStringLiteral("br"),     QStringLiteral("hr"),  QStringLiteral("input"),
                                     QStringLiteral("source"), QStringLiteral("wbr"), QStringLiteral("area")};
  auto lRaiz = std::make_unique<TElemento>();
  TElemento* lAtual = lRaiz.get();
  int lNivel = 0;
  qsizetype lPos = 0;
  for (;;) {
    const qsizetype lMenor = aHtml.indexOf(u'<', lPos);
    if (lMenor < 0) {
      lAtual->Texto += QStringView(aHtml).mid(lPos);
      break;
    }
    lAtual->Texto += QStringView(aHtml).mid(lPos, lMenor - lPos);
    if (QStringView(aHtml).mid(lMenor, 4) == u"<!--") {
      const qsizetype lFim = aHtml.indexOf(QStringLiteral("-->"), lMenor + 4);
      if (lFim < 0) break;
      lPos = lFim + 3;
      continue;
    }
    const qsizetype lMaior = aHtml.indexOf(u'>', lMenor);
    if (lMaior < 0) break;
    const QString lMarca = aHtml.mid(lMenor, lMaior - lMenor);
    const QRegularExpressionMatch lMatch = kNome.match(lMarca);
    lPos = lMaior + 1;
    if (!lMatch.hasMatch()) {
      lAtual->Texto += lMarca + u'>';  // "a < b > c" is text
      continue;
    }
    const QString lTag = lMatch.captured(2).toLower();
    if (lMatch.captured(1) == u"/") {
      // Closes the nearest open element of that name; a stray end tag is passed over.
      int lSobe = 0;
      for (TElemento* e = lAtual; e && e != lRaiz.get(); e = e->Pai, ++lSobe)
        if (e->Tag == lTag) {
          lAtual = e->Pai;
          lNivel -= lSobe + 1;
          lAtual->Texto += u' ';
          break;
        }
      continue;
    }
    auto lNovo = std::make_unique<TElemento>();
    lNovo->Tag = lTag;
    lNovo->Atributos = Atributos(lMarca.mid(lMatch.capturedEnd()));
    lNovo->Pai = lAtual;
    TElemento* lFilho = lNovo.get();
    lAtual->Filhos.push_back(std::move(lNovo));
    if (lTag == u"script" || lTag == u"style") {
      // Their text is no page text: skipped up to their end tag.
      const qsizetype lFim = aHtml.indexOf(QStringLiteral("</%1").arg(lTag), lPos, Qt::CaseInsensitive);
      if (lFim < 0) break;
      lPos = lFim;
      continue;
    }
    if (!kVazios.contains(lTag) && !lMarca.endsWith(u'/') && lNivel < kProfundidade) {
      lAtual = lFilho;
      ++lNivel;
    }
  }
  return lRaiz;
}

void TextoDe(const TElemento& aElemento, QString& aTexto) {
  // Block elements end a line of their own.
  static const QSet<QString> kBlocos{QStringLiteral("p"),  QStringLiteral("li"), QStringLiteral("div"),
                                     QStringLiteral("br"), QStringLiteral("h1"), QStringLiteral("h2"),
                                     QStringLiteral("h3"), QStringLiteral("tr")};
  aTexto += aElemento.Texto;
  for (const auto& lFilho : aElemento.Filhos) {
    if (lFilho->Tag == u"script" || lFilho->Tag == u"style") continue;
    TextoDe(*lFilho, aTexto);
    if (kBlocos.contains(lFilho->Tag)) aTexto += u'\n';
  }
}

// An itemprop's value as microdata reads it.
QString Valor(const TElemento& aElemento, const QUrl& aEndereco) {
  const auto lAtributo = [&](const char* aNome) { return aElemento.Atributos.value(QString::fromLatin1(aNome)); };
  if (aElemento.Atributos.contains(QStringLiteral("content"))) return lAtributo("content");
  if (aElemento.Tag == u"img" || aElemento.Tag == u"source")
    return aEndereco.resolved(QUrl(lAtributo("src"))).toString();
  if (aElemento.Tag == u"a" || aElemento.Tag == u"link") return aEndereco.resolved(QUrl(lAtributo("href"))).toString();
  if (aElemento.Tag == u"time" && aElemento.Atributos.contains(QStringLiteral("datetime")))
    return lAtributo("datetime");
  QString lTexto;
  TextoDe(aElemento, lTexto);
  QStringList lLinhas;
  for (const QString& lLinha : TextoHtml(lTexto).split(u'\n'))
    if (!lLinha.simplified().isEmpty()) lLinhas << lLinha.simplified();
  return lLinhas.join(u'\n');
}

const TElemento* AchaEscopoReceita(const TElemento& aElemento) {
  if (aElemento.Escopo() &&
      aElemento.Atributos.value(QStringLiteral("itemtype")).contains(QStringLiteral("schema.org/Recipe")))
    return &aElemento;
  for (const auto& lFilho : aElemento.Filhos)
    if (const TElemento* lAchado = AchaEscopoReceita(*lFilho)) return lAchado;
  return nullptr;
}

// The item's properties: an element that opens an item of its own gives its whole text to the
// property it is, and keeps its properties to itself.
void Propriedades(const TElemento& aElemento, const QUrl& aEndereco, QHash<QString, QStringList>& aValores,
                  QStringList& aOrdem) {
  for (const auto& lFilho : aElemento.Filhos) {
    const QString lNomes = lFilho->Atributos.value(QStringLiteral("itemprop"));
    for (const QString& lNome : lNomes.split(u' ', Qt::SkipEmptyParts)) {
      if (!aValores.contains(lNome)) aOrdem << lNome;
      aValores[lNome] << Valor(*lFilho, aEndereco);
    }
    if (!lFilho->Escopo()) Propriedades(*lFilho, aEndereco, aValores, aOrdem);
  }
}

std::optional<QJsonObject> ReceitaDosMicrodados(const QString& aHtml, const QUrl& aEndereco) {
  const auto lRaiz = Arvore(aHtml);
  const TElemento* lEscopo = AchaEscopoReceita(*lRaiz);
  if (!lEscopo) return std::nullopt;
  QHash<QString, QStringList> lValores;
  QStringList lOrdem;
  Propriedades(*lEscopo, aEndereco, lValores, lOrdem);
  QJsonObject lReceita;
  lReceita.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
  const auto lTexto = [&](const char* aNome) { return lValores.value(QString::fromLatin1(aNome)).value(0); };
  const auto lLista = [&](const char* aNome) {
    return QJsonArray::fromStringList(lValores.value(QString::fromLatin1(aNome)));
  };
  lReceita.insert(QStringLiteral("name"), lTexto("name"));
  if (lValores.contains(QStringLiteral("recipeYield")))
    lReceita.insert(QStringLiteral("recipeYield"), lLista("recipeYield"));
  if (lValores.contains(QStringLiteral("recipeCategory")))
    lReceita.insert(QStringLiteral("recipeCategory"), lLista("recipeCategory"));
  lReceita.insert(QStringLiteral("recipeIngredient"), lValores.contains(QStringLiteral("recipeIngredient"))
                                                          ? lLista("recipeIngredient")
                                                          : lLista("ingredients"));
  if (lValores.contains(QStringLiteral("recipeInstructions")))
    lReceita.insert(QStringLiteral("recipeInstructions"), lLista("recipeInstructions"));
  if (lValores.contains(QStringLiteral("description")))
    lReceita.insert(QStringLiteral("description"), lTexto("description"));
  if (lValores.contains(QStringLiteral("image"))) lReceita.insert(QStringLiteral("image"), lLista("image"));
  return lReceita;
}

}  // namespace

QString TextoHtml(const QString& aHtml) {
  static const QRegularExpression kReferencia(
      QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z][a-zA-Z0-9]{1,31});"));
  static const QHash<QString, QString> kNomes{
      {QStringLiteral("amp"), QStringLiteral("&")},    {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("gt"), QStringLiteral(">")},     {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("apos"), QStringLiteral("'")},   {QStringLiteral("nbsp"), QStringLiteral(" ")},
      {QStringLiteral("frac12"), QStringLiteral("½")}, {QStringLiteral("frac14"), QStringLiteral("¼")},
      {QStringLiteral("frac34"), QStringLiteral("¾")}, {QStringLiteral("deg"), QStringLiteral("°")},
      {QStringLiteral("ccedil"), QStringLiteral("ç")}, {QStringLiteral("atilde"), QStringLiteral("ã")},
      {QStringLiteral("otilde"), QStringLiteral("õ")}, {QStringLiteral("aacute"), QStringLiteral("á")},
      {QStringLiteral("eacute"), QStringLiteral("é")}, {QStringLiteral("iacute"), QStringLiteral("í")},
      {QStringLiteral("oacute"), QStringLiteral("ó")}, {QStringLiteral("uacute"), QStringLiteral("ú")},
      {QStringLiteral("acirc"), QStringLiteral("â")},  {QStringLiteral("ecirc"), QStringLiteral("ê")},
      {QStringLiteral("ocirc"), QStringLiteral("ô")},  {QStringLiteral("agrave"), QStringLiteral("à")},
      {QStringLiteral("ndash"), QStringLiteral("–")},  {QStringLiteral("mdash"), QStringLiteral("—")},
  };
  // Tags out, each "<" looked at once: one that never closes leaves the rest as it stands.
  QString lTexto;
  for (qsizetype lPos = 0;;) {
    const qsizetype lMenor = aHtml.indexOf(u'<', lPos);
    const qsizetype lMaior = lMenor < 0 ? -1 : aHtml.indexOf(u'>', lMenor);
    if (lMaior < 0) {
      lTexto += QStringView(aHtml).mid(lPos);
      break;
    }
    lTexto += QStringView(aHtml).mid(lPos, lMenor - lPos);
    lTexto += u' ';
    lPos = lMaior + 1;
  }
  QString lLido;
  qsizetype lDepois = 0;
  for (auto it = kReferencia.globalMatch(lTexto); it.hasNext();) {
    const auto lMatch = it.next();
    lLido += lTexto.mid(lDepois, lMatch.capturedStart() - lDepois);
    lDepois = lMatch.capturedEnd();
    const QString lNome = lMatch.captured(1);
    if (lNome.startsWith(u'#')) {
      bool lOk = false;
      const uint lCodigo = lNome.size() > 1 && (lNome[1] == u'x' || lNome[1] == u'X') ? lNome.mid(2).toUInt(&lOk, 16)
                                                                                      : lNome.mid(1).toUInt(&lOk, 10);
      if (lOk && lCodigo > 0 && lCodigo <= 0x10FFFF && (lCodigo < 0xD800 || lCodigo > 0xDFFF) && lCodigo >= 0x20) {
        const char32_t lPonto = lCodigo;
        lLido += QString::fromUcs4(&lPonto, 1);
      } else {
        lLido += u' ';
      }
    } else {
      lLido += kNomes.value(lNome, lMatch.captured(0));
    }
  }
  lLido += lTexto.mid(lDepois);
  return lLido;
}

TReceitaDaPagina LeReceitaDaPagina(const QByteArray& aHtml, const QUrl& aEndereco) {
  static const QRegularExpression kTipo(QStringLiteral("\\btype\\s*=\\s*[\"']?application/ld\\+json"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QString lHtml = TextoDaPagina(aHtml);
  TReceitaDaPagina lLida;
  // Each block read once: a script that never ends ends the reading of blocks.
  for (qsizetype lPos = 0; !lLida.Achada;) {
    const qsizetype lInicio = lHtml.indexOf(QStringLiteral("<script"), lPos, Qt::CaseInsensitive);
    if (lInicio < 0) break;
    const qsizetype lMaior = lHtml.indexOf(u'>', lInicio);
    if (lMaior < 0) break;
    const qsizetype lFim = lHtml.indexOf(QStringLiteral("</script"), lMaior, Qt::CaseInsensitive);
    if (lFim < 0) break;
    lPos = lFim + 8;
    if (!kTipo.match(QStringView(lHtml).mid(lInicio, lMaior - lInicio)).hasMatch()) continue;
    QString lJson = lHtml.mid(lMaior + 1, lFim - lMaior - 1).trimmed();
    // Some pages wrap the block in a comment or CDATA for old browsers.
    for (const char* lEnvolve : {"<!--", "<![CDATA[", "//<![CDATA["})
      if (lJson.startsWith(QString::fromLatin1(lEnvolve))) lJson = lJson.mid(int(qstrlen(lEnvolve)));
    for (const char* lFecha : {"-->", "]]>", "//]]>"})
      if (lJson.endsWith(QString::fromLatin1(lFecha))) lJson.chop(int(qstrlen(lFecha)));
    QJsonParseError lErro;
    const QJsonDocument lDocumento = QJsonDocument::fromJson(lJson.toUtf8(), &lErro);
    if (lErro.error != QJsonParseError::NoError) continue;  // a broken block: the others may hold it
    const auto lReceita =
        AchaRecipe(lDocumento.isArray() ? QJsonValue(lDocumento.array()) : QJsonValue(lDocumento.object()));
    if (!lReceita) continue;
    lLida.Achada = true;
    lLida.Origem = QStringLiteral("JSON-LD");
    lLida.Receita = *lReceita;
  }
  if (!lLida.Achada) {
    if (const auto lReceita = ReceitaDosMicrodados(lHtml, aEndereco)) {
      lLida.Achada = true;
      lLida.Origem = QStringLiteral("microdados");
      lLida.Receita = *lReceita;
    }
  }
  if (!lLida.Achada) return lLida;
  for (const QString& lImagem : ImageReferences(lLida.Receita.value(QStringLiteral("image")))) {
    if (DataUriBytes(lImagem)) {
      lLida.Imagens << lImagem;
      continue;
    }
    const QUrl lUrl = aEndereco.resolved(QUrl(lImagem));
    if (lUrl.scheme() == u"http" || lUrl.scheme() == u"https") lLida.Imagens << lUrl.toString();
  }
  // The file mapping reads images from files and data: URIs only; a page's are fetched apart.
  lLida.Receita.remove(QStringLiteral("image"));
  return lLida;
}

QByteArray DocumentoJsonLd(const QJsonObject& aReceita) {
  QJsonObject lDocumento = aReceita;
  if (!lDocumento.contains(QStringLiteral("@context")))
    lDocumento.insert(QStringLiteral("@context"), QStringLiteral("https://schema.org"));
  return QJsonDocument(lDocumento).toJson(QJsonDocument::Compact);
}
