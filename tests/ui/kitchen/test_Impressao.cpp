// SPDX-License-Identifier: GPL-3.0-or-later
// Imprimir Receita and Exportar Receita em PDF from the main window: the preview on A4 in
// Portuguese, and a PDF that holds every line of the sheet.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ui/main/FMain.h"
#include "ui/kitchen/Impressao.h"
#include "ModalDriver.h"
#include "catalogue/uReceita.h"

#include <QDir>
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

// The sheet's lines as the main window shows them.
QStringList SheetLines(const QString& aSheet) {
  // The text ends in a line break, so the split leaves an empty last piece: "a\r\nb\r\n" gives
  // "a", "b" and "". That piece is no line of the sheet and is dropped.
  QStringList lLines = aSheet.split(QStringLiteral("\r\n"));
  lLines.removeLast();
  return lLines;
}

// Needs neither window nor database, hence TEST without the fixture. The first "Bolo" is the title
// and the second the text's own first line; blank lines stay as blocks, and the final line break
// adds none.
TEST(DocumentoImpressao, TheTitleThenEveryLineOfTheTextAsItStands) {
  const auto lDoc = DocumentoImpressao(QStringLiteral("Bolo"), QStringLiteral("Bolo\r\n\r\n2,00 un - Ovo\r\n\r\n"));
  QStringList lBlocks;
  for (QTextBlock b = lDoc->begin(); b.isValid(); b = b.next()) lBlocks << b.text();
  EXPECT_EQ(lBlocks, (QStringList{"Bolo", "Bolo", "", "2,00 un - Ovo", ""}));
  // Bold may be set on the block or on its first piece of text; either one passes.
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
    EXPECT_EQ(lPreview->locale(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(lPreview->printer()->docName(), QStringLiteral("Bolo de fubá"));
    // Leaves the preview without printing.
    lPreview->reject();
  });
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Imprimir Receita...")); });
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TKitchenTest, ThePdfHoldsEveryLineOfTheSheetUnderTheProposedName) {
  const QTemporaryDir lDir;
  const QString lArquivo = lDir.filePath(QStringLiteral("bolo.pdf"));
  QString lProposed;
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("dlgExportarPDF"), SaveAs(lArquivo, lProposed));
  Click(Node(QStringLiteral("Sem glúten"), QStringLiteral("Bolo de fubá")));
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Exportar Receita em PDF...")); });
  EXPECT_EQ(lProposed, QStringLiteral("Bolo de fubá.pdf"));
  EXPECT_TRUE(Messages.isEmpty());
  const QString lPdf = PdfText(lArquivo);
  // The sheet of the node chosen, the second recipe of its title.
  const QString lSheet =
      FichaReceita(*oForm->Receita().ListReceitas().Items(oForm->Receita().IndexOfReceita(oBoloSemGluten)));
  const QStringList lLines = SheetLines(lSheet);
  ASSERT_EQ(lLines.size(), 9);
  EXPECT_EQ(lLines[4], QStringLiteral("Sem glúten"));
  qsizetype lFrom = 0;
  for (const QString& lLine : lLines) {
    if (lLine.isEmpty()) continue;
    const qsizetype lAt = lPdf.indexOf(lLine.simplified(), lFrom);
    EXPECT_GE(lAt, 0) << lLine.toStdString() << " in " << lPdf.toStdString();
    if (lAt >= 0) lFrom = lAt;
  }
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
  // Compares the start alone: the reason after the colon is left open.
  EXPECT_TRUE(Messages[0].Text.startsWith(
      QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(QDir::toNativeSeparators(lArquivo))))
      << Messages[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(lArquivo));
}

}  // namespace
