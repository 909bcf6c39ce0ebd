// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ImagensReceita.h"

#include "exchange/RecipeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

QStringList ImageReferences(const QJsonValue& aImage) {
  QStringList lReferencias;
  if (aImage.isString()) {
    if (!aImage.toString().trimmed().isEmpty()) lReferencias << aImage.toString().trimmed();
  } else if (aImage.isArray()) {
    for (const QJsonValue& lItem : aImage.toArray()) lReferencias << ImageReferences(lItem);
  } else if (aImage.isObject()) {
    const QJsonObject lObjeto = aImage.toObject();
    for (const char* lChave : {"url", "contentUrl", "@id"}) {
      const QStringList lAchadas = ImageReferences(lObjeto.value(QString::fromLatin1(lChave)));
      if (!lAchadas.isEmpty()) {
        lReferencias << lAchadas.first();
        break;
      }
    }
  }
  return lReferencias;
}

std::optional<QByteArray> DataUriBytes(const QString& aReference) {
  if (!aReference.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) return std::nullopt;
  const qsizetype lVirgula = aReference.indexOf(u',');
  if (lVirgula < 0) return std::nullopt;
  const QString lCabeca = aReference.mid(5, lVirgula - 5);
  if (!lCabeca.endsWith(QStringLiteral(";base64"), Qt::CaseInsensitive)) return std::nullopt;
  const auto lBytes =
      QByteArray::fromBase64Encoding(aReference.mid(lVirgula + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!lBytes) return std::nullopt;
  return *lBytes;
}

QString DataUri(const TImagemGuardada& aImagem) {
  return QStringLiteral("data:%1;base64,").arg(aImagem.Tipo) + QString::fromLatin1(aImagem.Bytes.toBase64());
}

QJsonValue ImageValue(const QList<TImagemGuardada>& aFotos) {
  if (aFotos.isEmpty()) return QJsonValue(QJsonValue::Undefined);
  if (aFotos.size() == 1) return DataUri(aFotos.first());
  QJsonArray lLista;
  for (const TImagemGuardada& lFoto : aFotos) lLista.append(DataUri(lFoto));
  return lLista;
}

void ResolveImagens(TRecipeFile& aArquivo, const QString& aPasta, QStringList& aDeixadas) {
  const QDir lPasta(aPasta);
  const QString lRaiz = QFileInfo(aPasta).canonicalFilePath();
  for (TRecipeRead& lLida : aArquivo.Recipes) {
    for (const QString& lReferencia : lLida.Images) {
      const auto lDeixa = [&](const QString& aMotivo) {
        aDeixadas << QStringLiteral("\"%1\", imagem \"%2\": %3")
                         .arg(lLida.Receita->Titulo().left(60), lReferencia.left(60), aMotivo);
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
        if (lFile.size() > cMaiorImagem) {
          lDeixa(ImagemGrandeDemais(lFile.size()));
          continue;
        }
        lBytes = lFile.readAll();
      }
      QString lErro;
      if (const auto lFoto = PreparaImagem(lBytes, lErro))
        lLida.Fotos.push_back(*lFoto);
      else
        lDeixa(lErro);
    }
  }
}
