// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching a page from a server the test runs on 127.0.0.1: the page, redirects up to the limit,
// a slow and an oversized answer, an error status, an address nobody answers, a certificate that
// is not trusted, a cancel.
#include "ServidorHttp.h"
#include "exchange/BuscaWeb.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs BuscaWeb against a small local server and checks the answer it returns: the kind of
// failure, the Portuguese message, the body and the final address. Each test registers its routes
// first and then fetches from the address the server gives, so nothing depends on the internet.
// Failures come back as values in TRespostaWeb, and where a test looks at the body of a failed
// fetch it must be empty. The last test covers EnderecoWeb, which turns typed text into an address
// that can be fetched.
TEST(BuscaWeb, FetchesThePageAndFollowsRedirectsUpToTheLimit) {
  TServidorHttp lServidor;
  lServidor.Rota(QStringLiteral("/receita"), {200, "text/html; charset=utf-8", "<html>bolo</html>"});
  lServidor.Redireciona(QStringLiteral("/curto"), QStringLiteral("/r1"), 301);
  lServidor.Redireciona(QStringLiteral("/r1"), QStringLiteral("/receita"));
  // Builds a chain from /longo0 to /longo6. With the hop from /longo6 to the page, starting at
  // /longo0 takes seven redirects, two over the limit.
  for (int i = 0; i < 6; ++i)
    lServidor.Redireciona(QStringLiteral("/longo%1").arg(i), QStringLiteral("/longo%1").arg(i + 1));
  lServidor.Redireciona(QStringLiteral("/longo6"), QStringLiteral("/receita"));
  // The hops are /cinco, /longo3, /longo4, /longo5, /longo6 and then the page: exactly the limit,
  // which must still be allowed.
  lServidor.Redireciona(QStringLiteral("/cinco"), QStringLiteral("/longo3"));  // five redirects in all

  const TRespostaWeb lDireta = BuscaWeb(lServidor.Url(QStringLiteral("/receita")));
  EXPECT_EQ(lDireta.Falha, TRespostaWeb::Nenhuma) << lDireta.Mensagem.toStdString();
  EXPECT_EQ(lDireta.Corpo, QByteArray("<html>bolo</html>"));
  EXPECT_TRUE(lDireta.Tipo.startsWith(QStringLiteral("text/html")));

  const TRespostaWeb lCurto = BuscaWeb(lServidor.Url(QStringLiteral("/curto")));
  EXPECT_EQ(lCurto.Falha, TRespostaWeb::Nenhuma) << lCurto.Mensagem.toStdString();
  EXPECT_EQ(lCurto.Corpo, QByteArray("<html>bolo</html>"));
  // Final holds the address reached after the last redirect, not the one asked for.
  EXPECT_EQ(lCurto.Final, lServidor.Url(QStringLiteral("/receita")));

  const TRespostaWeb lCinco = BuscaWeb(lServidor.Url(QStringLiteral("/cinco")));
  EXPECT_EQ(lCinco.Falha, TRespostaWeb::Nenhuma) << lCinco.Mensagem.toStdString();

  const TRespostaWeb lLongo = BuscaWeb(lServidor.Url(QStringLiteral("/longo0")));
  EXPECT_EQ(lLongo.Falha, TRespostaWeb::Redirecionamentos);
  EXPECT_TRUE(lLongo.Mensagem.contains(QStringLiteral("leva a outro mais de 5 vezes")))
      << lLongo.Mensagem.toStdString();
  EXPECT_TRUE(lLongo.Corpo.isEmpty());
}

