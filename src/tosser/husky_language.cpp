// Reading the statements of a fidoconfig as husky does.
#include "tosser/husky_language.h"

#include <fnmatch.h>

#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

// husky joins a line that ends in a blank and a backslash with the next one.
bool continues(std::string_view line) {
  // The blank before the backslash is required, so a line ending in "x\" stays on its own; a lone
  // backslash is too short to count.
  return line.size() >= 2 && line.back() == '\\' && isBlankOrTab(line[line.size() - 2]);
}

// husky cuts the comment after joining, so a comment line can swallow the next.
std::string withoutComment(std::string_view text, char commentChar) {
  text = trimLeftBlanksAndTabs(text);
  if (text.empty() || text[0] == commentChar) return "";
  // The comment character ends a statement only after a blank or tab, so "2:5020/2#not one" stays
  // whole. The blank before it is kept: "Aka 1 ; c" with ";" gives "Aka 1 ".
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i] == commentChar && isBlankOrTab(text[i - 1])) return std::string(text.substr(0, i));
  return std::string(text);
}

// The statement that starts at line i: its lines joined.
HuskyStatement joinedAt(const std::vector<std::string_view>& lines, std::size_t i) {
  HuskyStatement s{i, 0, ""};
  // A continuation on the last line simply ends with the file, as the bound on i stops the loop.
  for (bool more = true; more && i < lines.size();) {
    std::string_view line = lines[i++];
    ++s.count;
    more = continues(line);
    // Only the backslash is dropped. The blank before it and the next line's indent both stay, so
    // words of joined lines never run together.
    s.text.append(line.substr(0, more ? line.size() - 1 : line.size()));
  }
  return s;
}

// The result is a view into text, so the string behind it must outlive the keyword.
std::string_view keywordOf(std::string_view text) {
  return firstWord(trimLeftBlanksAndTabs(text), " \t");
}

bool isCondition(std::string_view keyword) {
  for (std::string_view k : {"if", "ifdef", "ifndef", "elseif", "else", "endif"})
    if (equalsIgnoreCase(keyword, k)) return true;
  return false;
}

RuntimeError lineError(const std::string& file, std::size_t line, const std::string& what) {
  return RuntimeError(kReadError, "cannot read", file, "line " + std::to_string(line) + " " + what);
}

// A shell-style pattern, letter case aside, as husky matches one.
bool matchesPattern(const std::string& text, const std::string& pattern) {
  // Without FNM_PATHNAME a "*" matches across "/" too, so "/srv*" matches "/srv/fido/msg".
  return ::fnmatch(pattern.c_str(), text.c_str(), FNM_CASEFOLD) == 0;
}

}  // namespace

bool isInclude(const HuskyStatement& s) { return equalsIgnoreCase(keywordOf(s.text), "include"); }

std::string_view statementValue(std::string_view text) {
  text = trimLeftBlanksAndTabs(text);
  return trimBlanksAndTabs(text.substr(keywordOf(text).size()));
}

bool holdsCommand(std::string_view s) { return s.find('`') != std::string_view::npos; }

HuskyLanguage::HuskyLanguage(Environment environment) : environment_(std::move(environment)) {
  // Names are stored in upper case because variable() looks them up that way. Both are ordinary
  // entries, which a later "set" can replace or remove.
  variables_["OS"] = "UNIX";
  variables_["MODULE"] = "hpt";
}

std::vector<HuskyStatement> HuskyLanguage::read(
    const std::vector<std::string_view>& lines, const std::string& file,
    const std::function<void(const HuskyStatement&)>& include) {
  std::vector<HuskyStatement> result;
  for (std::size_t i = 0; i < lines.size();) {
    HuskyStatement s = joinedAt(lines, i);
    i += s.count;
    // Comments go before variables are put in, so a value holding the comment character is not
    // cut.
    s.text = withoutComment(s.text, commentChar_);
    if (s.text.empty()) continue;
    // In a branch not taken, conditions must still reach directive(), or a nested "endif" would
    // close the wrong block.
    if (!reading() && !isCondition(keywordOf(s.text))) continue;
    // Expansion comes before directive(), so "set B=[A]/x" stores the value A has now; a later
    // change of A leaves B as it is.
    if (reading()) s.text = expanded(s.text);
    if (directive(s, file)) continue;
    // The callback may call read() on this same object: the included file then starts with the
    // variables, open branches and comment character of this point, and what it changes holds for
    // the lines after the include.
    if (include && isInclude(s)) include(s);
    result.push_back(std::move(s));
  }
  return result;
}

