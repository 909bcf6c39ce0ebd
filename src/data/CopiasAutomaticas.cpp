// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CopiasAutomaticas.h"

#include "platform/Files.h"
#include "platform/Notation.h"
#include "platform/db/ServiceManager.h"
#include "platform/db/SqlConnection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <thread>

namespace {

constexpr int kDiarias = 7;
constexpr int kSemanais = 4;

const QString kSufixoInstante = QStringLiteral(".instantaneo");
const QString kSufixoParcial = QStringLiteral(".parcial");

QSettings Configuracao() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Mexolar"), QStringLiteral("Mexolar"));
}

QString Radical(const QString& aBook) { return QFileInfo(aBook).completeBaseName(); }

// The copy's name for aBook: its name, the day, the recipes.
QRegularExpression NomeDe(const QString& aBook) {
  return QRegularExpression(QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2}) \\((\\d+) receitas\\)\\.fbk$")
                                .arg(QRegularExpression::escape(Radical(aBook))));
}

// The Monday of aDia's week.
QDate Semana(const QDate& aDia) { return aDia.addDays(1 - aDia.dayOfWeek()); }

}  // namespace

QString TCopiasAutomaticas::Pasta(const QString& aBook) {
  const QString lDados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (lDados.isEmpty() || aBook.isEmpty()) return {};
  // One folder a book, named for it and for where it lies: the rotation of one book's copies
  // never takes another's.
  const QByteArray lHash =
      QCryptographicHash::hash(QFileInfo(aBook).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex();
  return lDados + QStringLiteral("/mexolar/copias/") + Radical(aBook) + QLatin1Char('-') +
         QString::fromLatin1(lHash.left(12));
}

QString TCopiasAutomaticas::NomeDaCopia(const QString& aBook, const QDate& aDia, int aReceitas) {
  return QStringLiteral("%1-%2 (%3 receitas).fbk").arg(Radical(aBook), Notation::DateText(aDia)).arg(aReceitas);
}

QList<TCopiasAutomaticas::TCopia> TCopiasAutomaticas::Lista(const QString& aBook) {
  QList<TCopia> lCopias;
  const QString lPasta = Pasta(aBook);
  if (lPasta.isEmpty()) return lCopias;
  const QRegularExpression lNome = NomeDe(aBook);
  for (const QFileInfo& lArquivo : QDir(lPasta).entryInfoList(QDir::Files)) {
    const QRegularExpressionMatch lPartes = lNome.match(lArquivo.fileName());
    if (!lPartes.hasMatch()) continue;
    const QDate lDia = Notation::DateFromText(lPartes.captured(1));
    if (!lDia.isValid()) continue;
    lCopias.append({lArquivo.absoluteFilePath(), lDia, lPartes.captured(2).toInt()});
  }
  std::sort(lCopias.begin(), lCopias.end(),
            [](const TCopia& a, const TCopia& b) { return a.Dia != b.Dia ? a.Dia > b.Dia : a.Arquivo > b.Arquivo; });
  return lCopias;
}

QList<QDate> TCopiasAutomaticas::Descartadas(QList<QDate> aDias) {
  std::sort(aDias.begin(), aDias.end(), std::greater<QDate>());
  QSet<QDate> lFicam;
  QSet<QDate> lSemanas;
  for (int i = 0; i < aDias.size(); ++i) {
    if (i < kDiarias) lFicam.insert(aDias.at(i));
    const QDate lSemana = Semana(aDias.at(i));
    if (lSemanas.size() < kSemanais && !lSemanas.contains(lSemana)) {
      lSemanas.insert(lSemana);
      lFicam.insert(aDias.at(i));  // the newest of its week, since the days come newest first
    }
  }
  QList<QDate> lVao;
  for (const QDate& lDia : aDias)
    if (!lFicam.contains(lDia)) lVao.append(lDia);
  return lVao;
}

bool TCopiasAutomaticas::Ligadas() { return Configuracao().value(QStringLiteral("Copias/Automaticas"), true).toBool(); }

void TCopiasAutomaticas::SetLigadas(bool aLigadas) {
  QSettings lConfiguracao = Configuracao();
  lConfiguracao.setValue(QStringLiteral("Copias/Automaticas"), aLigadas);
}

bool TCopiasAutomaticas::Devida(const QString& aBook, const QDate& aHoje) {
  if (!Ligadas() || Pasta(aBook).isEmpty() || !QFileInfo::exists(aBook)) return false;
  // A copy dated later (a clock set back) does not stop today's.
  for (const TCopia& lCopia : Lista(aBook))
    if (lCopia.Dia == aHoje) return false;
  return true;
}

TCopiasAutomaticas::TCopiasAutomaticas(const QString& aBook, const QDate& aHoje, int aReceitas)
    : oBook(aBook),
      oDia(aHoje),
      oArquivo(Pasta(aBook) + QLatin1Char('/') + NomeDaCopia(aBook, aHoje, aReceitas)),
      oInstante(Pasta(aBook) + QLatin1Char('/') + Radical(aBook) + kSufixoInstante) {}

bool TCopiasAutomaticas::Prepara() {
  const QString lPasta = QFileInfo(oArquivo).absolutePath();
  if (!QDir().mkpath(lPasta)) return false;
  // Every copy carries the persons' rows: the folders are the user's alone.
  for (const QString& lFolder : {lPasta, QFileInfo(lPasta).absolutePath()})
    QFile::setPermissions(lFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QString lErro;
  return CopyPrivateFile(oBook, oInstante, &lErro);
}

bool TCopiasAutomaticas::Conclui() {
  bool lFeita = false;
  try {
    // The snapshot is a closed book of this user's: the embedded engine opens it with any login.
    TServiceManager(QStringLiteral("SYSDBA"), QString()).Backup(oInstante, oArquivo);
    lFeita = true;
  } catch (const EDatabaseError&) {
    // No copy today: the next end tries again.
  }
  QFile::remove(oInstante);
  if (!lFeita) return false;
  // The rotation, and what a killed copy left.
  const QString lPasta = QFileInfo(oArquivo).absolutePath();
  const QList<TCopia> lCopias = Lista(oBook);
  QList<QDate> lDias;
  for (const TCopia& lCopia : lCopias)
    if (!lDias.contains(lCopia.Dia)) lDias.append(lCopia.Dia);
  const QList<QDate> lVao = Descartadas(lDias);
  for (const TCopia& lCopia : lCopias)
    if (lVao.contains(lCopia.Dia) || (lCopia.Dia == oDia && lCopia.Arquivo != oArquivo)) QFile::remove(lCopia.Arquivo);
  for (const QFileInfo& lResto : QDir(lPasta).entryInfoList(
           {QStringLiteral("*") + kSufixoParcial, QStringLiteral("*") + kSufixoInstante}, QDir::Files))
    QFile::remove(lResto.absoluteFilePath());
  return true;
}

namespace {

// The end's copy thread; a process that never waited for it still ends only once the copy is whole.
struct TFio {
  ~TFio() {
    if (Fio.joinable()) Fio.join();
  }
  std::thread Fio;
};

std::thread& Fio() {
  static TFio lFio;
  return lFio.Fio;
}

}  // namespace

void CopiaAoFim::Begin(std::unique_ptr<TCopiasAutomaticas> aCopia) {
  Wait();
  Fio() = std::thread([lCopia = std::move(aCopia)] { lCopia->Conclui(); });
}

void CopiaAoFim::Wait() {
  if (Fio().joinable()) Fio().join();
}
