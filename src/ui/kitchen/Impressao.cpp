// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kitchen/Impressao.h"

#include "catalogue/uReceita.h"
#include "exchange/Units.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Notation.h"
#include "ui/common/Ask.h"
#include "ui/common/Handlers.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

QLocale Portugues() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

// A page that the composition below sets itself: A4 with margins of 20 mm, which the painter keeps.
QPageLayout PaginaComposta() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                     QPageLayout::Millimeter);
}

// The whole sheet, for a plain text: QTextDocument::print keeps 2 cm of its own on every side (with
// the page number in the bottom one), which are the page's margins; margins here would come on top
// of them.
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

// A list this long goes in two columns.
constexpr int kItensEmUmaColuna = 8;
// The cover's height at most, in millimetres: the list starts on the first page beside it.
constexpr qreal kAlturaCapa = 90;

const QColor kCinza(90, 90, 90);
const QColor kDestaque(120, 50, 20);

// A numbered step or a dash, and the text after it: "1." "2)" "-" "•".
const QRegularExpression& Marcador() {
  static const QRegularExpression kMarcador(QStringLiteral("^\\s*(\\d{1,3}\\s*[.)º°-]|[-•*–])\\s+"));
  return kMarcador;
}

// The text of the sheet's CR LF lines, one entry a line, blank lines at the ends dropped.
QStringList Linhas(const QString& aTexto) {
  QString lTexto = aTexto;
  lTexto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lTexto.replace(u'\r', u'\n');
  QStringList lLinhas = lTexto.split(u'\n');
  for (QString& lLinha : lLinhas) lLinha = lLinha.trimmed();
  while (!lLinhas.isEmpty() && lLinhas.first().isEmpty()) lLinhas.removeFirst();
  while (!lLinhas.isEmpty() && lLinhas.last().isEmpty()) lLinhas.removeLast();
  return lLinhas;
}

// A piece with what painting it takes.
struct TPeca {
  TPecaImpressa Onde;
  QFont Fonte;
  QColor Cor = Qt::black;
  int Alinhamento = Qt::AlignLeft;
  QImage Imagem;
};

// Sets a document page by page on a device: text in lines that never break across a page, a heading
// kept with what follows it, every page closed by a footer with the title and its number.
class TComposicao {
public:
  TComposicao(QPagedPaintDevice& aDevice, const QString& aTitulo) : oDevice(aDevice), oTitulo(aTitulo) {
    oLargura = aDevice.width();
    const QFontMetricsF lRodape(FonteImpressao(8), &aDevice);
    oRodape = lRodape.lineSpacing() * 2.2;
    oAltura = aDevice.height() - oRodape;
  }

  qreal Mm(qreal aMm) const { return aMm * oDevice.logicalDpiY() / 25.4; }
  qreal Largura() const { return oLargura; }
  qreal Linha(const QFont& aFonte) const { return QFontMetricsF(aFonte, &oDevice).lineSpacing(); }

  void Espaco(qreal aMm) {
    if (oY > 0) oY = std::min(oAltura, oY + Mm(aMm));
  }

  // The lines of aTexto broken to aLargura.
  QStringList Quebra(const QString& aTexto, const QFont& aFonte, qreal aLargura) const {
    QTextLayout lLayout(aTexto, aFonte, &oDevice);
    QTextOption lOpcao;
    lOpcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lLayout.setTextOption(lOpcao);
    QStringList lLinhas;
    lLayout.beginLayout();
    for (QTextLine l = lLayout.createLine(); l.isValid(); l = lLayout.createLine()) {
      l.setLineWidth(aLargura);
      lLinhas << aTexto.mid(l.textStart(), l.textLength()).trimmed();
    }
    lLayout.endLayout();
    if (lLinhas.isEmpty()) lLinhas << QString();
    return lLinhas;
  }

  // Room for aAltura more on this page, or a new one.
  void Reserva(qreal aAltura) {
    if (oY > 0 && oY + aAltura > oAltura) NovaPagina();
  }