// The statements of the language itself: variables, conditions and the
// comment character.
bool HuskyLanguage::directive(const HuskyStatement& s, const std::string& file) {
  std::string_view keyword = keywordOf(s.text);
  std::string rest(statementValue(s.text));
  std::size_t line = s.first + 1;
  auto opens = [&](bool taken) {
    // Taken before the push, since reading() looks at the innermost branch. A block inside skipped
    // lines gets outerRead false, so none of its branches can ever be taken.
    bool outer = reading();
    branches_.push_back({outer && taken, outer && taken, outer});
  };
  if (equalsIgnoreCase(keyword, "if")) {
    // A condition in skipped lines is not evaluated, so a back-quoted command there throws
    // nothing.
    opens(reading() && condition(rest, file, line));
  } else if (equalsIgnoreCase(keyword, "ifdef") || equalsIgnoreCase(keyword, "ifndef")) {
    bool defined = variable(std::string(firstWord(rest, " \t"))).has_value();
    opens(defined == equalsIgnoreCase(keyword, "ifdef"));
  } else if (equalsIgnoreCase(keyword, "elseif") || equalsIgnoreCase(keyword, "else")) {
    // An "else" or "elseif" with no open block is swallowed without effect.
    if (branches_.empty()) return true;
    Branch& b = branches_.back();
    bool elseif = equalsIgnoreCase(keyword, "elseif");
    // The tests run in this order so that a condition is evaluated only when its result can
    // matter. The line before it was skipped, so read() left its text unexpanded and it is
    // expanded here.
    b.taken = b.outerRead && !b.anyTaken && (!elseif || condition(expanded(rest), file, line));
    b.anyTaken = b.anyTaken || b.taken;
  } else if (equalsIgnoreCase(keyword, "endif")) {
    if (!branches_.empty()) branches_.pop_back();
  } else if (equalsIgnoreCase(keyword, "set")) {
    std::size_t equals = rest.find('=');
    std::string name = upperAscii(trimBlanksAndTabs(rest.substr(0, equals)));
    // "set A" without "=" gives an empty value and so unsets A, as "set A=" does.
    std::string value =
        equals == std::string::npos ? "" : std::string(trimBlanksAndTabs(rest.substr(equals + 1)));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // Erasing rather than storing an empty value makes "ifdef" see the name as undefined, and lets
    // an environment variable of that name show through again.
    if (value.empty())
      variables_.erase(name);
    else
      variables_[name] = value;
  } else if (equalsIgnoreCase(keyword, "commentChar")) {
    // Holds from the next statement on. Naming the current character changes nothing, as it was
    // already cut off as a comment.
    if (!rest.empty()) commentChar_ = rest[0];
  } else {
    return false;
  }
  return true;
}

// hpt 1.9 takes =~ and !~ the reverse of what its manual says: "=~" holds
// when the text does not match the pattern.
bool HuskyLanguage::condition(std::string_view expression, const std::string& file,
                              std::size_t line) const {
  std::string e(trimBlanksAndTabs(expression));
  if (holdsCommand(e))
    throw lineError(file, line, "needs a command run (`...`), which tavimor never runs");
  // The expression is trimmed, so more than four characters means something follows "not "; a bare
  // "not" is plain text and holds.
  bool negated = e.size() > 4 && equalsIgnoreCase(e.substr(0, 4), "not ");
  if (negated) e = std::string(trimBlanksAndTabs(std::string_view(e).substr(4)));
  // Finds the leftmost of ==, !=, =~ and !~. Without one, op stops at the last character and the
  // condition holds when any text is left, so an undefined "[NAME]" is false.
  std::size_t op = 0;
  while (op + 1 < e.size() &&
         !((e[op] == '=' || e[op] == '!') && (e[op + 1] == '=' || e[op + 1] == '~')))
    ++op;
  bool holds = !e.empty();
  if (op + 1 < e.size()) {
    std::string left(trimBlanksAndTabs(std::string_view(e).substr(0, op)));
    std::string right(trimBlanksAndTabs(std::string_view(e).substr(op + 2)));
    // For "UNIX=~UN*" the pattern matches, so equal is false and the condition fails; with "!~"
    // the same operands hold.
    bool equal = e[op + 1] == '=' ? equalsIgnoreCase(left, right) : !matchesPattern(left, right);
    holds = e[op] == '=' ? equal : !equal;
  }
  return holds != negated;
}

// "[NAME]": the variable, else the environment's, else nothing.
std::string HuskyLanguage::expanded(std::string_view text) const {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t open = text.find('[', i);
    std::size_t close = open == std::string_view::npos ? open : text.find(']', open + 1);
    // A "[" that is never closed is copied with all that follows it.
    if (close == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, open - i));
    // The value is appended without another scan, so brackets inside it stay as text and a
    // variable cannot expand itself endlessly.
    out.append(variable(std::string(text.substr(open + 1, close - open - 1))).value_or(""));
    i = close + 1;
  }
  return out;
}

std::optional<std::string> HuskyLanguage::variable(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  // Variables are found whatever the letter case, but the environment is asked for the name
  // exactly as written.
  auto set = variables_.find(upperAscii(name));
  if (set != variables_.end()) return set->second;
  return environment_ ? environment_(name) : std::nullopt;
}

}  // namespace tavimor
