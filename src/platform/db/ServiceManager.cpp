// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ServiceManager.h"

#include "platform/db/FbClient.h"
#include "platform/db/FbRef.h"
#include "platform/db/SqlConnection.h"
#include "platform/Files.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <vector>

#include <unistd.h>

#include <ibase.h>

using namespace Firebird;

namespace {

// The most backup data one send carries: a piece of 0xFFFF bytes (what the item's two-byte length
// allows) with its 3-byte header is more than the service takes in one send, and the restore of
// any backup past about 64 KiB then reads garbage ("Expected backup version 1..10. Found 0").
constexpr qint64 kMaxStdinPiece = 0xFFFC;

// Reads the service's output a line at a time until it ends. A restore reads its backup through
// the service's standard input, fed here from aInput as the service asks for it: the backup tool then
// sees the true end of the data, where a file it opens itself that ends early makes it ask the console
// of this process for the next volume. A backup to the service's standard output gives its data
// instead of lines; they go to aOutput.
void Converse(IService* aService, ThrowStatusWrapper* aStatus, QIODevice* aInput, QIODevice* aOutput,
              const TServiceManager::TLineHandler& aOnLine) {
  const unsigned char lLineItems[] = {isc_info_svc_line, isc_info_svc_stdin};
  const unsigned char lDataItems[] = {isc_info_svc_to_eof};
  const unsigned char* lItems = aOutput ? lDataItems : lLineItems;
  const unsigned lItemCount = aOutput ? sizeof lDataItems : sizeof lLineItems;
  unsigned char lBuffer[32768];
  qint64 lWritten = 0;
  std::vector<unsigned char> lSend;
  unsigned lWanted = 0;
  for (;;) {
    lSend.clear();
    if (lWanted > 0 && aInput) {
      // An empty piece tells the service the data has ended.
      const QByteArray lChunk = aInput->read(qMin<qint64>(lWanted, kMaxStdinPiece));
      lSend.push_back(isc_info_svc_line);
      lSend.push_back(static_cast<unsigned char>(lChunk.size() & 0xFF));
      lSend.push_back(static_cast<unsigned char>((lChunk.size() >> 8) & 0xFF));
      lSend.insert(lSend.end(), lChunk.begin(), lChunk.end());
    }
    aService->query(aStatus, static_cast<unsigned>(lSend.size()), lSend.data(), lItemCount, lItems, sizeof lBuffer,
                    lBuffer);
    bool lMore = false;
    lWanted = 0;
    const unsigned char* p = lBuffer;
    const unsigned char* const lEnd = lBuffer + sizeof lBuffer;
    while (p < lEnd && *p != isc_info_end) {
      const unsigned char lItem = *p++;
      if (lItem == isc_info_svc_line) {
        const auto lLength = static_cast<unsigned>(isc_vax_integer(reinterpret_cast<const char*>(p), 2));
        p += 2;
        if (lLength > 0) {
          lMore = true;
          // One item may carry several lines of the tool.
          const QString lText = QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(lLength));
          if (aOnLine)
            for (const QString& lLine : lText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) aOnLine(lLine.trimmed());
        }
        p += lLength;
      } else if (lItem == isc_info_svc_to_eof && aOutput) {
        const auto lLength = static_cast<unsigned>(isc_vax_integer(reinterpret_cast<const char*>(p), 2));
        p += 2;
        if (lLength > 0) {
          lMore = true;
          if (aOutput->write(reinterpret_cast<const char*>(p), lLength) != lLength)
            throw EDatabaseError(QStringLiteral("Não foi possível gravar a cópia: %1").arg(aOutput->errorString()));
          lWritten += lLength;
          if (aOnLine) aOnLine(QStringLiteral("%1 kB").arg(lWritten / 1024));
        }
        p += lLength;
      } else if (lItem == isc_info_svc_stdin) {
        lWanted = static_cast<unsigned>(isc_vax_integer(reinterpret_cast<const char*>(p), 4));
        p += 4;
        if (lWanted > 0) lMore = true;
      } else if (lItem == isc_info_truncated || lItem == isc_info_data_not_ready || lItem == isc_info_svc_timeout) {
        lMore = true;
      } else {
        break;
      }
    }
    if (!lMore) return;
  }
}

}  // namespace

TServiceManager::TServiceManager(const QString& aUserName, const QString& aPassword, bool aThroughServer)
    : oUserName(aUserName), oPassword(aPassword), oThroughServer(aThroughServer) {}