  void NovaPagina() {
    ++oPagina;
    oY = 0;
  }

  // A paragraph from aX, wrapped to the width left, its lines kept whole; a marker ("1.") hangs
  // before the text, which is indented past it.
  void Paragrafo(const QString& aTexto, const QFont& aFonte, TPecaImpressa::TTipo aTipo, qreal aX = 0,
                 qreal aLarguraTotal = -1, QColor aCor = Qt::black, int aAlinhamento = Qt::AlignLeft) {
    const qreal lLargura = aLarguraTotal < 0 ? oLargura - aX : aLarguraTotal;
    QString lTexto = aTexto;
    QString lMarca;
    qreal lRecuo = 0;
    const QRegularExpressionMatch lMatch = Marcador().match(aTexto);
    if (lMatch.hasMatch() && aTipo != TPecaImpressa::Titulo) {
      lMarca = lMatch.captured(1);
      lTexto = aTexto.mid(lMatch.capturedEnd());
      lRecuo = QFontMetricsF(aFonte, &oDevice).horizontalAdvance(QStringLiteral("00.  "));
    }
    const qreal lAltura = Linha(aFonte);
    const QStringList lLinhas = Quebra(lTexto, aFonte, lLargura - lRecuo);
    // A short paragraph stays whole on one page; a long one leaves at least two lines behind.
    Reserva(lAltura * qreal(lLinhas.size() <= 3 ? lLinhas.size() : 2));
    bool lPrimeira = true;
    for (const QString& lLinha : lLinhas) {
      Reserva(lAltura);
      if (lPrimeira && !lMarca.isEmpty())
        Poe({aTipo, oPagina, QRectF(aX, oY, lRecuo, lAltura), lMarca}, aFonte, kDestaque);
      Poe({aTipo, oPagina, QRectF(aX + lRecuo, oY, lLargura - lRecuo, lAltura), lLinha}, aFonte, aCor, aAlinhamento);
      oY += lAltura;
      lPrimeira = false;
    }
  }

  // A heading, never the last thing on a page: aSeguinte is the height of what must follow it.
  void Cabecalho(const QString& aTexto, qreal aSeguinte) {
    const QFont lFonte = FonteImpressao(14, true);
    Espaco(5);
    const qreal lAltura = Linha(lFonte) * 1.3;
    Reserva(lAltura + aSeguinte);
    Poe({TPecaImpressa::Cabecalho, oPagina, QRectF(0, oY, oLargura, lAltura), aTexto}, lFonte, kDestaque);
    oY += lAltura;
  }

  void Imagem(const QImage& aImagem, qreal aAlturaMaxima) {
    if (aImagem.isNull()) return;
    QSizeF lTamanho = QSizeF(aImagem.size()).scaled(oLargura, std::min(aAlturaMaxima, oAltura), Qt::KeepAspectRatio);
    Reserva(lTamanho.height());
    TPeca lPeca;
    lPeca.Onde = {TPecaImpressa::Imagem, oPagina, QRectF(QPointF((oLargura - lTamanho.width()) / 2, oY), lTamanho),
                  QString()};
    lPeca.Imagem = aImagem;
    oPecas.push_back(std::move(lPeca));
    oY += lTamanho.height();
  }

