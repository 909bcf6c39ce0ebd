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
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The sheet's lines as the main window shows them.
QStringList SheetLines(const QString& aSheet) {
  QStringList lLines = aSheet.split(QStringLiteral("\r\n"));
  lLines.removeLast();
  return lLines;
}

TEST(DocumentoImpressao, TheTitleThenEveryLineOfTheTextAsItStands) {
  const auto lDoc = DocumentoImpressao(QStringLiteral("Bolo"), QStringLiteral("Bolo\r\n\r\n2,00 un - Ovo\r\n\r\n"));
  QStringList lBlocks;
  for (QTextBlock b = lDoc->begin(); b.isValid(); b = b.next()) lBlocks << b.text();
  EXPECT_EQ(lBlocks, (QStringList{"Bolo", "Bolo", "", "2,00 un - Ovo", ""}));
  EXPECT_TRUE(lDoc->begin().charFormat().font().bold() || lDoc->begin().begin().fragment().charFormat().font().bold());
}

TEST_F(TKitchenTest, PrintShowsThePreviewOnA4InPortuguese) {
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("dlgImprimir"), [](QWidget* aModal) {
    auto* lPreview = static_cast<QPrintPreviewDialog*>(aModal);
    EXPECT_EQ(lPreview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(lPreview->locale(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(lPreview->printer()->docName(), QStringLiteral("Bolo de fubá"));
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
  EXPECT_TRUE(Messages[0].Text.startsWith(
      QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(QDir::toNativeSeparators(lArquivo))))
      << Messages[0].Text.toStdString();
  EXPECT_FALSE(QFile::exists(lArquivo));
}

}  // namespace
