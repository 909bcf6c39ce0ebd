// SPDX-License-Identifier: GPL-3.0-or-later
// Imprimir Receita and Exportar Receita em PDF from the main window: the preview on A4 in
// Portuguese, and the recipe's own page, set as a cookbook sets it.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/main/FMain.h"
#include "ui/kitchen/Impressao.h"
#include "ModalDriver.h"
#include "catalogue/uReceita.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {

TEST(DocumentoImpressao, TheTitleThenEveryLineOfTheTextAsItStands) {
  const auto lDoc = DocumentoImpressao(QStringLiteral("Bolo"), QStringLiteral("Bolo\r\n\r\n2,00 un - Ovo\r\n\r\n"));
  QStringList lBlocks;
  for (QTextBlock b = lDoc->begin(); b.isValid(); b = b.next()) lBlocks << b.text();
  EXPECT_EQ(lBlocks, (QStringList{"Bolo", "Bolo", "", "2,00 un - Ovo", ""}));
  EXPECT_TRUE(lDoc->begin().charFormat().font().bold() || lDoc->begin().begin().fragment().charFormat().font().bold());
}

// The words of a PDF with their boxes in points, as pdftotext -bbox reads them.
struct TPalavra {
  QString Texto;
  QRectF Caixa;
};

QList<TPalavra> PdfWords(const QString& aArquivo) {
  QProcess lPdfToText;
  lPdfToText.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                 QStringLiteral("UTF-8"), aArquivo, QStringLiteral("-")});
  if (!lPdfToText.waitForFinished(30000) || lPdfToText.exitCode() != 0)
    throw std::runtime_error("pdftotext failed on " + aArquivo.toStdString());
  const QString lHtml = QString::fromUtf8(lPdfToText.readAllStandardOutput());
  static const QRegularExpression kWord(QString::fromLatin1(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  QList<TPalavra> lWords;
  for (auto it = kWord.globalMatch(lHtml); it.hasNext();) {
    const auto m = it.next();
    lWords.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
  }
  return lWords;
}

// 20 mm on every side of an A4 sheet (595 x 842 points), and every letter its own: no ligature in a
// text copied out of the file.
TEST(GravaPDF, MarginsOfTwentyMillimetresAndNoLigatures) {
  const QTemporaryDir lDir;
  const QString lArquivo = lDir.filePath(QStringLiteral("bolo.pdf"));
  QStringList lLinhas{QStringLiteral("Açúcar refinado, flor de sal e fibras")};
  // One line long enough to wrap at the right margin.
  lLinhas << QStringList(40, QStringLiteral("farinha")).join(QLatin1Char(' '));
  QString lErro;
  ASSERT_TRUE(GravaPDF(lArquivo, QStringLiteral("Suflê fino"), lLinhas.join(QStringLiteral("\r\n")), lErro))
      << lErro.toStdString();
  const QList<TPalavra> lWords = PdfWords(lArquivo);
  ASSERT_FALSE(lWords.isEmpty());
  constexpr double kMargem = 20 / 25.4 * 72;  // 56.7 points
  double lLeft = 1e9, lTop = 1e9, lRight = 0;
  QString lTexto;
  for (const TPalavra& w : lWords) {
    lTexto += w.Texto + QLatin1Char(' ');
    if (w.Caixa.top() > 842 - kMargem) continue;  // the page number, in the bottom margin
    lLeft = qMin(lLeft, w.Caixa.left());
    lTop = qMin(lTop, w.Caixa.top());
    lRight = qMax(lRight, w.Caixa.right());
  }
  EXPECT_NEAR(lLeft, kMargem, 2);
  EXPECT_NEAR(lTop, kMargem, 6);  // the box of a word starts a little below the line's top
  EXPECT_LE(lRight, 595.3 - kMargem + 1);
  EXPECT_GE(lRight, 595.3 - kMargem - 45);  // the long line was wrapped at the margin, not before
  for (const QString& lPalavra : {QStringLiteral("Suflê"), QStringLiteral("fino"), QStringLiteral("refinado,"),
                                  QStringLiteral("flor"), QStringLiteral("fibras")})
    EXPECT_TRUE(lTexto.contains(lPalavra)) << lPalavra.toStdString() << " in " << lTexto.toStdString();
  for (const QChar lLigadura : {QChar(0xFB00), QChar(0xFB01), QChar(0xFB02), QChar(0xFB03), QChar(0xFB04)})
    EXPECT_FALSE(lTexto.contains(lLigadura)) << lTexto.toStdString();
}

TEST_F(TKitchenTest, PrintShowsThePreviewOnA4InPortuguese) {
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("dlgImprimir"), [](QWidget* aModal) {
    auto* lPreview = static_cast<QPrintPreviewDialog*>(aModal);
    EXPECT_EQ(lPreview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(lPreview->printer()->pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
    EXPECT_EQ(lPreview->locale(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(lPreview->printer()->docName(), QStringLiteral("Bolo de fubá"));
    lPreview->reject();
  });
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Imprimir Receita...")); });
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TKitchenTest, ThePdfIsTheRecipesOwnPageUnderTheProposedName) {
  const QTemporaryDir lDir;
  const QString lArquivo = lDir.filePath(QStringLiteral("bolo.pdf"));
  QString lProposed;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("dlgExportarPDF"), SaveAs(lArquivo, lProposed));
  Click(Node(QStringLiteral("Sem glúten"), QStringLiteral("Bolo de fubá")));
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Exportar Receita em PDF...")); });
  EXPECT_EQ(lProposed, QStringLiteral("Bolo de fubá.pdf"));
  EXPECT_TRUE(Messages.isEmpty());
  // The page of the node chosen, the second recipe of its title: once its title, then one line of
  // what it is, its headings and their lines, and the footer.
  const QString lPdf = PdfText(lArquivo);
  const QStringList lEmOrdem{"Bolo de fubá",
                             "Sem glúten · Rende 8 porções · Diz Vevar · 07/03/2011",
                             "Ingredientes",
                             "• 1 xícara de Fubá",
                             "Modo de preparo",
                             "Preparo",
                             "Observações",
                             "Obs",
                             "Bolo de fubá · página 1 de 1"};
  qsizetype lFrom = 0;
  for (const QString& lParte : lEmOrdem) {
    const qsizetype lAt = lPdf.indexOf(lParte, lFrom);
    EXPECT_GE(lAt, 0) << lParte.toStdString() << " in " << lPdf.toStdString();
    if (lAt >= 0) lFrom = lAt + lParte.size();
  }
  EXPECT_EQ(lPdf.count(QStringLiteral("Bolo de fubá")), 2) << lPdf.toStdString();  // the title and the footer
}

// A recipe long enough for several pages, with a cover.
TFolhaReceita FolhaLonga(int aIngredientes, int aPassos) {
  TFolhaReceita lFolha;
  lFolha.Titulo = QStringLiteral("Torta fina de frutas");
  lFolha.Descricao = QStringLiteral("Tortas · Rende 10 porções · Ana · 07/03/2011");
  for (int i = 1; i <= aIngredientes; ++i) lFolha.Ingredientes << QStringLiteral("%1 xícara de ingrediente %1").arg(i);
  for (int i = 1; i <= aPassos; ++i) {
    lFolha.Preparo << QStringLiteral(
                          "%1. Misture bem a farinha fina com o que veio antes, sem pressa, até que a massa "
                          "fique lisa e solte das mãos; reserve por alguns minutos.")
                          .arg(i);
    if (i % 5 == 0) lFolha.Preparo << QString();
  }
  lFolha.Observacoes << QStringLiteral("Serve-se fria.");
  return lFolha;
}

QImage Capa() {
  QImage lCapa(1600, 1200, QImage::Format_RGB32);
  lCapa.fill(QColor(180, 90, 30));
  return lCapa;
}

std::unique_ptr<QPdfWriter> PdfA4(QBuffer& aBuffer) {
  aBuffer.open(QIODevice::WriteOnly);
  auto lPdf = std::make_unique<QPdfWriter>(&aBuffer);
  lPdf->setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
  lPdf->setResolution(600);
  return lPdf;
}

TEST(CompoeReceita, NothingIsCutAtAPageBreakAndNoHeadingEndsAPage) {
  // A few shapes, and runs of sizes that bring each heading to every height of a page's end.
  std::vector<std::pair<int, int>> lCasos{{6, 3}, {30, 12}, {12, 60}, {80, 4}};
  for (int i = 20; i <= 90; ++i) lCasos.push_back({i, 2});
  for (int i = 10; i <= 40; ++i) lCasos.push_back({6, i});
  for (const auto& [lIngredientes, lPassos] : lCasos) {
    SCOPED_TRACE(QStringLiteral("%1 ingredientes, %2 passos").arg(lIngredientes).arg(lPassos).toStdString());
    QBuffer lBuffer;
    const auto lPdf = PdfA4(lBuffer);
    const auto lPecas = CompoeReceita(*lPdf, FolhaLonga(lIngredientes, lPassos), Capa(), false);
    const QRectF lArea(0, 0, lPdf->width(), lPdf->height());
    int lPaginas = 0;
    for (const TPecaImpressa& p : lPecas) lPaginas = std::max(lPaginas, p.Pagina + 1);
    std::vector<const TPecaImpressa*> lUltima(size_t(lPaginas), nullptr);
    QStringList lRodapes;
    for (const TPecaImpressa& p : lPecas) {
      EXPECT_TRUE(lArea.contains(p.Area))
          << p.Texto.toStdString() << " on page " << p.Pagina << " at " << p.Area.left() << "," << p.Area.top() << " "
          << p.Area.right() << "," << p.Area.bottom() << " in " << lArea.width() << "x" << lArea.height();
      if (p.Tipo == TPecaImpressa::Rodape) {
        lRodapes << p.Texto;
        continue;
      }
      // The lowest piece of each page.
      const TPecaImpressa*& lMaisBaixa = lUltima[size_t(p.Pagina)];
      if (!lMaisBaixa || p.Area.bottom() > lMaisBaixa->Area.bottom() + 0.5) lMaisBaixa = &p;
    }
    for (int i = 0; i < lPaginas; ++i) {
      ASSERT_NE(lUltima[size_t(i)], nullptr) << "an empty page " << i;
      EXPECT_NE(lUltima[size_t(i)]->Tipo, TPecaImpressa::Cabecalho) << lUltima[size_t(i)]->Texto.toStdString();
      EXPECT_EQ(lRodapes.value(i), QStringLiteral("Torta fina de frutas  ·  página %1 de %2").arg(i + 1).arg(lPaginas));
    }
    EXPECT_EQ(lRodapes.size(), lPaginas);
    // Pieces of one page never overlap.
    for (size_t a = 0; a < lPecas.size(); ++a)
      for (size_t b = a + 1; b < lPecas.size(); ++b)
        if (lPecas[a].Pagina == lPecas[b].Pagina && lPecas[a].Texto != QStringLiteral("•") &&
            lPecas[b].Texto != QStringLiteral("•")) {
          EXPECT_FALSE(lPecas[a].Area.adjusted(1, 1, -1, -1).intersects(lPecas[b].Area.adjusted(1, 1, -1, -1)))
              << lPecas[a].Texto.toStdString() << " / " << lPecas[b].Texto.toStdString();
        }
    // The title and the cover open the first page.
    EXPECT_EQ(lPecas.front().Tipo, TPecaImpressa::Titulo);
    const auto lCapa = std::find_if(lPecas.begin(), lPecas.end(),
                                    [](const TPecaImpressa& p) { return p.Tipo == TPecaImpressa::Imagem; });
    ASSERT_NE(lCapa, lPecas.end());
    EXPECT_EQ(lCapa->Pagina, 0);
    // Every ingredient once, in order, and the steps' numbers kept.
    QStringList lItens;
    for (const TPecaImpressa& p : lPecas)
      if (p.Tipo == TPecaImpressa::Item && p.Texto != QStringLiteral("•")) lItens << p.Texto;
    EXPECT_EQ(lItens, FolhaLonga(lIngredientes, lPassos).Ingredientes);
    int lNumeros = 0;
    for (size_t i = 0; i < lPecas.size(); ++i)
      if (lPecas[i].Tipo == TPecaImpressa::Paragrafo && lPecas[i].Texto == QStringLiteral("%1.").arg(lNumeros + 1)) {
        ++lNumeros;
        // A step of two lines is never split between pages.
        ASSERT_LT(i + 2, lPecas.size());
        EXPECT_EQ(lPecas[i + 2].Pagina, lPecas[i].Pagina) << lNumeros << ". " << lPecas[i + 1].Texto.toStdString();
      }
    EXPECT_EQ(lNumeros, lPassos);
  }
}

TEST(CompoeReceita, ALongListTakesTwoColumnsReadDownTheFirst) {
  const struct {
    int Itens;
    int Colunas;
  } lCasos[] = {{8, 1}, {9, 2}, {20, 2}};
  for (const auto& c : lCasos) {
    QBuffer lBuffer;
    const auto lPdf = PdfA4(lBuffer);
    const auto lPecas = CompoeReceita(*lPdf, FolhaLonga(c.Itens, 1), QImage(), false);
    QList<qreal> lXs;
    std::vector<const TPecaImpressa*> lItens;
    for (const TPecaImpressa& p : lPecas)
      if (p.Tipo == TPecaImpressa::Item && p.Texto != QStringLiteral("•")) {
        if (!lXs.contains(p.Area.left())) lXs << p.Area.left();
        lItens.push_back(&p);
      }
    EXPECT_EQ(lXs.size(), c.Colunas) << c.Itens;
    if (c.Colunas == 2) {
      // The first half down the left column, the rest down the right one, starting at the same height.
      const size_t lMeio = (lItens.size() + 1) / 2;
      EXPECT_EQ(lItens[0]->Area.top(), lItens[lMeio]->Area.top()) << c.Itens;
      EXPECT_LT(lItens[lMeio - 1]->Area.left(), lItens[lMeio]->Area.left()) << c.Itens;
    }
  }
}

TEST(FolhaReceita, OneLineSaysWhatItIsAndTheTextsKeepTheirParagraphs) {
  TReceita lReceita;
  lReceita.SetTitulo(QStringLiteral("Bolo de fubá"));
  lReceita.SetCategoria(QStringLiteral("Dôces"));
  lReceita.SetRendimeneto(10);
  lReceita.SetResponsavel(QStringLiteral("Diz Vevar"));
  lReceita.SetDtCadastro(QDateTime(QDate(2011, 3, 7), QTime()));
  lReceita.SetPreparo(QStringLiteral("\r\n1. Bata os ovos.\r\n\r\n2. Junte o fubá.\r\n"));
  lReceita.SetObs(QStringLiteral("Sirva morno."));
  auto lLinha = std::make_unique<TIngrediente>();
  lLinha->SetQuantidade(1.5);
  lLinha->SetUnidade(QStringLiteral("xícara"));
  lLinha->SetDescricao(QStringLiteral("Fubá"));
  lReceita.LstIngrediente().Add(std::move(lLinha));
  const TFolhaReceita lFolha = FolhaReceita(lReceita);
  EXPECT_EQ(lFolha.Titulo, QStringLiteral("Bolo de fubá"));
  EXPECT_EQ(lFolha.Descricao, QStringLiteral("Dôces  ·  Rende 10 porções  ·  Diz Vevar  ·  07/03/2011"));
  EXPECT_EQ(lFolha.Ingredientes, QStringList{"1 1/2 xícara de Fubá"});
  EXPECT_EQ(lFolha.Preparo, (QStringList{"1. Bata os ovos.", "", "2. Junte o fubá."}));
  EXPECT_EQ(lFolha.Observacoes, QStringList{"Sirva morno."});
  lReceita.SetRendimeneto(1);
  EXPECT_TRUE(FolhaReceita(lReceita).Descricao.contains(QStringLiteral("Rende 1 porção  ·")));
  lReceita.SetRendimeneto(0);
  EXPECT_FALSE(FolhaReceita(lReceita).Descricao.contains(QStringLiteral("Rende")));
}

// Ligatures would make "fina" copy out of the PDF as one glyph for "fi".
TEST(GravaPDFReceita, TheTextCopiesOutOfThePdfLetterByLetter) {
  const QTemporaryDir lDir;
  const QString lArquivo = lDir.filePath(QStringLiteral("torta.pdf"));
  TReceita lReceita;
  lReceita.SetTitulo(QStringLiteral("Torta fina de flor"));
  lReceita.SetPreparo(QStringLiteral("Asse até ficar firme."));
  QString lErro;
  ASSERT_TRUE(GravaPDFReceita(lArquivo, lReceita, Capa(), lErro)) << lErro.toStdString();
  const QString lPdf = PdfText(lArquivo);
  EXPECT_TRUE(lPdf.contains(QStringLiteral("Torta fina de flor"))) << lPdf.toStdString();
  EXPECT_TRUE(lPdf.contains(QStringLiteral("Asse até ficar firme."))) << lPdf.toStdString();
  EXPECT_FALSE(lPdf.contains(QChar(0xFB01)) || lPdf.contains(QChar(0xFB02)));
}

// The page keeps 20 mm (56.7 points) of margin on every side, footer included.
TEST(GravaPDFReceita, EveryWordStandsWithinMarginsOfTwentyMillimetres) {
  const QTemporaryDir lDir;
  const QString lArquivo = lDir.filePath(QStringLiteral("longa.pdf"));
  TReceita lReceita;
  lReceita.SetTitulo(
      QStringLiteral("Torta de frutas com um título longo que vai até a margem da direita e passa dela"));
  QString lPreparo;
  for (int i = 1; i <= 40; ++i)
    lPreparo +=
        QStringLiteral("%1. Misture bem a farinha com o que veio antes, sem pressa, até a massa ficar lisa.\r\n")
            .arg(i);
  lReceita.SetPreparo(lPreparo);
  QString lErro;
  ASSERT_TRUE(GravaPDFReceita(lArquivo, lReceita, Capa(), lErro)) << lErro.toStdString();
  QProcess lBbox;
  lBbox.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), lArquivo, QStringLiteral("-")});
  ASSERT_TRUE(lBbox.waitForFinished(30000) && lBbox.exitCode() == 0);
  static const QRegularExpression kPalavra(
      QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\""));
  double lEsquerda = 1e9, lTopo = 1e9, lDireita = 0, lFundo = 0;
  int lPalavras = 0;
  for (auto it = kPalavra.globalMatch(QString::fromUtf8(lBbox.readAllStandardOutput())); it.hasNext(); ++lPalavras) {
    const auto m = it.next();
    lEsquerda = std::min(lEsquerda, m.captured(1).toDouble());
    lTopo = std::min(lTopo, m.captured(2).toDouble());
    lDireita = std::max(lDireita, m.captured(3).toDouble());
    lFundo = std::max(lFundo, m.captured(4).toDouble());
  }
  ASSERT_GT(lPalavras, 400);
  EXPECT_NEAR(lEsquerda, 56.7, 1.5);
  EXPECT_NEAR(lTopo, 56.7, 1.5);
  EXPECT_LE(lDireita, 595.3 - 56.7 + 0.5);
  EXPECT_GT(lDireita, 595.3 - 56.7 - 30);  // the long lines reach the right margin
  EXPECT_LE(lFundo, 841.9 - 56.7 + 0.5);
}

TEST_F(TKitchenTest, AFileThatCannotBeWrittenIsToldAndNothingIsLeft) {
  const QTemporaryDir lDir;
  const QString lArquivo = lDir.filePath(QStringLiteral("falta/bolo.pdf"));  // a folder that is not there
  QString lProposed;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("dlgExportarPDF"), SaveAs(lArquivo, lProposed));
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Exportar Receita em PDF...")); });
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
  EXPECT_TRUE(Messages[0].Text.startsWith(
      QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(QDir::toNativeSeparators(lArquivo))))
      << Messages[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(lArquivo));
}

}  // namespace
