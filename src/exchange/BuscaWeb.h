// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// What fetching one address gave.
struct TRespostaWeb {
  enum TFalha { Nenhuma, Endereco, Inalcancavel, Certificado, Tempo, Grande, Redirecionamentos, Http, Cancelada };
  TFalha Falha = Nenhuma;
  QString Mensagem;  // in Portuguese, for the cook, when it failed
  QByteArray Corpo;
  QUrl Final;    // after the redirects
  QString Tipo;  // the answer's Content-Type
};

// The limits of one fetch.
struct TLimitesWeb {
  qint64 Bytes = 10LL * 1024 * 1024;
  int Milissegundos = 20000;  // for the whole answer, redirects included
  int Redirecionamentos = 5;
};

// Fetches an http or https address with Qt Network on this thread, the events of the program going
// on meanwhile: redirects followed up to the limit (never from https down to http), the answer cut
// off past its bytes or its time, a certificate the system does not trust refused. aProgresso is
// told the bytes read and the total when known; false cancels.
TRespostaWeb BuscaWeb(const QUrl& aEndereco, const TLimitesWeb& aLimites = {},
                      const std::function<bool(qint64 aLidos, qint64 aTotal)>& aProgresso = {});

// The address the cook typed, as a fetch takes it ("www.site.com/x" gets https://); invalid when it
// is not an http or https address.
QUrl EnderecoWeb(const QString& aTexto);
