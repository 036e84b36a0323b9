// SIGTERM, SIGHUP and SIGINT (logout, shutdown, a closed terminal, Ctrl+C) handed to the GUI
// thread: the handler only writes a byte to a pipe, which a socket notifier reads in the event
// loop, where `ending` runs.
#pragma once
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace pelluma {

class SessionSignals {
 public:
  // Installs the handlers; one object at a time. The handlers stay the default ones when the
  // pipe cannot be made.
  explicit SessionSignals(std::function<void()> ending);
  ~SessionSignals();
  SessionSignals(const SessionSignals&) = delete;
  SessionSignals& operator=(const SessionSignals&) = delete;

 private:
  std::function<void()> ending_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace pelluma
