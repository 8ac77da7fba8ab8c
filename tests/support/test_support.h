// Helpers shared by the tests: a temporary directory with real files, and the
// corpus of real FidoNet files when it is there.
#pragma once

#include <initializer_list>
#include <string>

namespace tavimor::test {

/// A fresh directory under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  /// path() + "/" + name.
  std::string file(const std::string& name) const;
  /// Writes content (bytes as given) to name below the directory, creating
  /// parent directories.
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void mkdir(const std::string& name) const;

 private:
  std::string path_;
};

/// The bytes of the file at path; "" when it cannot be read.
std::string fileBytes(const std::string& path);

/// The bytes with the given values, in order.
std::string bytes(std::initializer_list<int> values);

/// The folder of real area lists and tosser files, or "" when absent.
std::string corpusDir();

}  // namespace tavimor::test
