// The result of a file operation that can fail: success, or the reason as a sentence fit for a
// message box. `Status` for operations that only act, `Expected<T>` for those that hand back a value.
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace pelluma {

class [[nodiscard]] Status {
 public:
  static Status Success() { return Status(); }
  // A failure always carries its reason; an empty one is replaced so that it still reads as one.
  static Status Failure(std::string reason) {
    Status s;
    s.failed_ = true;
    s.error_ = reason.empty() ? "The operation failed for an unknown reason." : std::move(reason);
    return s;
  }

  bool Ok() const { return !failed_; }
  const std::string& Error() const { return error_; }  // empty on success

 private:
  Status() = default;
  bool failed_ = false;
  std::string error_;
};

template <typename T>
class [[nodiscard]] Expected {
 public:
  // Both constructors convert on purpose, so that a function returns its value or its failed
  // Status as it is. A successful Status without a value would be a fault of the caller.
  Expected(T value) : value_(std::move(value)) {}
  Expected(Status failure) : status_(failure.Ok() ? Status::Failure("No value was produced.") : std::move(failure)) {}

  bool Ok() const { return value_.has_value(); }
  const std::string& Error() const { return status_.Error(); }
  const Status& AsStatus() const { return status_; }

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  Status status_ = Status::Success();
};

// An Expected whose failure also says which of the operation's faults it was, for callers that
// act on the kind (an enum whose None stands for success).
template <typename T, typename FaultKind>
class [[nodiscard]] ExpectedWithFault : public Expected<T> {
 public:
  // Converts on purpose, as Expected does.
  ExpectedWithFault(T value) : Expected<T>(std::move(value)) {}
  ExpectedWithFault(FaultKind fault, std::string reason)
      : Expected<T>(Status::Failure(std::move(reason))), fault_(fault) {}

  FaultKind Fault() const { return fault_; }  // None on success

 private:
  FaultKind fault_ = FaultKind::None;
};

}  // namespace pelluma