void TServiceManager::Backup(const QString& aDatabase, const QString& aBackupFile, const TLineHandler& aOnLine) const {
  // The backup is written under a name of its own, which replaces the one named only when the
  // backup is whole: a failure leaves an older backup of that name as it was. The file is made
  // here, for its owner alone, before the engine writes a byte of the persons' rows into it; a
  // partial file a killed backup left goes first.
  const QString lPartial = aBackupFile + QStringLiteral(".parcial");
  QString lError;
  if (!CreatePrivateFile(lPartial, &lError))
    throw EDatabaseError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(aBackupFile, lError));
  try {
    if (oThroughServer) {
      // The server's user may not reach the folder named here: the data comes to this process,
      // which writes the file as the user who asked for it.
      QFile lOutput(lPartial);
      if (!lOutput.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EDatabaseError(
            QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(aBackupFile, lOutput.errorString()));
      Run(isc_action_svc_backup, aDatabase, QStringLiteral("stdout"), nullptr, &lOutput, aOnLine);
      if (!lOutput.flush() || ::fsync(lOutput.handle()) != 0)
        throw EDatabaseError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(aBackupFile, lOutput.errorString()));
    } else {
      // The engine writes into the file made above and keeps its mode.
      Run(isc_action_svc_backup, aDatabase, lPartial, nullptr, nullptr, aOnLine);
    }
  } catch (...) {
    QFile::remove(lPartial);
    throw;
  }
  if (std::rename(QFile::encodeName(lPartial).constData(), QFile::encodeName(aBackupFile).constData()) != 0) {
    const QString lReason = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(lPartial);
    throw EDatabaseError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(aBackupFile, lReason));
  }
}

void TServiceManager::Restore(const QString& aBackupFile, const QString& aDatabase, const TLineHandler& aOnLine) const {
  QFile lInput(aBackupFile);
  if (!lInput.open(QIODevice::ReadOnly))
    throw EDatabaseError(
        QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(aBackupFile, lInput.errorString()));
  Run(isc_action_svc_restore, aDatabase, QStringLiteral("stdin"), &lInput, nullptr, aOnLine);
}

void TServiceManager::Run(unsigned char aAction, const QString& aDatabase, const QString& aBackupFile,
                          QIODevice* aInput, QIODevice* aOutput, const TLineHandler& aOnLine) const {
  FbEnsureLockFolder();
  TFbRef<IStatus> lOwnedStatus(FbMaster()->getStatus());
  ThrowStatusWrapper lStatus(lOwnedStatus.Get());
  try {
    IUtil* lUtil = FbMaster()->getUtilInterface();
    TFbRef<IXpbBuilder> lAttach(lUtil->getXpbBuilder(&lStatus, IXpbBuilder::SPB_ATTACH, nullptr, 0));
    lAttach->insertTag(&lStatus, isc_spb_utf8_filename);
    const QByteArray lUser = oUserName.toUtf8();
    if (!lUser.isEmpty()) lAttach->insertString(&lStatus, isc_spb_user_name, lUser.constData());
    QByteArray lPassword = oPassword.toUtf8();
    if (!lPassword.isEmpty()) lAttach->insertString(&lStatus, isc_spb_password, lPassword.constData());
    lPassword.fill('\0');
    // A plain "service_mgr" goes to the embedded engine first; a book that a server holds is reached
    // through the server on this machine instead.
    if (oThroughServer) lAttach->insertString(&lStatus, isc_spb_config, "Providers=Loopback");

    TFbRef<IXpbBuilder> lStart(lUtil->getXpbBuilder(&lStatus, IXpbBuilder::SPB_START, nullptr, 0));
    lStart->insertTag(&lStatus, aAction);
    lStart->insertString(&lStatus, isc_spb_dbname, aDatabase.toUtf8().constData());
    lStart->insertString(&lStatus, isc_spb_bkp_file, aBackupFile.toUtf8().constData());
    // Verbose lines would be mixed into a backup that comes as data.
    if (!aOutput) lStart->insertTag(&lStatus, isc_spb_verbose);
    // A restore never replaces a file: it makes a new one.
    if (aAction == isc_action_svc_restore) lStart->insertInt(&lStatus, isc_spb_options, isc_spb_res_create);

    TFbRef<IProvider> lProvider(FbMaster()->getDispatcher());
    TFbRef<IService> lService(lProvider->attachServiceManager(
        &lStatus, "service_mgr", lAttach->getBufferLength(&lStatus), lAttach->getBuffer(&lStatus)));
    lService->start(&lStatus, lStart->getBufferLength(&lStatus), lStart->getBuffer(&lStatus));
    Converse(lService.Get(), &lStatus, aInput, aOutput, aOnLine);
    lService.End([&](IService* aService) { aService->detach(&lStatus); });
  } catch (const FbException& e) {
    RaiseFbStatus(e.getStatus());
  }
}
