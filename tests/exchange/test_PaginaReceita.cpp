// SPDX-License-Identifier: GPL-3.0-or-later
// The Recipe of a web page, in the shapes real sites publish it: JSON-LD in an @graph, as a list,
// under mainEntity, its image as a text, a list or an ImageObject; microdata only; no recipe. And
// the images a JSON-LD file names.
#include "exchange/ImagensReceita.h"
#include "exchange/PaginaReceita.h"
#include "exchange/RecipeFile.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The sources are UTF-8, so the expected accents are decoded as UTF-8 too.
QString U(const char* aText) { return QString::fromUtf8(aText); }

// Puts the head and body fragments into an otherwise ordinary page. Callers may pass a QByteArray:
// it converts to a pointer into its own data, which stays valid until the end of the full
// expression that makes the call, and the result is a new array.
QByteArray Pagina(const char* aCabeca, const char* aCorpo = "<p>Texto da página</p>") {
  return QByteArray("<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>Receita</title>") +
         aCabeca + "</head><body><nav><a href=\"/\">Início</a></nav>" + aCorpo + "</body></html>";
}

// The base that relative image references are resolved against. "/img/bolo.jpg" starts from the
// host, "fotos/bolo.jpg" from the folder /doces/, and "//cdn.exemplo/d.png" takes over only the
// https.
const QUrl kPagina(QStringLiteral("https://receitas.exemplo/doces/bolo-de-fuba"));

// One page with what its reading must give: Origem says which markup the recipe came from and
// Imagens lists the image addresses, already absolute and in page order. Nome serves only to tell
// a failing case.
struct TCaso {
  const char* Nome;
  QByteArray Html;
  const char* Origem;
  QStringList Imagens;
};

