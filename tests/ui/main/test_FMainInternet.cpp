// SPDX-License-Identifier: GPL-3.0-or-later
// "Importar da Internet..." against a server the test runs on 127.0.0.1, serving a page in the
// shape cooking sites publish: the recipe shown for confirmation, imported with its photo as the
// cover; a page without a recipe, an error, an address nobody answers, an oversized page and a
// cancel write nothing.
#include "ui/exchange/FImportarInternet.h"
#include "ui/main/FMain.h"

#include "Controls.h"
#include "MainWindowFixture.h"
#include "MenuDriver.h"
#include "ModalDriver.h"
#include "ServidorHttp.h"
#include "data/uDBConfiguration.h"

#include <QBuffer>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTreeWidget>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QStringList kMenu = {QStringLiteral("Arquivo"), QStringLiteral("Importar da Internet...")};

// Makes a plain one-colour picture, since the tests look at its type and size and not at what it
// shows. The buffer writes straight into lBytes, which is declared first and so outlives it.
QByteArray Jpeg(int aLargura, int aAltura) {
  QImage lImagem(aLargura, aAltura, QImage::Format_RGB32);
  lImagem.fill(QColor(220, 170, 60));
  QByteArray lBytes;
  QBuffer lBuffer(&lBytes);
  lBuffer.open(QIODevice::WriteOnly);
  lImagem.save(&lBuffer, "jpeg", 90);
  return lBytes;
}

// A page as a cooking site serves it: scripts, navigation, a JSON-LD @graph with the site's other
// objects, the recipe with its author, times, nutrition, sections of steps and its image as an
// ImageObject.
const char* const kPagina = R"(<!DOCTYPE html>
<html lang="pt-BR"><head><meta charset="utf-8"><title>Bolo de fubá cremoso | Cozinha Exemplo</title>
<script>window.dataLayer = window.dataLayer || []; function gtag(){dataLayer.push(arguments);}</script>
<script type="application/ld+json">{"@context":"https://schema.org","@type":"Organization","name":"Cozinha Exemplo"}</script>
<script type="application/ld+json">
{"@context":"https://schema.org","@graph":[
 {"@type":"WebSite","@id":"https://cozinha.exemplo/#website","name":"Cozinha Exemplo"},
 {"@type":"BreadcrumbList","itemListElement":[{"@type":"ListItem","position":1,"name":"Bolos"}]},
 {"@type":"Recipe","name":"Bolo de fubá cremoso","author":{"@type":"Person","name":"Ana"},
  "image":{"@type":"ImageObject","url":"/img/bolo.jpg","width":3000,"height":2000},
  "recipeYield":["10","10 porções"],"recipeCategory":"Bolos","prepTime":"PT15M",
  "recipeIngredient":["2 xícaras de fubá","3 ovos","1 litro de leite"],
  "nutrition":{"@type":"NutritionInformation","calories":"250 kcal"},
  "recipeInstructions":[{"@type":"HowToSection","name":"Massa","itemListElement":[
    {"@type":"HowToStep","text":"Bata os ovos com o leite."},{"@type":"HowToStep","text":"Junte o fubá."}]}],
  "description":"Um bolo que forma um creme por dentro."}]}
</script></head>
<body><header><nav><a href="/">Início</a> <a href="/bolos">Bolos</a></nav></header>
<main><h1>Bolo de fubá cremoso</h1><p>Receita da vovó.</p></main></body></html>)";

