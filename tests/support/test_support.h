// Helpers shared by the tests: a temporary directory with real files, and the
// corpus of real FidoNet files when it is there.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "arealist/entry_table.h"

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

/// The entries of table as values, in order.
std::vector<Entry> entriesOf(const EntryTable& table);

/// Gives every entry of table named name the mark (one character).
void markNamed(EntryTable& table, std::string_view name, std::string_view mark);

/// Entry i (1-based) of table changed by change: the table is laid out
/// anew, every entry in its own text, its list kept.
void changeEntry(EntryTable& table, int i, const std::function<void(Entry&)>& change);

/// The folder of real area lists and tosser files, or "" when absent.
std::string corpusDir();

}  // namespace tavimor::test
