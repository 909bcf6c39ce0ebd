// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// SIGTERM and SIGINT reach the program through a pipe, so that the handler runs on the main thread
// in the event loop instead of inside the signal.
struct TTerminationSignal {
  std::function<void()> Handler;
  int Pipe[2] = {-1, -1};
  QSocketNotifier* Notifier = nullptr;
  // Written inside the signal handler and read there by the next signal, hence volatile
  // sig_atomic_t.
  volatile sig_atomic_t Received = 0;
  bool Requested = false;

  // SetTerminationSignalHandler comes through here before it installs OnSignal, so the static is
  // never first built inside a signal.
  static TTerminationSignal& Get() {
    static TTerminationSignal lSignal;
    return lSignal;
  }

  static void OnSignal(int aSignal) {
    if (Get().Received) _exit(128 + aSignal);
    Get().Received = 1;
    const char lByte = 1;
    // write may be called in a signal handler, where running Handler itself would not be safe; the
    // byte wakes the notifier.
    [[maybe_unused]] const ssize_t lWritten = write(Get().Pipe[1], &lByte, 1);
  }

  void Install() {
    if (!Handler) return;
    struct sigaction lAction = {};
    lAction.sa_handler = &TTerminationSignal::OnSignal;
    sigemptyset(&lAction.sa_mask);
    // System calls that a signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR.
    lAction.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &lAction, nullptr);
    sigaction(SIGINT, &lAction, nullptr);
  }
};

}  // namespace

void SetTerminationSignalHandler(std::function<void()> aHandler) {
  TTerminationSignal& lSignal = TTerminationSignal::Get();
  lSignal.Handler = std::move(aHandler);
  lSignal.Received = 0;
  lSignal.Requested = false;
  // The pipe and its notifier are made once; a later call finds Pipe[0] set and only swaps the
  // handler and clears the flags.
  if (lSignal.Pipe[0] < 0 && pipe2(lSignal.Pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    lSignal.Notifier = new QSocketNotifier(lSignal.Pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(lSignal.Notifier, &QSocketNotifier::activated, [] {
      char lBytes[16];
      // Emptied until the non-blocking read finds nothing, as leftover bytes would activate the
      // notifier again.
      while (read(TTerminationSignal::Get().Pipe[0], lBytes, sizeof lBytes) > 0) {}
      // Set before Handler runs, so that code called from it already sees TerminationRequested()
      // true.
      TTerminationSignal::Get().Requested = true;
      if (TTerminationSignal::Get().Handler) TTerminationSignal::Get().Handler();
    });
  }
  lSignal.Install();
}

bool TerminationRequested() { return TTerminationSignal::Get().Requested; }

void ReinstallTerminationSignalHandler() { TTerminationSignal::Get().Install(); }
