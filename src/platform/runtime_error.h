// The one run-time error of the program: a failing file operation, an invalid
// number in a counter file or a lack of memory. main catches it, restores the
// terminal, prints the one-line report and exits with the error number.
#pragma once

#include <stdexcept>
#include <string>

namespace tavimor {

enum RuntimeErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kReadError = 100,
  kWriteError = 101,
  kInvalidNumber = 106,
  kOutOfMemory = 203,
};

class RuntimeError : public std::runtime_error {
 public:
  /// what() reads "Runtime error <code>: <action> <file>: <reason>", the file
  /// as the system writes it ('/' between its parts, however it was given).
  RuntimeError(int code, const std::string& action, const std::string& file,
               const std::string& reason);
  int code() const { return code_; }
  /// The file the operation was on, as the system writes it.
  const std::string& file() const { return file_; }
  /// The same error with note after its report: "...: <reason>; <note>".
  RuntimeError withNote(const std::string& note) const;

 private:
  struct Report {};
  RuntimeError(Report, int code, const std::string& report, const std::string& file)
      : std::runtime_error(report), code_(code), file_(file) {}

  int code_;
  std::string file_;
};

/// The run-time error for a failed system call with errno err; writing selects
/// 101 rather than 100 for an I/O error.
RuntimeError errnoError(int err, const std::string& action, const std::string& file, bool writing);

}  // namespace tavimor