  // Items with a bullet; a long list in two columns, read down the first and then the second, page
  // by page.
  void Lista(const QStringList& aItens) {
    const QFont lFonte = FonteImpressao(11);
    const int lColunas = aItens.size() > kItensEmUmaColuna ? 2 : 1;
    const qreal lVao = Mm(8);
    const qreal lColuna = std::floor((oLargura - lVao * (lColunas - 1)) / lColunas);
    const qreal lMarca = QFontMetricsF(lFonte, &oDevice).horizontalAdvance(QStringLiteral("•  "));
    const qreal lLinha = Linha(lFonte) * 1.15;
    struct TItem {
      QStringList Linhas;
      qreal Altura;
    };
    std::vector<TItem> lItens;
    for (const QString& lTexto : aItens) {
      const QStringList lLinhas = Quebra(lTexto, lFonte, lColuna - lMarca);
      lItens.push_back({lLinhas, lLinhas.size() * lLinha});
    }
    size_t lProximo = 0;
    while (lProximo < lItens.size()) {
      Reserva(lItens[lProximo].Altura);
      const qreal lTopo = oY;
      const qreal lLivre = oAltura - lTopo;
      // What is left is split in two equal columns when it fits on this page; else each column fills it.
      qreal lResto = 0;
      for (size_t i = lProximo; i < lItens.size(); ++i) lResto += lItens[i].Altura;
      const qreal lMeta = lColunas == 2 && lResto / 2 + lLinha <= lLivre ? lResto / 2 : lLivre;
      qreal lFundo = lTopo;
      for (int c = 0; c < lColunas && lProximo < lItens.size(); ++c) {
        qreal y = lTopo;
        const qreal x = c * (lColuna + lVao);
        bool lPrimeiro = true;
        while (lProximo < lItens.size()) {
          const TItem& lItem = lItens[lProximo];
          if (y + lItem.Altura > lTopo + lLivre) break;
          // A column stops once it holds its half; the first column never takes less than half.
          if (!lPrimeiro && c == 0 && lColunas == 2 && y - lTopo >= lMeta) break;
          Poe({TPecaImpressa::Item, oPagina, QRectF(x, y, lMarca, lLinha), QStringLiteral("•")}, lFonte, kDestaque);
          for (const QString& lTexto : lItem.Linhas) {
            Poe({TPecaImpressa::Item, oPagina, QRectF(x + lMarca, y, lColuna - lMarca, lLinha), lTexto}, lFonte);
            y += lLinha;
          }
          ++lProximo;
          lPrimeiro = false;
        }
        lFundo = std::max(lFundo, y);
      }
      oY = lFundo;
      if (lProximo < lItens.size()) NovaPagina();
    }
  }

