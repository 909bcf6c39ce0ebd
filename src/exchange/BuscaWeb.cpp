// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/BuscaWeb.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

QUrl EnderecoWeb(const QString& aTexto) {
  QString lTexto = aTexto.trimmed();
  if (!lTexto.contains(QStringLiteral("://"))) lTexto.prepend(QStringLiteral("https://"));
  const QUrl lUrl(lTexto, QUrl::StrictMode);
  if (!lUrl.isValid() || lUrl.host().isEmpty() || (lUrl.scheme() != u"http" && lUrl.scheme() != u"https"))
    return QUrl();
  return lUrl;
}

// Fetches one address and returns only when it has ended, failed or been aborted. Failures come
// back in Falha and Mensagem with an empty Corpo. The local event loop keeps handling the
// application's other events meanwhile, so the caller's code can be entered again during the wait.
TRespostaWeb BuscaWeb(const QUrl& aEndereco, const TLimitesWeb& aLimites,
                      const std::function<bool(qint64, qint64)>& aProgresso) {
  TRespostaWeb lResposta;
  lResposta.Final = aEndereco;
  const QString lEndereco = aEndereco.toDisplayString();
  if (!aEndereco.isValid() || (aEndereco.scheme() != u"http" && aEndereco.scheme() != u"https") ||
      aEndereco.host().isEmpty()) {
    lResposta.Falha = TRespostaWeb::Endereco;
    lResposta.Mensagem =
        QStringLiteral("O endereço \"%1\" não é um endereço da internet (http ou https).").arg(lEndereco);
    return lResposta;
  }
  QNetworkAccessManager lRede;
  QNetworkRequest lPedido(aEndereco);
  // A redirect may go from http to https but not back; the latter ends as InsecureRedirectError,
  // told apart below.
  lPedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  lPedido.setMaximumRedirectsAllowed(aLimites.Redirecionamentos);
  lPedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mexolar/1.0 (livro de receitas)"));
  lPedido.setRawHeader("Accept", "text/html,application/xhtml+xml,application/ld+json,image/*;q=0.9,*/*;q=0.5");
  QNetworkReply* lReply = lRede.get(lPedido);
  QEventLoop lLaco;
  QTimer lRelogio;
  lRelogio.setSingleShot(true);
  TRespostaWeb::TFalha lNossa = TRespostaWeb::Nenhuma;  // an abort of ours, and why
  QString lCertificado;
  // Only the first reason is kept, since aborting emits further signals that could bring another
  // one.
  const auto lAborta = [&](TRespostaWeb::TFalha aFalha) {
    if (lNossa == TRespostaWeb::Nenhuma) lNossa = aFalha;
    lReply->abort();
  };
  QObject::connect(&lRelogio, &QTimer::timeout, &lLaco, [&] { lAborta(TRespostaWeb::Tempo); });
  // Only records the reason: as the errors are not ignored here, Qt ends the request by itself.
  QObject::connect(lReply, &QNetworkReply::sslErrors, &lLaco, [&](const QList<QSslError>& aErros) {
    lCertificado = aErros.isEmpty() ? QString() : aErros.first().errorString();
  });
  // A declared length over the limit ends the request before the body is downloaded.
  QObject::connect(lReply, &QNetworkReply::metaDataChanged, &lLaco, [&] {
    const QVariant lTamanho = lReply->header(QNetworkRequest::ContentLengthHeader);
    if (lTamanho.isValid() && lTamanho.toLongLong() > aLimites.Bytes) lAborta(TRespostaWeb::Grande);
  });
  // The length may be undeclared, so the bytes received are counted as well.
  QObject::connect(lReply, &QNetworkReply::readyRead, &lLaco, [&] {
    lResposta.Corpo += lReply->readAll();
    if (lResposta.Corpo.size() > aLimites.Bytes) lAborta(TRespostaWeb::Grande);
  });
  QObject::connect(lReply, &QNetworkReply::downloadProgress, &lLaco, [&](qint64 aLidos, qint64 aTotal) {
    if (aProgresso && !aProgresso(aLidos, aTotal)) lAborta(TRespostaWeb::Cancelada);
  });
  QObject::connect(lReply, &QNetworkReply::finished, &lLaco, &QEventLoop::quit);
  // A server that sends nothing moves no progress: the cook's cancel is asked for all the same.
  QTimer lPergunta;
  // Asks ten times a second, with -1 as the total because it isn't known here.
  lPergunta.setInterval(100);
  QObject::connect(&lPergunta, &QTimer::timeout, &lLaco, [&] {
    if (aProgresso && !aProgresso(lResposta.Corpo.size(), -1)) lAborta(TRespostaWeb::Cancelada);
  });
  if (aProgresso) lPergunta.start();
  // Started once and never restarted, so the limit covers the whole request, redirects included,
  // and not just a silence.
  lRelogio.start(aLimites.Milissegundos);
  // A reply already finished has emitted its signal, and entering the loop then would wait for a
  // quit that has passed.
  if (!lReply->isFinished()) lLaco.exec();
  lRelogio.stop();
  lPergunta.stop();
  // Takes what arrived after the last readyRead; after an abort of ours the body is dropped
  // anyway.
  if (lNossa == TRespostaWeb::Nenhuma) lResposta.Corpo += lReply->readAll();
  lResposta.Final = lReply->url();
  lResposta.Tipo = lReply->header(QNetworkRequest::ContentTypeHeader).toString();
  // Reads as 0 when no HTTP response arrived, which lets connection errors pass the status test
  // below.
  const int lStatus = lReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QNetworkReply::NetworkError lErro = lReply->error();
  const QString lTextoErro = lReply->errorString();
  lReply->deleteLater();
  // Clears the body, so a partial page never goes out with a failure.
  const auto lFalha = [&](TRespostaWeb::TFalha aFalha, const QString& aMensagem) {
    lResposta.Falha = aFalha;
    lResposta.Mensagem = aMensagem;
    lResposta.Corpo.clear();
    return lResposta;
  };
  // Our own aborts are judged first: Qt reports them as a cancelled operation, which would
  // otherwise end as Inalcancavel.
  switch (lNossa) {
    case TRespostaWeb::Tempo:
      // Three significant digits: 2500 ms reads as 2.5 and 15000 as 15.
      return lFalha(lNossa, QStringLiteral("O site \"%1\" não respondeu em %2 segundos.")
                                .arg(aEndereco.host())
                                .arg(aLimites.Milissegundos / 1000.0, 0, 'g', 3));
    case TRespostaWeb::Grande:
      return lFalha(lNossa, QStringLiteral("A página \"%1\" tem mais de %2 MB; o programa lê páginas de até %2 MB.")
                                .arg(lEndereco)
                                .arg(aLimites.Bytes / (1024 * 1024)));
    case TRespostaWeb::Cancelada:
      return lFalha(lNossa, QStringLiteral("A busca foi cancelada."));
    default:
      break;
  }
  // The recorded certificate error is preferred to the reply's general text; a handshake that
  // failed without one uses the latter.
  if (!lCertificado.isEmpty() || lErro == QNetworkReply::SslHandshakeFailedError)
    return lFalha(TRespostaWeb::Certificado,
                  QStringLiteral("O certificado de segurança do site \"%1\" foi recusado: %2")
                      .arg(aEndereco.host(), lCertificado.isEmpty() ? lTextoErro : lCertificado));
  if (lErro == QNetworkReply::TooManyRedirectsError || lErro == QNetworkReply::InsecureRedirectError)
    return lFalha(
        TRespostaWeb::Redirecionamentos,
        lErro == QNetworkReply::InsecureRedirectError
            ? QStringLiteral("O endereço \"%1\" leva de uma página segura (https) a uma que não é.").arg(lEndereco)
            : QStringLiteral("O endereço \"%1\" leva a outro mais de %2 vezes.")
                  .arg(lEndereco)
                  .arg(aLimites.Redirecionamentos));
  // Comes before the general error test because Qt also sets an error for these statuses: a 404
  // must be told as the site's answer, not as an unreachable address.
  if (lStatus >= 400)
    return lFalha(TRespostaWeb::Http,
                  QStringLiteral("O site respondeu ao endereço \"%1\" com o erro %2.").arg(lEndereco).arg(lStatus));
  if (lErro != QNetworkReply::NoError)
    return lFalha(TRespostaWeb::Inalcancavel,
                  QStringLiteral("Não foi possível alcançar o endereço \"%1\": %2").arg(lEndereco, lTextoErro));
  return lResposta;
}
