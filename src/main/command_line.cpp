// Option parsing without side effects: tables of the options and one pass over the arguments.
#include "main/command_line.h"

#include <algorithm>
#include <optional>
#include <span>

namespace tavimor {

namespace {

using Action = CommandLine::Action;

// What an option sets, apart from how it is spelt. A new option needs a value here, a row in the
// table of each place that accepts it and a case in apply, whose switch has no default: without
// the case the option would be accepted and do nothing.
enum class Field {
  kConfig,
  kHelp,
  kVersion,
  kAka,
  kFileScan,
  kTake,
  kDryRun,
  kTraffic,
  kShowPasswords
};

// The name is stored without its dashes, as readLongOption strips them before the search.
struct Option {
  char letter;  // 0: a long name only
  std::string_view name;
  bool takesValue;
  Field field;
};

using Options = std::span<const Option>;

// Valid until the command word is read. The other options are unknown there, so "-a 1 list" fails
// at '-a' while "list -a 1" is accepted.
constexpr Option kProgramOptions[] = {
    {'c', "config", true, Field::kConfig},
    {'h', "help", false, Field::kHelp},
    {'V', "version", false, Field::kVersion},
};

// After the command word its own options, and the program's but -h, which
// there asks for the command's help.
constexpr Option kCommandOptions[] = {
    {'a', "aka", true, Field::kAka},
    {'f', "filescan", false, Field::kFileScan},
    {0, "take", false, Field::kTake},
    {'n', "dry-run", false, Field::kDryRun},
    {'h', "help", false, Field::kHelp},
    {'c', "config", true, Field::kConfig},
    {'V', "version", false, Field::kVersion},
    {0, "traffic", false, Field::kTraffic},
    {0, "show-passwords", false, Field::kShowPasswords},
};

// The result points into one of the constant tables and so stays valid; nullptr means the letter
// is unknown. The test against 0 keeps a NUL character in an argument from matching the rows that
// have no letter.
const Option* findLetter(Options options, char letter) {
  for (const Option& o : options)
    if (o.letter != 0 && o.letter == letter) return &o;
  return nullptr;
}

// Names must match in full: "--conf" does not stand for "--config".
const Option* findName(Options options, std::string_view name) {
  for (const Option& o : options)
    if (o.name == name) return &o;
  return nullptr;
}

// Arguments are echoed on a terminal: control bytes there must not act.
std::string quoted(std::string_view text) {
  // Bytes below 0x20 and 0x7f become '?'. The cast matters where char is signed: bytes from 0x80
  // up would be negative there, compare below 0x20 and turn UTF-8 text into question marks.
  std::string out = "'";
  for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out + "'";
}

// Only what decides stays: the action, its message or the command whose help it is.
void decide(CommandLine& out, Action action, const std::string& error = "") {
  // The command is copied before out is reset, or the help would lose it. For the same reason
  // error must not refer to a string inside out; the callers pass messages already built as
  // separate strings.
  std::string command = action == Action::kHelp ? out.command : "";
  out = CommandLine{};
  out.action = action;
  out.error = error;
  out.command = command;
}

// Since the action is then no longer kRun, the loops over the arguments stop and the first error
// is the one reported.
void fail(CommandLine& out, const std::string& message) { decide(out, Action::kError, message); }

// Stores one option in out. shown is the spelling the user typed, "-c" or "--config", so that the
// message names the same form.
void apply(const Option& option, const std::optional<std::string>& value, std::string_view shown,
           CommandLine& out) {
  // A missing value ("--aka" as the last argument) and an empty one ("--aka=") are refused alike.
  // The cases below dereference value unchecked, which holds because the tables mark both kConfig
  // and kAka as taking a value.
  if (option.takesValue && (!value || value->empty())) {
    return fail(out, "option " + quoted(shown) + " needs " +
                         (option.field == Field::kConfig ? "a file name" : "a value"));
  }
  switch (option.field) {
    case Field::kConfig:
      out.configFile = *value;
      break;
    case Field::kAka:
      out.aka = *value;
      break;
    case Field::kFileScan:
      out.fileScan = true;
      break;
    case Field::kTake:
      out.take = true;
      break;
    case Field::kDryRun:
      out.dryRun = true;
      break;
    case Field::kTraffic:
      out.traffic = true;
      break;
    case Field::kShowPasswords:
      out.showPasswords = true;
      break;
    case Field::kHelp:
      // Resets what was gathered so far but keeps the command word: "order --help" asks for the
      // help of order, "--help" alone for the general one.
      decide(out, Action::kHelp);
      break;
    case Field::kVersion:
      decide(out, Action::kVersion);
      break;
  }
}

/// --name, --name=value or --name value; i moves past a value taken.
void readLongOption(const std::vector<std::string>& args, std::size_t& i, Options options,
                    CommandLine& out) {
  // The view looks into args[i] itself, so it stays good when i moves on below.
  std::string_view body = std::string_view(args[i]).substr(2);
  // Only the first '=' divides: "--config=a=b.cfg" names the file "a=b.cfg". Without one, npos
  // makes substr take the whole body as the name.
  std::size_t equals = body.find('=');
  std::string shown = "--" + std::string(body.substr(0, equals));
  const Option* option = findName(options, body.substr(0, equals));
  if (!option) return fail(out, "unknown option " + quoted(shown));
  // Stays unset when no value was given, which apply tells apart from a flag by takesValue.
  std::optional<std::string> value;
  if (equals != std::string_view::npos) {
    if (!option->takesValue) return fail(out, "option " + quoted(shown) + " takes no argument");
    value = std::string(body.substr(equals + 1));
  } else if (option->takesValue && i + 1 < args.size()) {
    // The next argument is taken whatever it looks like, even "--help" or "--". Moving i keeps the
    // caller's loop from reading it again as an option.
    value = args[++i];
  }
  apply(*option, value, shown, out);
}

/// A group of letters; the first one that takes a value takes the rest of the
/// group, or else the next argument.
void readShortOptions(const std::vector<std::string>& args, std::size_t& i, Options options,
                      CommandLine& out) {
  // Bound to the string and not to the index, so it still names this group after i has moved to
  // the value.
  const std::string& group = args[i];
  // Starts past the dash. The test of the action ends the group once a letter has decided the
  // outcome: "-hV" shows the help and never reaches V.
  for (std::size_t k = 1; k < group.size() && out.action == Action::kRun; ++k) {
    std::string shown = std::string("-") + group[k];
    const Option* option = findLetter(options, group[k]);
    if (!option) return fail(out, "unknown option " + quoted(shown));
    std::optional<std::string> value;
    // In "-nfa2" after a command, n and f are flags and a takes "2". An '=' is not cut off here:
    // "-a=2" gives the value "=2".
    if (option->takesValue && k + 1 < group.size()) {
      value = group.substr(k + 1);
    } else if (option->takesValue && i + 1 < args.size()) {
      value = args[++i];
    }
    apply(*option, value, shown, out);
    // The value has used up the rest of the group, so its characters must not be read as letters.
    if (option->takesValue) return;
  }
}

bool isCommand(std::string_view word) {
  // The whole word must match, case included: "Order" is no command.
  return std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}

// What each command takes besides its options.
void checkCommand(CommandLine& out) {
  // A reference into out, which fail empties. Each failing check therefore returns at once, and
  // the message is complete before the reset.
  const std::string& command = out.command;
  bool takesTags = command == "order" || command == "cancel";
  // The checks run in a fixed order and the first that fails gives the message: "list --take FOO"
  // complains of the argument FOO, not of '--take'.
  if (takesTags && out.operands.empty())
    return fail(out, quoted(command) + " needs at least one area tag or robot command");
  if (!takesTags && !out.operands.empty())
    return fail(out, "unexpected argument " + quoted(out.operands.front()));
  if (out.take && command != "replies") return fail(out, "option '--take' is for 'replies' only");
  if (out.dryRun && !takesTags)
    return fail(out, "option '--dry-run' is for 'order' and 'cancel' only");
  if (out.traffic && command != "list") return fail(out, "option '--traffic' is for 'list' only");
  if (out.fileScan && command == "replies")
    return fail(out, "option '--filescan' is not for 'replies'");
  if (out.showPasswords && command != "config")
    return fail(out, "option '--show-passwords' is for 'config' only");
  // An empty aka means that the option was not given, since apply refuses an empty value.
  if (command == "config" && (out.fileScan || !out.aka.empty()))
    return fail(out, "'config' takes no AKA and no mode");
}

}  // namespace

// Reads the arguments once from left to right, the program's name not among them, as the first
// word that is no option must be a command. The outcome is wholly in the result: kRun with what
// was gathered, or another action that ended the reading early.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size() && out.action == Action::kRun; ++i) {
    const std::string& arg = args[i];
    // Chosen anew for each argument, because the command word may have been read in the round
    // before. From then on -h means that command's help.
    Options options = out.command.empty() ? Options(kProgramOptions) : Options(kCommandOptions);
    // Only the first "--" is swallowed. What follows is taken as it stands, so "cancel -- -TAG"
    // can name a tag that begins with a dash, and a second "--" would be an operand.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.starts_with("--")) {
      readLongOption(args, i, options, out);
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" has no letter after it and falls through to the operands, or to the command
      // word if none was read yet.
      readShortOptions(args, i, options, out);
    } else if (!out.command.empty()) {
      out.operands.push_back(arg);
    } else if (isCommand(arg)) {
      // Further words are operands even when they match a command: "order list" orders an area
      // with the tag "list".
      out.command = arg;
    } else {
      fail(out, "unknown command " + quoted(arg));
    }
  }
  // Checked only now, because options and operands may come in any order after the command. The
  // test of the action matters: "order --help" keeps its command but has no operands, and would
  // otherwise be refused for want of a tag.
  if (out.action == Action::kRun && !out.command.empty()) checkCommand(out);
  return out;
}