TEST(BuscaWeb, ASlowAnswerStopsAtTheTimeLimit) {
  TServidorHttp lServidor;
  lServidor.Rota(QStringLiteral("/lenta"), {200, "text/html", "<html>tarde</html>", {}, 5000});
  QElapsedTimer lRelogio;
  lRelogio.start();
  // The limits are given here as size in bytes, time in milliseconds and number of redirects: 300
  // ms against a route that waits 5000.
  const TRespostaWeb lResposta = BuscaWeb(lServidor.Url(QStringLiteral("/lenta")), {10 << 20, 300, 5});
  // The bound lies well above the 300 ms limit, to leave room for a busy machine, yet below the
  // server's 5000 ms, so passing it means the wait was really cut short.
  EXPECT_LT(lRelogio.elapsed(), 3000);
  EXPECT_EQ(lResposta.Falha, TRespostaWeb::Tempo);
  // The message gives the limit in seconds, so 300 ms reads as 0.3.
  EXPECT_EQ(lResposta.Mensagem, QStringLiteral("O site \"127.0.0.1\" não respondeu em 0.3 segundos."));
}

TEST(BuscaWeb, AnAnswerOverTheLimitIsCutOffWithOrWithoutItsLength) {
  TServidorHttp lServidor;
  // One byte over the default limit: 10 * 1024 * 1024 + 1 = 10485761.
  const QByteArray lGrande(10 * 1024 * 1024 + 1, 'x');
  lServidor.Rota(QStringLiteral("/com"), {200, "text/html", lGrande});
  // The last field makes the server leave out the length, so the excess can only be noticed by
  // counting the bytes as they arrive.
  lServidor.Rota(QStringLiteral("/sem"), {200, "text/html", lGrande, {}, 0, true});
  lServidor.Rota(QStringLiteral("/justa"), {200, "text/html", QByteArray(10 * 1024 * 1024, 'y'), {}, 0, true});
  for (const char* lCaminho : {"/com", "/sem"}) {
    const TRespostaWeb lResposta = BuscaWeb(lServidor.Url(QString::fromLatin1(lCaminho)));
    EXPECT_EQ(lResposta.Falha, TRespostaWeb::Grande) << lCaminho;
    EXPECT_TRUE(lResposta.Mensagem.contains(QStringLiteral("tem mais de 10 MB"))) << lResposta.Mensagem.toStdString();
    EXPECT_TRUE(lResposta.Corpo.isEmpty());
  }
  // Exactly 10485760 bytes must pass whole: the limit itself is still allowed.
  const TRespostaWeb lJusta = BuscaWeb(lServidor.Url(QStringLiteral("/justa")));
  EXPECT_EQ(lJusta.Falha, TRespostaWeb::Nenhuma) << lJusta.Mensagem.toStdString();
  EXPECT_EQ(lJusta.Corpo.size(), 10 * 1024 * 1024);
}

TEST(BuscaWeb, ErrorsAndAddressesThatCannotBeFetchedAreToldInPortuguese) {
  TServidorHttp lServidor;
  QUrl lNinguem;
  {
    TServidorHttp lFechado;  // a port that was free a moment ago and has nobody on it now
    // The address is copied out before the block ends and the server closes, which leaves a valid
    // address with no listener.
    lNinguem = lFechado.Url(QStringLiteral("/"));
  }
  // Three different stages of failure: a server that answers with an error, a connection that
  // cannot be made, and a scheme turned down although the address goes straight to BuscaWeb
  // without passing through EnderecoWeb.
  const struct {
    const char* Caso;
    QUrl Endereco;
    TRespostaWeb::TFalha Falha;
    QString Comeco;
  } lCasos[] = {
      {"not found", lServidor.Url(QStringLiteral("/falta")), TRespostaWeb::Http,
       QStringLiteral("O site respondeu ao endereço")},
      {"nobody there", lNinguem, TRespostaWeb::Inalcancavel, QStringLiteral("Não foi possível alcançar o endereço")},
      {"a file", QUrl(QStringLiteral("file:///etc/passwd")), TRespostaWeb::Endereco,
       QStringLiteral("O endereço \"file:///etc/passwd\" não é um endereço da internet")},
  };
  for (const auto& c : lCasos) {
    const TRespostaWeb lResposta = BuscaWeb(c.Endereco);
    EXPECT_EQ(lResposta.Falha, c.Falha) << c.Caso << ": " << lResposta.Mensagem.toStdString();
    EXPECT_TRUE(lResposta.Mensagem.startsWith(c.Comeco)) << c.Caso << ": " << lResposta.Mensagem.toStdString();
  }
  // /falta was never registered as a route, which is why the server answers 404.
  EXPECT_TRUE(BuscaWeb(lServidor.Url(QStringLiteral("/falta"))).Mensagem.endsWith(QStringLiteral("com o erro 404.")));
}