// Serves a page, a redirect to it and its photo from a server of its own, over a book with one
// person and no recipes. In most tests the form is met twice, so a driver usually holds two
// handlers for it: one that asks for an address and one that sees the result.
class TImportarInternetTest : public TMainWindowFixture {
protected:
  void SetUp() override {
    TDatabaseFixture::SetUp();
    Connect();
    AddResponsavel(QStringLiteral("Ana"));
    oServidor.Rota(QStringLiteral("/receitas/bolo-de-fuba"), {200, "text/html; charset=utf-8", kPagina});
    // A short address that leads to the page, so that a test can tell the address typed from the
    // one the recipe really came from.
    oServidor.Redireciona(QStringLiteral("/r/bolo"), QStringLiteral("/receitas/bolo-de-fuba"));
    // The photo's 3:2 shape is behind the sizes the tests expect, from the small preview to the
    // picture in the PDF.
    oServidor.Rota(QStringLiteral("/img/bolo.jpg"), {200, "image/jpeg", Jpeg(3000, 2000)});
    ShowWindow();
  }
  int Receitas() { return Scalar(QStringLiteral("select count(*) from Receita")).toInt(); }
  QStringList Linhas(QWidget* aForm) {
    QStringList lLinhas;
    auto* lLista = Control<QListWidget>(aForm, "lstLinhas");
    for (int i = 0; i < lLista->count(); ++i) lLinhas << lLista->item(i)->text();
    return lLinhas;
  }
  void Run(TModalDriver& aDriver) {
    ChooseMenuItem(oForm->menuBar(), kMenu);
    EXPECT_TRUE(aDriver.AllDone());
    EXPECT_TRUE(aDriver.Failures().isEmpty()) << qPrintable(aDriver.Failures().join(u'\n'));
    // The global pointer must be null again once the command has returned, or the form has
    // outlived it.
    EXPECT_EQ(frmImportarInternet, nullptr);
  }
  // GoogleTest builds a new fixture for each test, so Pedidos() lists the requests of the current
  // test alone.
  TServidorHttp oServidor;
};

TEST_F(TImportarInternetTest, ThePagesRecipeIsShownThenImportedWithItsPhotoAsTheCover) {
  const QString lEndereco = oServidor.Url(QStringLiteral("/r/bolo")).toString();
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmImportarInternet"), [&](QWidget* d) {
    // Before a recipe has been fetched there is nothing to import, so the button must be off.
    EXPECT_FALSE(Control<QPushButton>(d, "btnImportar")->isEnabled());
    TypeInto(d, QStringLiteral("edtEndereco"), lEndereco);
    ClickButton(d, QStringLiteral("btnBuscar"));
  });
  lDriver.On(QStringLiteral("frmImportarInternet"), [&](QWidget* d) {
    EXPECT_EQ(Control<QLabel>(d, "lblTitulo")->text(), QStringLiteral("Bolo de fubá cremoso"));
    // The page gives the yield twice, as "10" and as "10 porções"; the fuller one is shown, beside
    // the category.
    EXPECT_EQ(Control<QLabel>(d, "lblRendimento")->text(), QStringLiteral("Rende 10 porções  ·  Bolos"));
    // Units come out in the book's own form: "2 xícaras" becomes "2 xícara" and "1 litro" becomes
    // "1 l". The three lines of method are the section's name, Massa, and its two steps.
    EXPECT_EQ(Linhas(d), (QStringList{"2 xícara de fubá", "3 ovos", "1 l de leite", "Modo de preparo: 3 linhas"}));
    // At a width of 160, a 3000 by 2000 photo is 106.67 high, and the fraction is dropped.
    EXPECT_EQ(Control<QLabel>(d, "lblFoto")->pixmap().size(), QSize(160, 106));
    EXPECT_EQ(Receitas(), 0);  // nothing written before the confirmation
    ClickButton(d, QStringLiteral("btnImportar"));
  });
  Run(lDriver);
  ASSERT_FALSE(Messages.isEmpty());
  // The message names the page the redirect led to, not the short address that was typed.
  EXPECT_EQ(Messages.last().Text, QStringLiteral("Receita \"Bolo de fubá cremoso\" importada de %1, com sua foto.")
                                      .arg(oServidor.Url(QStringLiteral("/receitas/bolo-de-fuba")).toString()));
  EXPECT_TRUE(Nodes().contains(QStringLiteral("Bolo de fubá cremoso"))) << Nodes().join(u',').toStdString();
  const int lID = Scalar(QStringLiteral("select ID from Receita where Descricao = 'Bolo de fubá cremoso'")).toInt();
  const TImagemGuardada lCapa = TDBConfig::GetInstance()->CapaReceita(lID);
  EXPECT_EQ(lCapa.Tipo, QStringLiteral("image/jpeg"));
  // The photo is stored reduced: at a width of 2048 the height is 2048 × 2000 / 3000 = 1365.33, so
  // 1365.
  EXPECT_EQ(QImage::fromData(lCapa.Bytes).size(), QSize(2048, 1365));
  // The section's name becomes a line of its own ahead of its steps, and the lines are joined by a
  // carriage return and a line feed.
  EXPECT_EQ(Scalar(QStringLiteral("select Preparo from Receita where ID = %1").arg(lID)).toString(),
            QStringLiteral("Massa\r\nBata os ovos com o leite.\r\nJunte o fubá."));
  // An exact list, so it also shows that confirming the import does not fetch the page or the
  // photo again. The page gives the photo as a relative address, which is resolved against the
  // server.
  EXPECT_EQ(oServidor.Pedidos(), (QStringList{"/r/bolo", "/receitas/bolo-de-fuba", "/img/bolo.jpg"}));
}

