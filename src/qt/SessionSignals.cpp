/*
 * Carries an ending signal into the event loop through a pipe whose descriptors the handler and
 * the object share. The constructor makes the pipe and its notifier before it installs the
 * handlers, and the destructor goes the opposite way.
 */
#include "qt/SessionSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace pelluma {
namespace {

constexpr std::array<int, 3> EndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's ends; -1 while no handler is installed. The write end is non-blocking: a full
// pipe already holds a wake-up.
int pipeRead = -1;
int pipeWrite = -1;

extern "C" void OnEndingSignal(int) {
  // The write may change errno while the interrupted code is still about to read it.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(pipeWrite, &byte, 1);
  errno = saved;
}

}  // namespace

SessionSignals::SessionSignals(std::function<void()> ending) : ending_(std::move(ending)) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  pipeRead = fds[0];
  pipeWrite = fds[1];
  notifier_ = std::make_unique<QSocketNotifier>(pipeRead, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    // Empties the pipe, so three signals before this turn of the loop give one call of ending_.
    // The non-blocking read end lets the last read fail instead of hanging.
    while (::read(pipeRead, bytes, sizeof bytes) > 0) {
    }
    ending_();
  });
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : EndingSignals) ::sigaction(signal, &action, nullptr);
}

SessionSignals::~SessionSignals() {
  if (!notifier_) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // Before the pipe closes, or a late signal would write to a closed or reused descriptor.
  for (int signal : EndingSignals) ::sigaction(signal, &action, nullptr);
  notifier_.reset();
  ::close(pipeRead);
  ::close(pipeWrite);
  pipeRead = pipeWrite = -1;
}

}  // namespace pelluma
