// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kitchen/Impressao.h"

#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "ui/common/Handlers.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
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

QPageLayout PaginaA4() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                     QPageLayout::Millimeter);
}

}  // namespace

std::unique_ptr<QTextDocument> DocumentoImpressao(const QString& aTitulo, const QString& aTexto) {
  auto lDocumento = std::make_unique<QTextDocument>();
  QFont lFonte = FormFont();
  lFonte.setPointSize(10);
  lDocumento->setDefaultFont(lFonte);
  QTextCursor lCursor(lDocumento.get());
  QTextCharFormat lTitulo;
  lTitulo.setFontPointSize(16);
  lTitulo.setFontWeight(QFont::Bold);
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
  QFileDialog lDialogo(nullptr, QStringLiteral("Exportar em PDF"));
  lDialogo.setObjectName(QStringLiteral("dlgExportarPDF"));
  lDialogo.setOption(QFileDialog::DontUseNativeDialog);
  lDialogo.setLocale(Portugues());
  lDialogo.setAcceptMode(QFileDialog::AcceptSave);
  lDialogo.setFileMode(QFileDialog::AnyFile);
  lDialogo.setNameFilter(QStringLiteral("Documentos PDF (*.pdf)"));
  lDialogo.setDefaultSuffix(QStringLiteral("pdf"));
  // A title may hold a slash, which no file name can.
  QString lNome = aTitulo;
  lNome.replace(QLatin1Char('/'), QLatin1Char('-'));
  lDialogo.setDirectory(QDir::home());
  lDialogo.selectFile(lNome + QStringLiteral(".pdf"));
  if (lDialogo.exec() != QDialog::Accepted || lDialogo.selectedFiles().isEmpty()) return false;
  const QString lArquivo = lDialogo.selectedFiles().constFirst();
  QString lErro;
  if (!GravaPDF(lArquivo, aTitulo, aTexto, lErro)) {
    ShowErrorBox(
        QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(QDir::toNativeSeparators(lArquivo), lErro));
    return false;
  }
  return true;
}