// The photo taken from the page is where the cook looks: in the photo dialog, beside the search's
// result and on the recipe's PDF.
TEST_F(TImportarInternetTest, TheImportedPhotoShowsInTheDialogTheSearchAndThePdf) {
  TModalDriver lImporta;
  lImporta.On(QStringLiteral("frmImportarInternet"), [&](QWidget* d) {
    TypeInto(d, QStringLiteral("edtEndereco"), oServidor.Url(QStringLiteral("/receitas/bolo-de-fuba")).toString());
    ClickButton(d, QStringLiteral("btnBuscar"));
  });
  lImporta.On(QStringLiteral("frmImportarInternet"), [](QWidget* d) { ClickButton(d, QStringLiteral("btnImportar")); });
  Run(lImporta);
  auto* lArvore = Control<QTreeWidget>(oForm, "trvReceita");
  const auto lNo = lArvore->findItems(QStringLiteral("Bolo de fubá cremoso"), Qt::MatchExactly | Qt::MatchRecursive);
  // One match makes the selection below unambiguous, and stopping here keeps lNo[0] from being
  // read out of an empty list.
  ASSERT_EQ(lNo.size(), 1);
  // The photo and PDF commands below are given no recipe by name, so the wanted one is made
  // current first.
  lArvore->setCurrentItem(lNo[0]);

  const QString lPdf = Root() + QStringLiteral("/bolo.pdf");
  // One driver serves three menu commands, so its handlers are added in the order in which those
  // commands are chosen further down.
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmFotosReceita"), [](QWidget* d) {
    EXPECT_EQ(Control<QListWidget>(d, "lstFotos")->count(), 1);
    // The stored 2048 by 1365 picture at a width of 640 is 426.56 high, shown as 426; at 128 in
    // the search it is 85.3, shown as 85.
    EXPECT_EQ(Control<QLabel>(d, "lblFoto")->pixmap().size(), QSize(640, 426));
    CloseForm(d);
  });
  lDriver.On(QStringLiteral("frmBuscaReceitas"), [](QWidget* d) {
    TypeInto(d, QStringLiteral("edtBusca"), QStringLiteral("cremoso"));
    EXPECT_EQ(Control<QLabel>(d, "lblCapa")->pixmap().size(), QSize(128, 85));
    CloseForm(d);
  });
  lDriver.On(QStringLiteral("dlgExportarPDF"), [&](QWidget* d) {
    Control<QLineEdit>(d, "fileNameEdit")->setText(lPdf);
    static_cast<QDialog*>(d)->accept();
  });
  ChooseMenuItem(oForm->menuBar(), {QStringLiteral("Receitas"), QStringLiteral("Fotos da Receita...")});
  ChooseMenuItem(oForm->menuBar(), {QStringLiteral("Receitas"), QStringLiteral("Buscar Receitas...")});
  ChooseMenuItem(oForm->menuBar(), {QStringLiteral("Receitas"), QStringLiteral("Exportar Receita em PDF...")});
  // Checked here and not through Run(), which would choose the import command again.
  EXPECT_TRUE(lDriver.AllDone());
  EXPECT_TRUE(lDriver.Failures().isEmpty()) << qPrintable(lDriver.Failures().join(u'\n'));
  // The PDF holds one image, the cover, at the size it is printed from.
  QProcess lImagens;
  // Needs the pdfimages tool on the machine's path; without it the process does not start, and the
  // assertion below fails.
  lImagens.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), lPdf});
  ASSERT_TRUE(lImagens.waitForFinished(30000) && lImagens.exitCode() == 0);
  const QStringList lLinhas = QString::fromUtf8(lImagens.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lLinhas.size(), 3) << lLinhas.join(u'\n').toStdString();  // two lines of heading, one image
  // simplified() shrinks the padding between columns to single spaces. Counting from 0, fields 3
  // and 4 are the width and the height: 1600 × 1365 / 2048 = 1066.4, so 1066.
  EXPECT_EQ(lLinhas[2].simplified().section(u' ', 3, 4), QStringLiteral("1600 1066")) << lLinhas[2].toStdString();
}

