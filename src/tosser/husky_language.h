// husky's configuration language around the keywords: lines continued with
// " \", comments, variables ("set NAME=value", "[NAME]", the environment),
// conditions ("if", "ifdef", "ifndef", "elseif", "else", "endif") and the
// comment character, read as hpt 1.9 reads them, across the files of one
// configuration in the order husky reads them.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace tavimor {

/// One statement as husky reads it: the lines [first, first + count) of its
/// file joined, the comment cut off, the variables put in.
struct HuskyStatement {
  std::size_t first = 0, count = 0;
  std::string text;
};

class HuskyLanguage {
 public:
  /// A reading that starts with no variable set but OS (UNIX) and module
  /// (hpt: areas only the tosser sees count), environment looked up after them.
  explicit HuskyLanguage(Environment environment = processEnvironment);

  /// The statements of a file's lines that husky reads (lines in a branch
  /// not taken, and the language's own statements, left out), in the state
  /// the files read before left. include is called for each include
  /// statement read, where it stands, before the lines after it are read.
  /// Throws RuntimeError (naming file and line) for a condition that needs
  /// a back-quoted command, which is never run.
  std::vector<HuskyStatement> read(const std::vector<std::string_view>& lines,
                                   const std::string& file,
                                   const std::function<void(const HuskyStatement&)>& include = {});

 private:
  struct Branch {
    bool taken = false;      // the lines of the current branch are read
    bool anyTaken = false;   // a branch of this block was taken already
    bool outerRead = false;  // the block itself is in lines that are read
  };

  bool reading() const { return branches_.empty() || branches_.back().taken; }
  // Reads one statement of the language; false when it is none.
  bool directive(const HuskyStatement& s, const std::string& file);
  bool condition(std::string_view expression, const std::string& file, std::size_t line) const;
  std::string expanded(std::string_view text) const;
  std::optional<std::string> variable(const std::string& name) const;

  Environment environment_;
  std::map<std::string, std::string> variables_;  // names upper-cased
  std::vector<Branch> branches_;
  char commentChar_ = '#';
};

/// True when s is an include statement.
bool isInclude(const HuskyStatement& s);

/// The text of a statement after its keyword, blanks and tabs around it cut.
std::string_view statementValue(std::string_view text);

/// True when s holds a back-quoted command, which husky runs and tavimor never does.
bool holdsCommand(std::string_view s);

}  // namespace tavimor
