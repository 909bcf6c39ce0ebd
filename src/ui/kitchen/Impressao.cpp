// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kitchen/Impressao.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "ui/common/Ask.h"
#include "ui/common/Handlers.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QLocale Portugues() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

// The whole sheet: QTextDocument::print keeps 2 cm of its own on every side (with the page number
// in the bottom one), which are the page's margins; margins here would come on top of them.
QPageLayout PaginaA4() {
  QPageLayout lPagina(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  lPagina.setMode(QPageLayout::FullPageMode);
  return lPagina;
}

// Letters one by one, without the font's ligatures: a text copied out of the PDF reads "refinado",
// not the single "fi" glyph that a search or a screen reader would not find.
QFont SemLigaduras(QFont aFonte) {
  aFonte.setStyleStrategy(QFont::PreferNoShaping);
  return aFonte;
}

}  // namespace

std::unique_ptr<QTextDocument> DocumentoImpressao(const QString& aTitulo, const QString& aTexto) {
  auto lDocumento = std::make_unique<QTextDocument>();
  QFont lFonte = FormFont();
  lFonte.setPointSize(10);
  lDocumento->setDefaultFont(SemLigaduras(lFonte));
  QTextCursor lCursor(lDocumento.get());
  QTextCharFormat lTitulo;
  lTitulo.setFontPointSize(16);
  lTitulo.setFontWeight(QFont::Bold);
  lTitulo.setFontStyleStrategy(QFont::PreferNoShaping);
  QTextBlockFormat lBlocoTitulo;
  lBlocoTitulo.setBottomMargin(12);
  lCursor.setBlockFormat(lBlocoTitulo);
  lCursor.insertText(aTitulo, lTitulo);

  // The sheet ends every line with CR LF; a text of ours with LF. Either way one block a line.
  QString lTexto = aTexto;
  lTexto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (lTexto.endsWith(QLatin1Char('\n'))) lTexto.chop(1);
  QTextCharFormat lCorpo;
  lCorpo.setFontPointSize(10);
  lCorpo.setFontStyleStrategy(QFont::PreferNoShaping);
  for (const QString& lLinha : lTexto.split(QLatin1Char('\n'))) {
    lCursor.insertBlock(QTextBlockFormat(), lCorpo);
    lCursor.insertText(lLinha, lCorpo);
  }
  return lDocumento;
}

void ImprimeTexto(const QString& aTitulo, const QString& aTexto) {
  const auto lDocumento = DocumentoImpressao(aTitulo, aTexto);
  QPrinter lImpressora(QPrinter::HighResolution);
  lImpressora.setPageLayout(PaginaA4());
  lImpressora.setDocName(aTitulo);
  QPrintPreviewDialog lPrevia(&lImpressora);
  lPrevia.setObjectName(QStringLiteral("dlgImprimir"));
  lPrevia.setLocale(Portugues());
  lPrevia.setWindowTitle(QStringLiteral("Imprimir: %1").arg(aTitulo));
  OnSignal(&lPrevia, &QPrintPreviewDialog::paintRequested, &lPrevia,
           [&lDocumento](QPrinter* aImpressora) { lDocumento->print(aImpressora); });
  lPrevia.exec();
}

bool GravaPDF(const QString& aArquivo, const QString& aTitulo, const QString& aTexto, QString& aErro) {
  // Made in memory first, so that a file that cannot be written is known before any of it is.
  QBuffer lConteudo;
  lConteudo.open(QIODevice::WriteOnly);
  {
    QPdfWriter lPdf(&lConteudo);
    lPdf.setPageLayout(PaginaA4());
    lPdf.setTitle(aTitulo);
    lPdf.setCreator(ApplicationTitle());
    DocumentoImpressao(aTitulo, aTexto)->print(&lPdf);
  }
  QSaveFile lArquivo(aArquivo);
  if (!lArquivo.open(QIODevice::WriteOnly) || lArquivo.write(lConteudo.data()) != lConteudo.size() ||
      !lArquivo.commit()) {
    aErro = lArquivo.errorString();
    return false;
  }
  return true;
}

bool ExportaPDF(const QString& aTitulo, const QString& aTexto) {
  // A title may hold a slash, which no file name can.
  QString lNome = aTitulo;
  lNome.replace(QLatin1Char('/'), QLatin1Char('-'));
  const QString lArquivo = AskFileName(nullptr, {QStringLiteral("dlgExportarPDF"), QStringLiteral("Exportar em PDF"),
                                                 QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("PDF"),
                                                 lNome + QStringLiteral(".pdf"), true, QStringLiteral("pdf")});
  if (lArquivo.isEmpty()) return false;
  QString lErro;
  if (!GravaPDF(lArquivo, aTitulo, aTexto, lErro)) {
    ShowErrorBox(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(QDir::toNativeSeparators(lArquivo), lErro));
    return false;
  }
  return true;
}
