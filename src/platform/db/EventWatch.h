// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SqlConnection.h"

#include <QStringList>

#include <functional>
#include <memory>

// Whether this process's own engine lets other processes open the file it opens (the Classic and
// SuperClassic modes of firebird.conf's ServerMode); in the default mode a book opened here is
// this program's alone, and nobody else's commit can change it.
bool EmbeddedEngineShared();

// Tells, on the thread that started it, when commits on the connection's database have posted one
// of the named events (POST_EVENT): the engine wakes the program, nothing polls. Several commits
// before the program gets round to it are told once. While nothing is posted it costs nothing but
// the engine's registration.
class TEventWatch {
public:
  TEventWatch();
  ~TEventWatch();
  TEventWatch(const TEventWatch&) = delete;
  TEventWatch& operator=(const TEventWatch&) = delete;

  // Watches aNames on aConnection's current session; aOnPosted runs from this thread's event loop
  // and must raise nothing. It runs also when the watch breaks (the connection lost), so that its
  // owner finds out by using the connection. Raises what the client raises on registering.
  void Start(TSQLConnection& aConnection, const QStringList& aNames, std::function<void()> aOnPosted);
  void Stop();
  // Watching the session the connection has now.
  bool Watching() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> oImpl;
};
