#pragma once

#include <exception>
#include <string>
#include <optional>
#include <string_view>

#include "input_field.h"

namespace tpm {

// Failures carry the message text that the error report shows, and the input
// whose text was being converted when they came, when one was. Class tree:
//   Exception
//   ├── EConvertError            a text that is not a number
//   └── EExternal
//       └── EMathError
//           ├── EInvalidOp       e.g. 0/0 or inf - inf
//           ├── EZeroDivide      a non-zero number divided by zero
//           └── EOverflow        a result beyond the range of its format
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // The input whose text was being converted (read as a number, or its value
  // stored in the double range) when the failure came; none for a fault of
  // the arithmetic after the conversions. Set where the input is converted.
  std::optional<InputField> Field() const noexcept { return field_; }
  void SetField(InputField field) noexcept { field_ = field; }

 private:
  std::string message_;
  std::optional<InputField> field_;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EExternal : public Exception {
 public:
  using Exception::Exception;
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// The text that the error report shows for a message: the message with one "."
// appended when it is not empty and its last character comes after "." in
// the character codes. ErrorReportText("Floating point overflow") ->
// "Floating point overflow."; ErrorReportText("Done.") -> "Done.".
std::string ErrorReportText(std::string_view message);

}  // namespace tpm