  // Rows of cells: aLarguras are the columns' shares of the width, aDireita the columns set right.
  void Tabela(const QList<QStringList>& aLinhas, const QList<qreal>& aLarguras, const QList<bool>& aDireita,
              bool aNegrito = false) {
    const QFont lFonte = FonteImpressao(10.5, aNegrito);
    const qreal lLinha = Linha(lFonte) * 1.25;
    for (const QStringList& lCelulas : aLinhas) {
      Reserva(lLinha);
      qreal x = 0;
      for (int c = 0; c < lCelulas.size() && c < aLarguras.size(); ++c) {
        const qreal w = aLarguras[c] * oLargura;
        const QString lTexto = QFontMetricsF(lFonte, &oDevice).elidedText(lCelulas[c], Qt::ElideRight, w - Mm(2));
        Poe({TPecaImpressa::Celula, oPagina, QRectF(x, oY, w - Mm(2), lLinha), lTexto}, lFonte, Qt::black,
            (aDireita.value(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        x += w;
      }
      oY += lLinha;
    }
  }

  // The footer of every page, then every piece painted when aPinta.
  std::vector<TPecaImpressa> Termina(bool aPinta) {
    const int lPaginas = oPagina + 1;
    const QFont lFonte = FonteImpressao(8);
    for (int p = 0; p < lPaginas; ++p)
      Poe({TPecaImpressa::Rodape, p, QRectF(0, oAltura + oRodape * 0.4, oLargura, oRodape * 0.6),
           QStringLiteral("%1  ·  página %2 de %3").arg(oTitulo).arg(p + 1).arg(lPaginas)},
          lFonte, kCinza, Qt::AlignHCenter | Qt::AlignBottom);
    if (aPinta) Pinta(lPaginas);
    std::vector<TPecaImpressa> lPecas;
    for (const TPeca& lPeca : oPecas) lPecas.push_back(lPeca.Onde);
    return lPecas;
  }

private:
  void Poe(TPecaImpressa aOnde, const QFont& aFonte, QColor aCor = Qt::black, int aAlinhamento = Qt::AlignLeft) {
    TPeca lPeca;
    lPeca.Onde = std::move(aOnde);
    lPeca.Fonte = aFonte;
    lPeca.Cor = aCor;
    lPeca.Alinhamento = aAlinhamento;
    oPecas.push_back(std::move(lPeca));
  }

  void Pinta(int aPaginas) {
    QPainter lPintor(&oDevice);
    lPintor.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int p = 0; p < aPaginas; ++p) {
      if (p > 0) oDevice.newPage();
      for (const TPeca& lPeca : oPecas) {
        if (lPeca.Onde.Pagina != p) continue;
        if (lPeca.Onde.Tipo == TPecaImpressa::Imagem) {
          lPintor.drawImage(lPeca.Onde.Area, lPeca.Imagem);
          continue;
        }
        lPintor.setFont(lPeca.Fonte);
        lPintor.setPen(lPeca.Cor);
        int lAlinhamento = lPeca.Alinhamento;
        if (!(lAlinhamento & Qt::AlignVertical_Mask)) lAlinhamento |= Qt::AlignTop;
        lPintor.drawText(lPeca.Onde.Area, lAlinhamento | Qt::TextSingleLine, lPeca.Onde.Texto);
      }
    }
  }

  QPagedPaintDevice& oDevice;
  QString oTitulo;
  qreal oLargura = 0;
  qreal oAltura = 0;  // of the area above the footer
  qreal oRodape = 0;
  qreal oY = 0;
  int oPagina = 0;
  std::vector<TPeca> oPecas;
};

// Made in memory first, so that a file that cannot be written is known before any of it is.
// A resolution of 0 keeps the writer's own.
bool GravaPDFCom(const QString& aArquivo, const QString& aTitulo, QString& aErro,
                 const std::function<void(QPagedPaintDevice&)>& aCompoe, const QPageLayout& aPagina = PaginaComposta(),
                 int aResolucao = 600) {
  QBuffer lConteudo;
  lConteudo.open(QIODevice::WriteOnly);
  {
    QPdfWriter lPdf(&lConteudo);
    lPdf.setPageLayout(aPagina);
    if (aResolucao > 0) lPdf.setResolution(aResolucao);
    lPdf.setTitle(aTitulo);
    lPdf.setCreator(ApplicationTitle());
    aCompoe(lPdf);
  }
  QSaveFile lArquivo(aArquivo);
  if (!lArquivo.open(QIODevice::WriteOnly) || lArquivo.write(lConteudo.data()) != lConteudo.size() ||
      !lArquivo.commit()) {
    aErro = lArquivo.errorString();
    return false;
  }
  return true;
}

void ImprimeCom(const QString& aTitulo, const std::function<void(QPagedPaintDevice&)>& aCompoe) {
  QPrinter lImpressora(QPrinter::HighResolution);
  lImpressora.setPageLayout(PaginaComposta());
  lImpressora.setDocName(aTitulo);
  QPrintPreviewDialog lPrevia(&lImpressora);
  lPrevia.setObjectName(QStringLiteral("dlgImprimir"));
  lPrevia.setLocale(Portugues());
  lPrevia.setWindowTitle(QStringLiteral("Imprimir: %1").arg(aTitulo));
  OnSignal(&lPrevia, &QPrintPreviewDialog::paintRequested, &lPrevia,
           [&aCompoe](QPrinter* aImpressora) { aCompoe(*aImpressora); });
  lPrevia.exec();
}

// The PDF's file, asked in the program's file dialog; empty when the user gives up.
QString PerguntaArquivoPDF(const QString& aTitulo) {
  // A title may hold a slash, which no file name can.
  QString lNome = aTitulo;
  lNome.replace(QLatin1Char('/'), QLatin1Char('-'));
  return AskFileName(nullptr, {QStringLiteral("dlgExportarPDF"), QStringLiteral("Exportar em PDF"),
                               QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("PDF"),
                               lNome + QStringLiteral(".pdf"), true, QStringLiteral("pdf")});
}

void MostraErroPDF(const QString& aArquivo, const QString& aErro) {
  ShowErrorBox(
      QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(QDir::toNativeSeparators(aArquivo), aErro));
}

bool ExportaPDFCom(const QString& aTitulo, const std::function<void(QPagedPaintDevice&)>& aCompoe) {
  const QString lArquivo = PerguntaArquivoPDF(aTitulo);
  if (lArquivo.isEmpty()) return false;
  QString lErro;
  if (!GravaPDFCom(lArquivo, aTitulo, lErro, aCompoe)) {
    MostraErroPDF(lArquivo, lErro);
    return false;
  }
  return true;
}

}  // namespace

QFont FonteImpressao(qreal aPontos, bool aNegrito) {
  QFont lFonte(QStringLiteral("DejaVu Serif"));
  lFonte.setStyleHint(QFont::Serif);
  lFonte.setPointSizeF(aPontos);
  lFonte.setBold(aNegrito);
  return SemLigaduras(lFonte);
}

TFolhaReceita FolhaReceita(const TReceita& aReceita) {
  TFolhaReceita lFolha;
  lFolha.Titulo = aReceita.Titulo();
  QStringList lDescricao;
  if (!aReceita.Categoria().trimmed().isEmpty()) lDescricao << aReceita.Categoria().trimmed();
  if (aReceita.Rendimeneto() == 1)
    lDescricao << QStringLiteral("Rende 1 porção");
  else if (aReceita.Rendimeneto() > 1)
    lDescricao << QStringLiteral("Rende %1 porções").arg(aReceita.Rendimeneto());
  if (!aReceita.Responsavel().trimmed().isEmpty()) lDescricao << aReceita.Responsavel().trimmed();
  if (aReceita.DtCadastro().date().isValid()) lDescricao << Notation::SheetDateText(aReceita.DtCadastro().date());
  lFolha.Descricao = lDescricao.join(QStringLiteral("  ·  "));
  for (const auto& lLinha : aReceita.LstIngrediente())
    lFolha.Ingredientes << IngredientText(lLinha->Quantidade(), lLinha->Unidade(), lLinha->Descricao());
  lFolha.Preparo = Linhas(aReceita.Preparo());
  lFolha.Observacoes = Linhas(aReceita.Obs());
  return lFolha;
}

std::vector<TPecaImpressa> CompoeReceita(QPagedPaintDevice& aDevice, const TFolhaReceita& aFolha, const QImage& aCapa,
                                         bool aPinta) {
  TComposicao lComposicao(aDevice, aFolha.Titulo);
  const QFont lCorpo = FonteImpressao(11);
  lComposicao.Paragrafo(aFolha.Titulo, FonteImpressao(24, true), TPecaImpressa::Titulo);
  if (!aFolha.Descricao.isEmpty()) {
    lComposicao.Espaco(1.5);
    QFont lDescricao = FonteImpressao(10.5);
    lDescricao.setItalic(true);
    lComposicao.Paragrafo(aFolha.Descricao, lDescricao, TPecaImpressa::Descricao, 0, -1, kCinza);
  }
  if (!aCapa.isNull()) {
    lComposicao.Espaco(5);
    lComposicao.Imagem(aCapa, lComposicao.Mm(kAlturaCapa));
  }
  const qreal lLinha = lComposicao.Linha(lCorpo) * 1.15;
  if (!aFolha.Ingredientes.isEmpty()) {
    lComposicao.Cabecalho(QStringLiteral("Ingredientes"), lLinha);
    lComposicao.Lista(aFolha.Ingredientes);
  }
  const auto lParagrafos = [&](const QString& aCabecalho, const QStringList& aLinhas) {
    if (aLinhas.isEmpty()) return;
    lComposicao.Cabecalho(aCabecalho, lLinha);
    for (const QString& lTexto : aLinhas) {
      if (lTexto.isEmpty()) {
        lComposicao.Espaco(2.5);
        continue;
      }
      lComposicao.Paragrafo(lTexto, lCorpo, TPecaImpressa::Paragrafo);
      lComposicao.Espaco(1.2);
    }
  };
  lParagrafos(QStringLiteral("Modo de preparo"), aFolha.Preparo);
  lParagrafos(QStringLiteral("Observações"), aFolha.Observacoes);
  return lComposicao.Termina(aPinta);
}

std::vector<TPecaImpressa> CompoeLista(QPagedPaintDevice& aDevice, const TFolhaLista& aFolha, bool aPinta) {
  TComposicao lComposicao(aDevice, aFolha.Titulo);
  lComposicao.Paragrafo(aFolha.Titulo, FonteImpressao(24, true), TPecaImpressa::Titulo);
  QFont lDescricao = FonteImpressao(10.5);
  lDescricao.setItalic(true);
  for (const QString& lLinha : aFolha.Cabecalho) {
    lComposicao.Espaco(1);
    lComposicao.Paragrafo(lLinha, lDescricao, TPecaImpressa::Descricao, 0, -1, kCinza);
  }
  const QList<qreal> lLarguras{0.22, 0.46, 0.16, 0.16};
  const QList<bool> lDireita{true, false, true, true};
  lComposicao.Cabecalho(QStringLiteral("Ingredientes"), lComposicao.Linha(FonteImpressao(10.5)) * 2.5);
  lComposicao.Tabela(
      {{QStringLiteral("Quantidade"), QStringLiteral("Ingrediente"), QStringLiteral("Preço"), QStringLiteral("Custo")}},
      lLarguras, lDireita, true);
  lComposicao.Tabela(aFolha.Linhas, lLarguras, lDireita);
  lComposicao.Espaco(2);
  lComposicao.Tabela({{QString(), QStringLiteral("Total"), QString(), aFolha.Total}}, lLarguras, lDireita, true);
  if (!aFolha.ForaDoTotal.isEmpty()) {
    lComposicao.Espaco(1);
    lComposicao.Paragrafo(aFolha.ForaDoTotal, lDescricao, TPecaImpressa::Descricao, 0, -1, kCinza);
  }
  return lComposicao.Termina(aPinta);
}

void ImprimeReceita(const TReceita& aReceita, const QImage& aCapa) {
  const TFolhaReceita lFolha = FolhaReceita(aReceita);
  ImprimeCom(lFolha.Titulo, [&](QPagedPaintDevice& aDevice) { CompoeReceita(aDevice, lFolha, aCapa); });
}

bool GravaPDFReceita(const QString& aArquivo, const TReceita& aReceita, const QImage& aCapa, QString& aErro) {
  const TFolhaReceita lFolha = FolhaReceita(aReceita);
  return GravaPDFCom(aArquivo, lFolha.Titulo, aErro,
                     [&](QPagedPaintDevice& aDevice) { CompoeReceita(aDevice, lFolha, aCapa); });
}

bool ExportaPDFReceita(const TReceita& aReceita, const QImage& aCapa) {
  const TFolhaReceita lFolha = FolhaReceita(aReceita);
  return ExportaPDFCom(lFolha.Titulo, [&](QPagedPaintDevice& aDevice) { CompoeReceita(aDevice, lFolha, aCapa); });
}

void ImprimeLista(const TFolhaLista& aFolha) {
  ImprimeCom(aFolha.Titulo, [&](QPagedPaintDevice& aDevice) { CompoeLista(aDevice, aFolha); });
}

bool ExportaPDFLista(const TFolhaLista& aFolha) {
  return ExportaPDFCom(aFolha.Titulo, [&](QPagedPaintDevice& aDevice) { CompoeLista(aDevice, aFolha); });
}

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

bool GravaPDF(const QString& aArquivo, const QString& aTitulo, const QString& aTexto, QString& aErro) {
  return GravaPDFCom(
      aArquivo, aTitulo, aErro,
      [&](QPagedPaintDevice& aDevice) { DocumentoImpressao(aTitulo, aTexto)->print(&aDevice); }, PaginaA4(), 0);
}