TEST(LeReceitaDaPagina, FindsTheRecipeInTheShapesSitesPublish) {
  // Only the members, without braces, so that each case can set them inside an object of its own
  // and append an image in a different shape. They state the same recipe as the microdata case,
  // which is why one set of checks serves all.
  const char* lReceita =
      R"("@type":"Recipe","name":"Bolo de fubá","recipeYield":"10 porções","recipeCategory":"Bolos",)"
      R"("recipeIngredient":["2 xícaras de fubá","3 ovos"],"recipeInstructions":[{"@type":"HowToStep","text":"Bata tudo."}])";
  const auto lBloco = [](const QByteArray& aJson) {
    return QByteArray("<script type=\"application/ld+json\">") + aJson + "</script>";
  };
  // Two cases guard against stopping early: an Organization block before the real one, and a block
  // cut off in the middle, after which the next must still be read. In the microdata case the
  // author's name "Ana" lies in a nested scope and must not replace the recipe's own name.
  const TCaso lCasos[] = {
      {"a Recipe with its image as a text",
       Pagina(lBloco(QByteArray("{\"@context\":\"https://schema.org\",") + lReceita + ",\"image\":\"/img/bolo.jpg\"}")),
       "JSON-LD",
       {"https://receitas.exemplo/img/bolo.jpg"}},
      {"an @graph beside the page's other objects, image as a list",
       Pagina(lBloco(QByteArray(R"({"@context":"https://schema.org","@graph":[{"@type":"WebSite","name":"Site"},)"
                                R"({"@type":"BreadcrumbList"},{)") +
                     lReceita + R"(,"image":["https://cdn.exemplo/a.jpg","https://cdn.exemplo/b.jpg"]}]})")),
       "JSON-LD",
       {"https://cdn.exemplo/a.jpg", "https://cdn.exemplo/b.jpg"}},
      {"a list of objects, image as an ImageObject",
       Pagina(lBloco(QByteArray(R"([{"@type":"Organization","name":"Editora"},{)") + lReceita +
                     R"(,"image":{"@type":"ImageObject","url":"https://cdn.exemplo/c.webp","width":1200}}])")),
       "JSON-LD",
       {"https://cdn.exemplo/c.webp"}},
      {"under a page's mainEntity, a second block, @type as a list",
       Pagina(lBloco(R"({"@type":"Organization","name":"Editora"})") +
              lBloco(QByteArray(R"({"@context":"https://schema.org","@type":"WebPage","mainEntity":{)") +
                     QByteArray(lReceita).replace("\"@type\":\"Recipe\"", "\"@type\":[\"Recipe\",\"NewsArticle\"]") +
                     R"(,"image":[{"@type":"ImageObject","contentUrl":"//cdn.exemplo/d.png"}]}})")),
       "JSON-LD",
       {"https://cdn.exemplo/d.png"}},
      {"a broken block before a good one, in a comment",
       Pagina(lBloco("{\"@type\": \"Recipe\", ") + lBloco(QByteArray("<!--{") + lReceita + "}-->")),
       "JSON-LD",
       {}},
      {"microdata only",
       Pagina("", R"(<article itemscope itemtype="https://schema.org/Recipe">
  <h1 itemprop="name">Bolo de fub&aacute;</h1>
  <img itemprop="image" src="fotos/bolo.jpg" alt="">
  <div itemprop="author" itemscope itemtype="https://schema.org/Person"><span itemprop="name">Ana</span></div>
  <meta itemprop="recipeCategory" content="Bolos">
  <p>Rende <span itemprop="recipeYield">10 porções</span></p>
  <ul><li itemprop="recipeIngredient">2 xícaras de fubá</li>
      <li itemprop="recipeIngredient">3 ovos</li></ul>
  <ol><li itemprop="recipeInstructions" itemscope itemtype="https://schema.org/HowToStep"><span itemprop="text">Bata tudo.</span></li></ol>
</article>)"),
       "microdados",
       {"https://receitas.exemplo/doces/fotos/bolo.jpg"}},
  };
  for (const TCaso& c : lCasos) {
    // Adds the case's name to each failure in this pass, since the checks below are the same for
    // all.
    SCOPED_TRACE(c.Nome);
    const TReceitaDaPagina lLida = LeReceitaDaPagina(c.Html, kPagina);
    ASSERT_TRUE(lLida.Achada);
    EXPECT_EQ(lLida.Origem, U(c.Origem));
    EXPECT_EQ(lLida.Imagens, c.Imagens);
    // Through the mapping of a JSON-LD file.
    const TRecipeFile lArquivo = ReadRecipeFile(DocumentoJsonLd(lLida.Receita), QStringLiteral("pagina"));
    ASSERT_EQ(lArquivo.Recipes.size(), 1u);
    const TReceita& r = *lArquivo.Recipes[0].Receita;
    EXPECT_EQ(r.Titulo(), U("Bolo de fubá"));
    EXPECT_EQ(r.Rendimeneto(), 10);
    EXPECT_EQ(r.Categoria(), U("Bolos"));
    ASSERT_EQ(r.LstIngrediente().Count(), 2);
    // "2 xícaras de fubá" is split into quantity, unit and name; the "de" that joins them belongs
    // to none and is left out.
    EXPECT_EQ(r.LstIngrediente()[0]->Descricao(), U("fubá"));
    EXPECT_EQ(r.LstIngrediente()[1]->Quantidade(), 3);
    EXPECT_EQ(r.Preparo(), U("Bata tudo."));
    EXPECT_TRUE(lArquivo.Recipes[0].Images.isEmpty());  // a page's images are fetched apart
  }
}

TEST(LeReceitaDaPagina, APageWithoutARecipeHasNone) {
  // Both kinds of markup with a type other than Recipe, a page with no markup, an empty download
  // and the bytes of an image: each must end as "not found", not as an error.
  const QByteArray lPaginas[] = {
      Pagina(R"(<script type="application/ld+json">{"@type":"Article","name":"Notícia"}</script>)"),
      Pagina("", R"(<div itemscope itemtype="https://schema.org/Product"><span itemprop="name">Forma</span></div>)"),
      Pagina(""),
      QByteArray(),
      QByteArray("\x89PNG\r\n\x1a\n binary"),
  };
  for (const QByteArray& lHtml : lPaginas) EXPECT_FALSE(LeReceitaDaPagina(lHtml, kPagina).Achada) << lHtml.data();
}

// Pages of the largest size fetched (10 MB), in the shapes that make a reading which looks again
// from each "<" for what never comes cost hours: each is read in one pass, and what it holds is
// still found. Deep nesting costs no stack.
TEST(LeReceitaDaPagina, APageOfAnyShapeIsReadInOnePass) {
  // The div is never closed, so all that a case appends falls inside the recipe's scope. The name
  // comes first and has to survive it.
  const QByteArray lEscopo = R"(<div itemscope itemtype="https://schema.org/Recipe"><h1 itemprop="name">Bolo</h1>)";
  // Each repeated piece makes about 7 to 12 MB; 300,000 script tags of 35 characters are 10.5 MB.
  // No time is checked, so a reading that starts over at every "<" shows as a test that does not
  // finish. Blocks and comments left open hold no recipe, hence false.
  const struct {
    const char* Caso;
    QByteArray Html;
    bool Achada;
  } lCasos[] = {
      {"blocks never closed", QByteArray("<script type=\"application/ld+json\">").repeated(300000), false},
      {"scripts never closed", QByteArray("<script>").repeated(1000000), false},
      {"comments never closed", QByteArray("<!--").repeated(2000000), false},
      {"quotes never closed", lEscopo + QByteArray("<a href=\"x").repeated(900000), true},
      {"deep nesting and stray end tags",
       lEscopo + QByteArray("<div>").repeated(800000) + QByteArray("</i>").repeated(800000), true},
      {"texts with a lone <", lEscopo + QByteArray("<span itemprop=\"recipeIngredient\">a <").repeated(250000), true},
      {"character references", lEscopo + QByteArray("&amp;").repeated(2000000), true},
  };
  for (const auto& c : lCasos) {
    const TReceitaDaPagina lLida = LeReceitaDaPagina(c.Html, kPagina);
    EXPECT_EQ(lLida.Achada, c.Achada) << c.Caso;
    if (c.Achada) {
      EXPECT_EQ(lLida.Receita.value(QStringLiteral("name")).toString(), QStringLiteral("Bolo")) << c.Caso;
    }
  }
}

TEST(ImageReferences, ReadsEveryShapeOfImage) {
  // Lists are flattened at both levels: an object whose url is itself a list, beside a plain text,
  // gives two references in order. An empty text, a number and an object without an address give
  // none, not an empty entry.
  const struct {
    const char* Json;
    QStringList Referencias;
  } lCasos[] = {
      {R"("a.jpg")", {"a.jpg"}},
      {R"(["a.jpg", "b.png"])", {"a.jpg", "b.png"}},
      {R"({"@type":"ImageObject","url":"a.jpg"})", {"a.jpg"}},
      {R"({"@type":"ImageObject","contentUrl":"a.jpg"})", {"a.jpg"}},
      {R"([{"@type":"ImageObject","url":["a.jpg"]}, "b.png"])", {"a.jpg", "b.png"}},
      {R"("")", {}},
      {R"(12)", {}},
      {R"({"@type":"ImageObject"})", {}},
  };
  for (const auto& c : lCasos) {
    // A QJsonDocument has an object or an array at its top, so the bare text or number is wrapped
    // in a list and taken out again.
    const QJsonValue lValor = QJsonDocument::fromJson(QByteArray("[") + c.Json + "]").array().at(0);
    EXPECT_EQ(ImageReferences(lValor), c.Referencias) << c.Json;
  }
}

TEST(DataUriBytes, ReadsBase64DataUrisOnly) {
  EXPECT_EQ(DataUriBytes(QStringLiteral("data:image/png;base64,aGVsbG8=")), QByteArray("hello"));
  // The scheme and the base64 marker are matched without regard to case.
  EXPECT_EQ(DataUriBytes(QStringLiteral("DATA:image/jpeg;BASE64,aGVsbG8=")), QByteArray("hello"));
  // A proper data URI, but its content is plain text; without the base64 marker no bytes are
  // returned. The next two fail for characters outside the base64 alphabet and for being an
  // ordinary path.
  EXPECT_FALSE(DataUriBytes(QStringLiteral("data:image/png,hello")));
  EXPECT_FALSE(DataUriBytes(QStringLiteral("data:image/png;base64,!!!")));
  EXPECT_FALSE(DataUriBytes(QStringLiteral("fotos/a.png")));
  // The way back, from bytes and type to the same text as in the first check.
  EXPECT_EQ(DataUri({QByteArray("hello"), QStringLiteral("image/png")}),
            QStringLiteral("data:image/png;base64,aGVsbG8="));
}

TEST(TextoHtml, ReadsTheCharacterReferencesPagesUse) {
  // Each tag becomes a space, so that words parted only by markup do not run together. That gives
  // two spaces before "bom", one from the text and one from the tag, and one after it.
  EXPECT_EQ(TextoHtml(QStringLiteral("a&ccedil;&uacute;car &amp; sal &frac12; x&#237;cara &#xE9; <b>bom</b>")),
            U("açúcar & sal ½ xícara é  bom "));
  // The unknown name stays as written, but code 0 and the surrogate D800 each become a space. With
  // the two spaces already in the text this makes the four expected.
  EXPECT_EQ(TextoHtml(QStringLiteral("&desconhecido; &#0; &#xD800;")), QStringLiteral("&desconhecido;    "));
}

}  // namespace
