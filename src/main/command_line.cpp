// Option parsing without side effects: a table of the options and one pass over the arguments.
#include "main/command_line.h"

#include <array>
#include <optional>
#include <string_view>

namespace tavimor {

namespace {

using Action = CommandLine::Action;

struct Option {
  char letter;
  std::string_view name;
  bool takesFile;
  Action action;
};

constexpr std::array<Option, 3> kOptions = {{
    {'c', "config", true, Action::kRun},
    {'h', "help", false, Action::kHelp},
    {'V', "version", false, Action::kVersion},
}};

const Option* findLetter(char letter) {
  for (const Option& o : kOptions)
    if (o.letter == letter) return &o;
  return nullptr;
}

const Option* findName(std::string_view name) {
  for (const Option& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// Arguments are echoed on a terminal: control bytes there must not act.
std::string quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out + "'";
}

void fail(CommandLine& out, const std::string& message) {
  out = CommandLine{Action::kError, "", message};
}

void apply(const Option& option, const std::optional<std::string>& value, std::string_view shown,
           CommandLine& out) {
  if (!option.takesFile) {
    out = CommandLine{option.action, "", ""};
  } else if (!value || value->empty()) {
    fail(out, "option " + quoted(shown) + " needs a file name");
  } else {
    out.configFile = *value;
  }
}

/// --name, --name=value or --name value; i moves past a value taken.
void readLongOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& out) {
  std::string_view body = std::string_view(args[i]).substr(2);
  std::size_t equals = body.find('=');
  std::string shown = "--" + std::string(body.substr(0, equals));
  const Option* option = findName(body.substr(0, equals));
  if (!option) return fail(out, "unknown option " + quoted(shown));
  std::optional<std::string> value;
  if (equals != std::string_view::npos) {
    if (!option->takesFile) return fail(out, "option " + quoted(shown) + " takes no argument");
    value = std::string(body.substr(equals + 1));
  } else if (option->takesFile && i + 1 < args.size()) {
    value = args[++i];
  }
  apply(*option, value, shown, out);
}

/// A group of letters; the first one that takes a file takes the rest of the
/// group, or else the next argument.
void readShortOptions(const std::vector<std::string>& args, std::size_t& i, CommandLine& out) {
  const std::string& group = args[i];
  for (std::size_t k = 1; k < group.size() && out.action == Action::kRun; ++k) {
    std::string shown = std::string("-") + group[k];
    const Option* option = findLetter(group[k]);
    if (!option) return fail(out, "unknown option " + quoted(shown));
    std::optional<std::string> value;
    if (option->takesFile && k + 1 < group.size()) {
      value = group.substr(k + 1);
    } else if (option->takesFile && i + 1 < args.size()) {
      value = args[++i];
    }
    apply(*option, value, shown, out);
    if (option->takesFile) return;
  }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  for (std::size_t i = 0; i < args.size() && out.action == Action::kRun; ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      if (i + 1 < args.size()) fail(out, "unexpected argument " + quoted(args[i + 1]));
      break;
    }
    if (arg.starts_with("--")) {
      readLongOption(args, i, out);
    } else if (arg.size() > 1 && arg[0] == '-') {
      readShortOptions(args, i, out);
    } else {
      fail(out, "unexpected argument " + quoted(arg));
    }
  }
  return out;
}

std::string helpText() {
  return "Usage: tavimor [-c FILE] [-h] [-V]\n"
         "Order and cancel the echomail and file areas of your FidoNet uplinks on a full\n"
         "screen; confirmed requests go to the uplink's robot as netmail.\n"
         "\n"
         "  -c, --config=FILE  read the configuration FILE and run in the folder that\n"
         "                     holds it (default: tavimor.cfg in the current folder)\n"
         "  -h, --help         show this help and exit\n"
         "  -V, --version      show the version and exit\n"
         "\n"
         "Exit status: 0 normal end, 2 bad command line, 20 configuration missing or\n"
         "failing a check, 255 Ctrl+C, any other: the number of the run-time error.\n"
         "See tavimor(1) and tavimor.cfg(5).\n";
}

std::string usageText() {
  return "Usage: tavimor [-c FILE] [-h] [-V]\n"
         "Try 'tavimor --help' for more information.\n";
}

std::string versionText() { return "tavimor " TAVIMOR_VERSION "\n"; }

}  // namespace tavimor