TEST_F(TImportarInternetTest, WhatCannotBeImportedIsToldAndNothingIsWritten) {
  // The page does carry a JSON-LD block, but of another type, so finding such a block must not be
  // enough to count as a recipe.
  oServidor.Rota(
      QStringLiteral("/noticia"),
      {200, "text/html", R"(<html><script type="application/ld+json">{"@type":"NewsArticle"}</script></html>)"});
  // 10 × 1024 × 1024 + 1 = 10,485,761 bytes, a single byte over 10 MB.
  oServidor.Rota(QStringLiteral("/enorme"), {200, "text/html", QByteArray(10 * 1024 * 1024 + 1, ' ')});
  QString lNinguem;
  {
    // This server lives only to the end of the block. Its address is well formed, but by the time
    // it is used nobody listens there any more.
    TServidorHttp lFechado;
    lNinguem = lFechado.Url(QStringLiteral("/bolo")).toString();
  }
  // Mensagem is a part of the text expected, not the whole of it. No route is set for /falta,
  // which is what brings the 404, and the ftp address is turned down for its scheme.
  const struct {
    QString Endereco;
    QString Mensagem;
  } lCasos[] = {
      {oServidor.Url(QStringLiteral("/noticia")).toString(), QStringLiteral("não traz nenhuma receita")},
      {oServidor.Url(QStringLiteral("/falta")).toString(), QStringLiteral("com o erro 404.")},
      {lNinguem, QStringLiteral("Não foi possível alcançar o endereço")},
      {oServidor.Url(QStringLiteral("/enorme")).toString(), QStringLiteral("tem mais de 10 MB")},
      {QStringLiteral("ftp://cozinha.exemplo/bolo"), QStringLiteral("começando por http:// ou https://")},
  };
  // Taken once, before the first case, and compared after the last, so a write by any of them
  // would show.
  const auto lAntes = Snapshot();
  for (const auto& c : lCasos) {
    // Each case must give exactly one message, so the previous case's is dropped first.
    Messages.clear();
    TModalDriver lDriver;
    lDriver.On(QStringLiteral("frmImportarInternet"), [&](QWidget* d) {
      TypeInto(d, QStringLiteral("edtEndereco"), c.Endereco);
      ClickButton(d, QStringLiteral("btnBuscar"));
    });
    lDriver.On(QStringLiteral("frmImportarInternet"), [&](QWidget* d) {
      // A failed search must leave the import button off, so that cancelling is the way out of the
      // form.
      EXPECT_FALSE(Control<QPushButton>(d, "btnImportar")->isEnabled()) << c.Endereco.toStdString();
      ClickButton(d, QStringLiteral("btnCancelar"));
    });
    Run(lDriver);
    ASSERT_EQ(Messages.size(), 1) << c.Endereco.toStdString();
    EXPECT_TRUE(Messages[0].Text.contains(c.Mensagem)) << Messages[0].Text.toStdString();
  }
  EXPECT_EQ(Snapshot(), lAntes);
}

TEST_F(TImportarInternetTest, ACancelDuringTheFetchWritesNothingAndSaysNothing) {
  // The body is the good page with its recipe, so it is the cancel, and not a lack of something to
  // import, that keeps the book empty.
  oServidor.Rota(QStringLiteral("/lenta"), {200, "text/html", kPagina, {}, 8000});
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmImportarInternet"), [&](QWidget* d) {
    TypeInto(d, QStringLiteral("edtEndereco"), oServidor.Url(QStringLiteral("/lenta")).toString());
    ClickButton(d, QStringLiteral("btnBuscar"));
  });
  // The progress dialog comes up while the address is being fetched, so its handler stands between
  // the two for the form. The static cast relies on the object name belonging to a
  // QProgressDialog.
  lDriver.On(QStringLiteral("dlgProgressoInternet"), [](QWidget* d) { static_cast<QProgressDialog*>(d)->cancel(); });
  lDriver.On(QStringLiteral("frmImportarInternet"), [&](QWidget* d) {
    EXPECT_FALSE(Control<QPushButton>(d, "btnImportar")->isEnabled());
    ClickButton(d, QStringLiteral("btnCancelar"));
  });
  QElapsedTimer lRelogio;
  lRelogio.start();
  Run(lDriver);
  // elapsed() counts milliseconds, so the whole run, from choosing the menu item to closing the
  // form, has to take less than six seconds. A cancel that still waited for a slow answer could
  // not keep to that.
  EXPECT_LT(lRelogio.elapsed(), 6000);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Receitas(), 0);
}

}  // namespace