// An empty or unmatched command gets the general help at the end, so no caller has to test the
// word first.
std::string helpText(std::string_view command) {
  if (command == "order" || command == "cancel") {
    // The two commands share one text that differs in the verb and in the meaning of status 31.
    // The std::string also lets the pieces be joined with +, which two literals alone do not
    // allow.
    std::string verb(command);
    return "Usage: tavimor [-c FILE] " + verb +
           " [-a AKA] [-f] [-n] TAG...\n"
           "Sends the uplink's robot a request that " +
           (command == "order" ? "orders" : "cancels") +
           " the areas TAG... (and robot commands\n"
           "such as %RESCAN), rewrites the uplink's list and updates the tosser, as F10 does\n"
           "on the screen; prints what was written.\n"
           "\n"
           "  -a, --aka=AKA   the AKA's number, its uplink's or its own address (default:\n"
           "                  AKA 1)\n"
           "  -f, --filescan  the file areas of the FileScan robot\n"
           "  -n, --dry-run   print what would be written (the netmail's lines, the tosser\n"
           "                  lines added and taken out, the files), and write nothing\n"
           "  -h, --help      show this help and exit\n"
           "\n"
           "Exit status: 0 sent, 2 bad command line or AKA, 20 configuration, 30 a tag\n"
           "not in the uplink's list, 31 an area " +
           (command == "order" ? "linked already" : "not linked") +
           ", 32 request refused (lock,\n"
           "changed list); nothing is written unless the status is 0. See tavimor(1).\n";
  }
  // Scripts split this output at the TABs, so a change in the order of the fields must be made
  // here too.
  if (command == "list") {
    return "Usage: tavimor [-c FILE] list [-a AKA] [-f] [--traffic]\n"
           "Prints the areas of the uplink's list, one a line: mark, tag and the whole\n"
           "description, separated by TABs (mark '*' linked, '#' or '~' as the list\n"
           "gives it, else empty). With --traffic two fields follow the tag: the\n"
           "messages in the area's base and the day its newest was written (YYYY-MM-DD),\n"
           "each empty where the base tells none; why, on standard error.\n"
           "\n"
           "  -a, --aka=AKA   the AKA's number, its uplink's or its own address (default:\n"
           "                  AKA 1)\n"
           "  -f, --filescan  the file areas\n"
           "      --traffic   the messages and the newest one's day of each area\n"
           "  -h, --help      show this help and exit\n";
  }
  if (command == "config") {
    return "Usage: tavimor [-c FILE] config [--show-passwords]\n"
           "Prints the configuration in force in the syntax of tavimor.cfg, each line\n"
           "after a comment that says where it came from: a line of tavimor.cfg or of\n"
           "the tosser's own configuration, the environment, or the default. Passwords\n"
           "are shown as ******** unless --show-passwords. Uplinks of the tosser's\n"
           "configuration that give no AKA are listed with why. Exit status 20 when the\n"
           "configuration fails a check (the messages on standard error).\n"
           "\n"
           "      --show-passwords  show the passwords as they are\n"
           "  -h, --help            show this help and exit\n";
  }
  if (command == "replies") {
    return "Usage: tavimor [-c FILE] replies [-a AKA] [--take]\n"
           "Prints the robot's replies waiting for the AKA, oldest first, and what each\n"
           "says, one line per area. With --take each is acted on as J does in the\n"
           "replies window (an area list taken over, refused orders taken back) and\n"
           "marked as received; without it nothing changes.\n"
           "\n"
           "  -a, --aka=AKA   the AKA's number, its uplink's or its own address (default:\n"
           "                  AKA 1)\n"
           "      --take      act on the replies and mark them received\n"
           "  -h, --help      show this help and exit\n";
  }
  // Each command listed here has its own branch above; keep the two and checkCommand in step when
  // a command is added.
  return "Usage: tavimor [-c FILE] [-h] [-V] [COMMAND [ARGS]]\n"
         "Order and cancel the echomail and file areas of your FidoNet uplinks on a full\n"
         "screen; confirmed requests go to the uplink's robot as netmail.\n"
         "\n"
         "  -c, --config=FILE  read FILE (tavimor.cfg, fidoconfig or CrashMail II prefs)\n"
         "                     and run in its folder (default: tavimor.cfg here, else\n"
         "                     $FIDOCONFIG, $CMCONFIGFILE, /etc/fido/config)\n"
         "  -h, --help         show this help and exit\n"
         "  -V, --version      show the version and exit\n"
         "\n"
         "Commands, for scripts (without one: the full screen):\n"
         "  order TAG...       order areas (and send robot commands)\n"
         "  cancel TAG...      cancel areas\n"
         "  list               print the uplink's areas\n"
         "  replies            print (and with --take act on) the robot's replies\n"
         "  config             print the configuration in force and where it came from\n"
         "'tavimor COMMAND --help' tells more. The options may follow the command too.\n"
         "\n"
         "Exit status: 0 normal end, 2 bad command line or a terminal the screen cannot\n"
         "use, 20 configuration missing or failing a check, 255 Ctrl+C, any other: the\n"
         "number of the run-time error.\n"
         "See tavimor(1) and tavimor.cfg(5).\n";
}

std::string usageText() {
  // The first line repeats that of the general help, so both change together.
  return "Usage: tavimor [-c FILE] [-h] [-V] [COMMAND [ARGS]]\n"
         "Try 'tavimor --help' for more information.\n";
}

std::string versionText() {
  // TAVIMOR_VERSION must be a macro that expands to a string literal, because it is joined to its
  // neighbours at compile time. A bare number there would not compile.
  return "tavimor " TAVIMOR_VERSION
         "\n"
         "Copyright (C) 2026 The tavimor authors\n"
         "License GPL-2.0-or-later: GNU GPL version 2 or later "
         "<https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace tavimor
