// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ImagensArquivo.h"

#include "exchange/ImagensReceita.h"
#include "platform/Imagem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Turns each read recipe's image references into photos ready for the book. A recipe's strings are
// taken in order: a base64 data: URI is decoded in memory, a web address is refused, and what
// remains is treated as a path under aPasta. Bytes from either source go through PreparaImagem and
// land in Fotos. A reference that fails adds one line to aDeixadas and the loop goes on, so one
// bad image costs neither the recipe nor its other photos.
void ResolveImagens(TRecipeFile& aArquivo, const QString& aPasta, QStringList& aDeixadas) {
  for (TRecipeRead& lLida : aArquivo.Recipes) ResolveImagensDaReceita(lLida, aPasta, aDeixadas);
}

void ResolveImagensDaReceita(TRecipeRead& aLida, const QString& aPasta, QStringList& aDeixadas) {
  const QDir lPasta(aPasta);
  // Both sides of the later comparison are canonical, with links and ".." resolved;
  // canonicalFilePath gives an empty text when the path does not exist.
  const QString lRaiz = QFileInfo(aPasta).canonicalFilePath();
  {
    for (const QString& lReferencia : aLida.Images) {
      const auto lDeixa = [&](const QString& aMotivo) {
        aDeixadas << QStringLiteral("\"%1\", imagem \"%2\": %3")
                         .arg(aLida.Receita->Titulo().left(60), lReferencia.left(60), aMotivo);
      };
      QByteArray lBytes;
      if (const auto lDados = DataUriBytes(lReferencia)) {
        lBytes = *lDados;
      } else if (lReferencia.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) {
        lDeixa(QStringLiteral("o URI data: não está em base64"));
        continue;
      } else if (lReferencia.contains(QStringLiteral("://"))) {
        lDeixa(QStringLiteral("imagens da internet só são buscadas em \"Importar da Internet...\""));
        continue;
      } else {
        // A path of the file's own folder or below it: a file never reaches elsewhere on the disk.
        const QString lCaminho = QFileInfo(lPasta.filePath(lReferencia)).canonicalFilePath();
        // The added slash keeps a sibling out: with the root /receitas, /receitas2/a.jpg does not
        // pass.
        if (QDir::isAbsolutePath(lReferencia) || lCaminho.isEmpty() || lRaiz.isEmpty() ||
            !lCaminho.startsWith(lRaiz + u'/')) {
          lDeixa(lCaminho.isEmpty() ? QStringLiteral("o arquivo não existe")
                                    : QStringLiteral("fica fora da pasta do arquivo de receitas"));
          continue;
        }
        QFile lFile(lCaminho);
        if (!lFile.open(QIODevice::ReadOnly)) {
          lDeixa(lFile.errorString());
          continue;
        }
        // The size is tested before readAll, so a huge file never gets loaded.
        if (lFile.size() > kMaiorImagem) {
          lDeixa(ImagemGrandeDemais(lFile.size()));
          continue;
        }
        lBytes = lFile.readAll();
      }
      QString lErro;
      if (const auto lFoto = PreparaImagem(lBytes, lErro))
        aLida.Fotos.push_back(*lFoto);
      else
        lDeixa(lErro);
    }
  }
}
