// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/EventWatch.h"

#include "platform/db/FbClient.h"
#include "platform/db/FbRef.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <mutex>
#include <vector>

using namespace Firebird;

namespace {

// The event parameter block: a version byte, then each name with its length and a count.
constexpr unsigned char kEventBlockVersion = 1;

std::vector<unsigned char> EventBlock(const QStringList& aNames) {
  std::vector<unsigned char> lBlock{kEventBlockVersion};
  for (const QString& lName : aNames) {
    const QByteArray lBytes = lName.toUtf8().left(255);
    lBlock.push_back(static_cast<unsigned char>(lBytes.size()));
    lBlock.insert(lBlock.end(), lBytes.begin(), lBytes.end());
    lBlock.insert(lBlock.end(), 4, 0);
  }
  return lBlock;
}

// Whether any count of aNew is past the same count of aOld (blocks of the same names).
bool CountsMoved(const std::vector<unsigned char>& aOld, const std::vector<unsigned char>& aNew) {
  if (aOld.size() != aNew.size()) return true;
  for (size_t p = 1; p < aOld.size();) {
    p += 1 + aOld[p];
    auto lCount = [p](const std::vector<unsigned char>& b) {
      return quint32(b[p]) | quint32(b[p + 1]) << 8 | quint32(b[p + 2]) << 16 | quint32(b[p + 3]) << 24;
    };
    if (lCount(aNew) != lCount(aOld)) return true;
    p += 4;
  }
  return false;
}

// What the client's thread and the program's share: the client hands the new counts over here and
// wakes the program through the receiver, which the program drops under the lock before it goes.
struct TShared {
  std::mutex Lock;
  QObject* Receiver = nullptr;
  std::function<void()> Wake;  // runs on the receiver's thread
  std::vector<unsigned char> Result;
  bool Delivered = false;
};

class TCallback : public IEventCallbackImpl<TCallback, CheckStatusWrapper> {
public:
  explicit TCallback(std::shared_ptr<TShared> aShared) : oShared(std::move(aShared)) {}
  void addRef() override { ++oRefs; }
  int release() override {
    if (--oRefs == 0) {
      delete this;
      return 0;
    }
    return 1;
  }
  // On a thread of the client library: only hand over and wake.
  void eventCallbackFunction(unsigned aLength, const unsigned char* aEvents) override {
    std::lock_guard lGuard(oShared->Lock);
    // Nothing handed over means the registration ended (a connection cut): the program finds out.
    if (aEvents)
      oShared->Result.assign(aEvents, aEvents + aLength);
    else
      oShared->Result.clear();
    oShared->Delivered = true;
    if (oShared->Receiver) QMetaObject::invokeMethod(oShared->Receiver, oShared->Wake, Qt::QueuedConnection);
  }

private:
  std::shared_ptr<TShared> oShared;
  std::atomic<int> oRefs{1};
};

}  // namespace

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

struct TEventWatch::TImpl {
  TSQLConnection* Connection = nullptr;
  quint64 Session = 0;
  std::vector<unsigned char> Block;
  std::function<void()> OnPosted;
  std::shared_ptr<TShared> Shared;
  TFbRef<TCallback> Callback;
  TFbRef<IEvents> Events;
  std::unique_ptr<QObject> Receiver;

  void Queue() {
    TFbStatus lStatus;
    try {
      Events =
          TFbRef<IEvents>(TFbConnectionAccess::Attachment(*Connection)
                              ->queEvents(&lStatus, Callback.Get(), static_cast<unsigned>(Block.size()), Block.data()));
    } catch (const FbException& e) {
      RaiseFbStatus(e.getStatus());
    }
  }

  void Cancel() {
    if (!Events) return;
    CheckStatusWrapper lStatus(FbMaster()->getStatus());
    Events->cancel(&lStatus);
    lStatus.dispose();
    Events.Reset();
  }

  // On the program's thread, after the client delivered.
  void Delivered() {
    std::vector<unsigned char> lResult;
    {
      std::lock_guard lGuard(Shared->Lock);
      if (!Shared->Delivered) return;
      Shared->Delivered = false;
      lResult = Shared->Result;
    }
    // Each answer ends its registration. The engine answers a new one at once when its counts
    // already differ from the block's (zero): one update too many, never one too few.
    Events.Reset();
    const bool lPosted = !lResult.empty() && CountsMoved(Block, lResult);
    const bool lBroken = lResult.size() != Block.size();
    if (!lBroken) Block = lResult;
    bool lQueued = false;
    if (!lBroken && Connection->Connected() && Connection->Session() == Session) {
      try {
        Queue();
        lQueued = true;
      } catch (const std::exception&) {}
    }
    if (!lQueued) Session = 0;
    if (lPosted || !lQueued) OnPosted();
  }
};

TEventWatch::TEventWatch() : oImpl(std::make_unique<TImpl>()) {}

TEventWatch::~TEventWatch() { Stop(); }

void TEventWatch::Start(TSQLConnection& aConnection, const QStringList& aNames, std::function<void()> aOnPosted) {
  Stop();
  TImpl& d = *oImpl;
  d.Connection = &aConnection;
  d.Session = aConnection.Session();
  d.Block = EventBlock(aNames);
  d.OnPosted = std::move(aOnPosted);
  d.Receiver = std::make_unique<QObject>();
  d.Shared = std::make_shared<TShared>();
  d.Shared->Receiver = d.Receiver.get();
  d.Shared->Wake = [this] { oImpl->Delivered(); };
  d.Callback = TFbRef<TCallback>(new TCallback(d.Shared));
  try {
    d.Queue();
  } catch (...) {
    Stop();
    throw;
  }
}

void TEventWatch::Stop() {
  TImpl& d = *oImpl;
  if (d.Shared) {
    std::lock_guard lGuard(d.Shared->Lock);
    d.Shared->Receiver = nullptr;
  }
  // A connection already given up took its registrations with it.
  if (d.Connection && d.Connection->Connected() && d.Connection->Session() == d.Session) d.Cancel();
  d.Events.Reset();
  d.Callback.Reset();
  d.Receiver.reset();
  d.Shared.reset();
  d.Session = 0;
}

bool TEventWatch::Watching() const {
  return oImpl->Connection && oImpl->Session != 0 && oImpl->Connection->Connected() &&
         oImpl->Connection->Session() == oImpl->Session;
}