TEST(BuscaWeb, TheCookMayCancel) {
  TServidorHttp lServidor;
  // 4 MB is far more than the 1024 bytes at which the callback gives up, yet under the size limit,
  // so the fetch can end neither as complete nor as too large before the cancel.
  lServidor.Rota(QStringLiteral("/pagina"), {200, "text/html", QByteArray(4 << 20, 'z'), {}, 0, true});
  const TRespostaWeb lResposta =
      BuscaWeb(lServidor.Url(QStringLiteral("/pagina")), {}, [](qint64 aLidos, qint64) { return aLidos < 1024; });
  EXPECT_EQ(lResposta.Falha, TRespostaWeb::Cancelada);
  EXPECT_EQ(lResposta.Mensagem, QStringLiteral("A busca foi cancelada."));
}

TEST(BuscaWeb, ACertificateTheSystemDoesNotTrustIsRefused) {
  QTemporaryDir lPasta;
  QProcess lOpenssl;
  // Makes a self-signed certificate, which no authority known to the system vouches for. The
  // -nodes option leaves the key without a passphrase, so the server can load it unattended.
  lOpenssl.start(QStringLiteral("openssl"),
                 {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-keyout",
                  lPasta.filePath("chave.pem"), "-out", lPasta.filePath("certificado.pem")});
  // waitForFinished() also returns false when the openssl program cannot be started, so the test
  // stops here instead of failing later on missing files.
  ASSERT_TRUE(lOpenssl.waitForFinished(30000) && lOpenssl.exitCode() == 0) << lOpenssl.readAllStandardError().data();
  QFile lCertificado(lPasta.filePath("certificado.pem")), lChave(lPasta.filePath("chave.pem"));
  ASSERT_TRUE(lCertificado.open(QIODevice::ReadOnly) && lChave.open(QIODevice::ReadOnly));
  TServidorHttp lServidor(lCertificado.readAll(), lChave.readAll());
  // The page does exist, so the failure below cannot be mistaken for a 404.
  lServidor.Rota(QStringLiteral("/receita"), {200, "text/html", "<html>bolo</html>"});
  const TRespostaWeb lResposta = BuscaWeb(lServidor.Url(QStringLiteral("/receita")));
  EXPECT_EQ(lResposta.Falha, TRespostaWeb::Certificado) << lResposta.Mensagem.toStdString();
  EXPECT_TRUE(
      lResposta.Mensagem.startsWith(QStringLiteral("O certificado de segurança do site \"127.0.0.1\" foi recusado")))
      << lResposta.Mensagem.toStdString();
  // The page's content must not reach the caller once the certificate is refused.
  EXPECT_TRUE(lResposta.Corpo.isEmpty());
}

TEST(EnderecoWeb, TakesHttpAndHttpsAddressesOnly) {
  // Surrounding blanks are dropped and https is assumed when no scheme is typed; an explicit http,
  // as in the next check, is kept and not upgraded.
  EXPECT_EQ(EnderecoWeb(QStringLiteral(" receitas.exemplo/bolo ")),
            QUrl(QStringLiteral("https://receitas.exemplo/bolo")));
  EXPECT_EQ(EnderecoWeb(QStringLiteral("http://receitas.exemplo/bolo")),
            QUrl(QStringLiteral("http://receitas.exemplo/bolo")));
  for (const char* lRuim : {"ftp://receitas.exemplo/bolo", "file:///etc/passwd", "", "https://", "javascript:alert(1)"})
    EXPECT_FALSE(EnderecoWeb(QString::fromLatin1(lRuim)).isValid()) << lRuim;
}

}  // namespace
