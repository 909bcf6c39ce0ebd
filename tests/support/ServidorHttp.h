// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

// A small HTTP/1.1 server on 127.0.0.1 for the tests of what fetches pages: each path answers as
// its route says, once a connection, then closes. Never anything but loopback.
class TServidorHttp {
public:
  // The constructor lets a route be written as a short brace list: Redireciona gives status, type,
  // body and headers and leaves the delay at 0 and the length sent. With no arguments it is an
  // empty HTML page answering 200.
  struct TRota {
    TRota(int aStatus = 200, QByteArray aTipo = "text/html; charset=utf-8", QByteArray aCorpo = {},
          QList<QPair<QByteArray, QByteArray>> aCabecalhos = {}, int aAtrasoMs = 0, bool aSemTamanho = false)
        : Status(aStatus),
          Tipo(std::move(aTipo)),
          Corpo(std::move(aCorpo)),
          Cabecalhos(std::move(aCabecalhos)),
          AtrasoMs(aAtrasoMs),
          SemTamanho(aSemTamanho) {}
    int Status = 200;
    QByteArray Tipo = "text/html; charset=utf-8";
    QByteArray Corpo;
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    int AtrasoMs = 0;         // before the first byte of the answer
    bool SemTamanho = false;  // no Content-Length: the answer ends when the connection closes
  };

  // With aSsl (a certificate and its key in PEM), the server speaks TLS.
  explicit TServidorHttp(const QByteArray& aCertificado = {}, const QByteArray& aChave = {}) {
    // The certificate alone chooses the protocol: when it is empty, aChave is not looked at and
    // the server speaks plain HTTP.
    if (!aCertificado.isEmpty()) {
      auto lSsl = std::make_unique<QSslServer>();
      QSslConfiguration lConfiguracao = QSslConfiguration::defaultConfiguration();
      lConfiguracao.setLocalCertificate(QSslCertificate(aCertificado, QSsl::Pem));
      // The key has to be RSA; a PEM key of another algorithm would load as a null key and the
      // handshake would fail.
      lConfiguracao.setPrivateKey(QSslKey(aChave, QSsl::Rsa, QSsl::Pem));
      lConfiguracao.setPeerVerifyMode(QSslSocket::VerifyNone);
      lSsl->setSslConfiguration(lConfiguracao);
      // The settings go in before this move, since oServidor knows the server only as a
      // QTcpServer, which has no TLS configuration.
      oServidor = std::move(lSsl);
      oEsquema = QStringLiteral("https");
    } else {
      oServidor = std::make_unique<QTcpServer>();
    }
    // Port 0 makes the system pick a free one, so servers running at once do not collide; Url
    // reads the chosen port back.
    oServidor->listen(QHostAddress::LocalHost, 0);
    // This signal comes when a socket is queued, which under TLS is after the handshake;
    // newConnection could come before nextPendingConnection has anything to give.
    QObject::connect(oServidor.get(), &QTcpServer::pendingConnectionAvailable, [this] {
      while (QTcpSocket* lSocket = oServidor->nextPendingConnection()) Atende(lSocket);
    });
  }

  // A second route for the same path replaces the first. The key is compared with the whole
  // request target, so a query string belongs in it.
  void Rota(const QString& aCaminho, TRota aRota) { oRotas.insert(aCaminho, std::move(aRota)); }
  // A redirect to another path of this server (or any address).
  void Redireciona(const QString& aCaminho, const QString& aPara, int aStatus = 302) {
    Rota(aCaminho, {aStatus, "text/html", "", {{"Location", aPara.toUtf8()}}});
  }
  // aCaminho follows the port directly, so it must begin with a slash.
  QUrl Url(const QString& aCaminho) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(oEsquema).arg(oServidor->serverPort()).arg(aCaminho));
  }
  QStringList Pedidos() const { return oPedidos; }  // the paths asked, in order

private:
  void Atende(QTcpSocket* aSocket) {
    QObject::connect(aSocket, &QTcpSocket::disconnected, aSocket, &QObject::deleteLater);
    // The buffer is shared with the lambda below and so lives as long as the connection's handler.
    auto lPedido = std::make_shared<QByteArray>();
    QObject::connect(aSocket, &QTcpSocket::readyRead, aSocket, [this, aSocket, lPedido] {
      *lPedido += aSocket->readAll();
      // A request may arrive in pieces; nothing is answered until the blank line that ends its
      // headers.
      const qsizetype lFim = lPedido->indexOf("\r\n\r\n");
      if (lFim < 0) return;
      // "GET /bolo HTTP/1.1" splits in three, and item 1 is "/bolo"; a line without blanks gives
      // an empty path.
      const QList<QByteArray> lLinha = lPedido->left(lPedido->indexOf("\r\n")).split(' ');
      // Emptied so that bytes arriving later do not find the same end of headers and get a second
      // answer.
      lPedido->clear();
      const QString lCaminho = QString::fromUtf8(lLinha.value(1));
      oPedidos << lCaminho;
      // The route is copied, so changing it during the delay does not alter this answer. An
      // unknown path gets a 404, yet is still recorded in oPedidos.
      const TRota lRota = oRotas.value(lCaminho, TRota{404, "text/plain", "nada aqui"});
      QPointer<QTcpSocket> lSocket(aSocket);
      // With the socket as context, the timer's call is dropped if the client leaves and the
      // socket is deleted first.
      QTimer::singleShot(lRota.AtrasoMs, aSocket, [lSocket, lRota] {
        if (!lSocket) return;
        QByteArray lResposta = "HTTP/1.1 " + QByteArray::number(lRota.Status) +
                               " Resposta\r\nContent-Type: " + lRota.Tipo + "\r\nConnection: close\r\n";
        if (!lRota.SemTamanho) lResposta += "Content-Length: " + QByteArray::number(lRota.Corpo.size()) + "\r\n";
        for (const auto& [lNome, lValor] : lRota.Cabecalhos) lResposta += lNome + ": " + lValor + "\r\n";
        lSocket->write(lResposta + "\r\n" + lRota.Corpo);
        // Closes only after the pending bytes are written, which also marks the end of a body sent
        // without a length.
        lSocket->disconnectFromHost();
      });
    });
  }

  std::unique_ptr<QTcpServer> oServidor;
  QString oEsquema = QStringLiteral("http");
  QHash<QString, TRota> oRotas;
  QStringList oPedidos;
};
