/*
 * Gives tests real files below a fresh temporary folder and lets them inspect or change an entry
 * table. TempDir throws on a missing file or a failed write, while fileBytes answers with an empty
 * string. The table helpers count entries from 1.
 */
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tavimor::test {

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "tavimor-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so tmpl holds the real name afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken rights away from the folder, and without them its entries could not be
  // removed. The error code keeps the destructor from throwing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

void TempDir::write(const std::string& name, const std::string& content) const {
  fs::path p = file(name);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string TempDir::read(const std::string& name) const {
  // Without this check a missing file would look like an empty one.
  if (!fs::is_regular_file(file(name))) throw std::runtime_error("cannot read " + file(name));
  return fileBytes(file(name));
}

bool TempDir::exists(const std::string& name) const { return fs::exists(file(name)); }

void TempDir::mkdir(const std::string& name) const { fs::create_directories(file(name)); }

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string corpusDir() {
#ifdef TAVIMOR_CORPUS_DIR
  if (fs::is_directory(TAVIMOR_CORPUS_DIR)) return TAVIMOR_CORPUS_DIR;
#endif
  return "";
}

// Only the first character of mark is used, so mark must not be empty.
void markNamed(EntryTable& table, std::string_view name, std::string_view mark) {
  for (int i = 1; i <= table.entryCount(); ++i)
    if (table.at(i).name == name) table.setMark(i, mark[0]);
}

void changeEntry(EntryTable& table, int i, const std::function<void(Entry&)>& change) {
  // The entries are copied out before readFrom lays the table out anew. An i of 0 or past the end
  // makes at() throw while the table is still untouched.
  std::vector<Entry> entries = entriesOf(table);
  change(entries.at(static_cast<std::size_t>(i - 1)));
  table.readFrom(table.list());
  for (const Entry& e : entries) table.append(e);
}

std::vector<Entry> entriesOf(const EntryTable& table) {
  std::vector<Entry> entries;
  for (int i = 1; i <= table.entryCount(); ++i) entries.push_back(table.at(i).value());
  return entries;
}

}  // namespace tavimor::test
