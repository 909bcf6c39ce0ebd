// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/EngineMode.h"

#include "platform/db/FbClient.h"
#include "platform/db/FbRef.h"

#include <QString>

using namespace Firebird;

// Looks up ServerMode in the client library's configuration and compares the whole name, letter
// case ignored, with the four shared modes; a missing configuration or any other name counts as
// not shared.
bool EmbeddedEngineShared() {
  FbEnsureLockFolder();
  TFbRef<IFirebirdConf> lConf(FbMaster()->getConfigManager()->getFirebirdConf());
  if (!lConf) return false;
  const char* lMode = lConf->asString(lConf->getKey("ServerMode"));
  const QString lName = QString::fromLatin1(lMode ? lMode : "").trimmed();
  for (const char* lShared : {"Classic", "SuperClassic", "ThreadedShared", "MultiProcess"})
    if (lName.compare(QLatin1String(lShared), Qt::CaseInsensitive) == 0) return true;
  return false;
}
