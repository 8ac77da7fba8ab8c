// Tests of the option parsing: each option, combinations and bad command lines, as one table.
#include "main/command_line.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

using Action = CommandLine::Action;

// One row of a table: the arguments after the program name and the line they should parse to. The
// first test compares the action, configFile and error of expected; the error table in the second
// test reads only its error.
struct Case {
  std::vector<std::string> args;
  CommandLine expected;
};

// Sets only the three fields the option table compares; command, operands and the flags keep the
// defaults of CommandLine.
CommandLine make(Action action, std::string file, std::string message) {
  CommandLine line;
  line.action = action;
  line.configFile = std::move(file);
  line.error = std::move(message);
  return line;
}
// An empty file stands for no -c given, so the row {"--"} expects the same result as no arguments
// at all.
CommandLine run(std::string file = "") { return make(Action::kRun, std::move(file), ""); }
CommandLine help() { return make(Action::kHelp, "", ""); }
CommandLine version() { return make(Action::kVersion, "", ""); }
// Like help() and version(), expects an empty configFile even when -c came first: {"-c", "x",
// "extra"} must give the error and drop the "x" already read.
CommandLine error(std::string message) { return make(Action::kError, "", std::move(message)); }

TEST(CommandLineTest, ParsesOptionsTheWayPosixToolsDo) {
  // Order matters in the rows that mix options: -hV is help, -Vh is version and -xh is an error,
  // since the first deciding letter ends the reading. The last rows hold control bytes, which must
  // come back as '?' in the message so that printing it cannot drive the terminal.
  const Case cases[] = {
      {{}, run()},
      {{"-c", "node/tavimor.cfg"}, run("node/tavimor.cfg")},
      {{"-cnode.cfg"}, run("node.cfg")},
      {{"--config", "/etc/fido/tavimor.cfg"}, run("/etc/fido/tavimor.cfg")},
      {{"--config=a b.cfg"}, run("a b.cfg")},
      {{"--config=x=y"}, run("x=y")},
      {{"-c", "-h"}, run("-h")},  // an option's argument may start with '-'
      {{"--config", "--"}, run("--")},
      {{"-c", "first", "-c", "second"}, run("second")},
      {{"--"}, run()},
      {{"-c", "x", "--"}, run("x")},
      {{"-h"}, help()},
      {{"--help"}, help()},
      {{"-V"}, version()},
      {{"--version"}, version()},
      {{"-hV"}, help()},
      {{"-Vh"}, version()},
      {{"-c", "x", "--version"}, version()},
      {{"--help", "--bogus"}, help()},
      {{"-hc"}, help()},
      {{"-Vcx"}, version()},
      {{"-x"}, error("unknown option '-x'")},
      {{"-hx"}, help()},
      {{"-xh"}, error("unknown option '-x'")},
      {{"--bogus", "--help"}, error("unknown option '--bogus'")},
      {{"--conf", "x"}, error("unknown option '--conf'")},
      {{"--HELP"}, error("unknown option '--HELP'")},
      {{"-H"}, error("unknown option '-H'")},
      {{"---"}, error("unknown option '---'")},
      {{"--=x"}, error("unknown option '--'")},
      {{"-c"}, error("option '-c' needs a file name")},
      {{"-c", ""}, error("option '-c' needs a file name")},
      {{"--config"}, error("option '--config' needs a file name")},
      {{"--config="}, error("option '--config' needs a file name")},
      {{"--help=yes"}, error("option '--help' takes no argument")},
      {{"--version="}, error("option '--version' takes no argument")},
      {{"tavimor.cfg"}, error("unknown command 'tavimor.cfg'")},
      {{"-c", "x", "extra"}, error("unknown command 'extra'")},
      {{"--", "-h"}, error("unknown command '-h'")},
      {{"-"}, error("unknown command '-'")},
      {{""}, error("unknown command ''")},
      {{"\x1b[2J\x07"}, error("unknown command '?[2J?'")},
      {{"-\x1b"}, error("unknown option '-?'")},
      {{"--c\x7f"}, error("unknown option '--c?'")},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets make empty arguments and spaces visible when a row fails: {"-c", ""} is shown
    // as "[-c] [] ".
    for (const std::string& a : c.args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    CommandLine got = parseCommandLine(c.args);
    // Compared field by field, so a failure names the field that differs.
    EXPECT_EQ(got.action, c.expected.action);
    EXPECT_EQ(got.configFile, c.expected.configFile);
    EXPECT_EQ(got.error, c.expected.error);
  }
}

// A command has options and operands of its own; the program's options come
// before or after it.
TEST(CommandLineTest, CommandsTakeTheirOwnOptionsAndOperands) {
  // Rows fill the fields by position, so their order is part of the table. Fields with a default
  // may be left off at the end, but a row that sets a late one must spell out those before it: the
  // --traffic row writes true, false, "", false, true to reach traffic. A new field belongs at the
  // end, with a default.
  struct CommandCase {
    std::vector<std::string> args;
    std::string command;
    std::vector<std::string> operands;
    std::string aka;
    bool fileScan = false;
    bool take = false;
    std::string configFile = "";
    bool dryRun = false;
    bool traffic = false;
  };
  // In -fa3 the f takes no value, so reading goes on to a, which takes the rest, "3". With -c on
  // both sides of the command the later one counts: a.cfg, then b.cfg, gives b.cfg.
  const CommandCase cases[] = {
      {{"order", "LINUX"}, "order", {"LINUX"}, ""},
      {{"-c", "n.cfg", "cancel", "-a", "2", "A", "%RESCAN"},
       "cancel",
       {"A", "%RESCAN"},
       "2",
       false,
       false,
       "n.cfg"},
      {{"order", "--aka=2:2400/100.5", "-f", "X"}, "order", {"X"}, "2:2400/100.5", true},
      {{"order", "-fa3", "X"}, "order", {"X"}, "3", true},
      {{"order", "X", "-f"}, "order", {"X"}, "", true},
      {{"order", "--", "-X"}, "order", {"-X"}, ""},
      {{"list", "--filescan"}, "list", {}, "", true},
      {{"replies", "--take", "-a", "1"}, "replies", {}, "1", false, true},
      {{"list", "-c", "n.cfg"}, "list", {}, "", false, false, "n.cfg"},
      {{"order", "X", "--config=n.cfg", "-a2"}, "order", {"X"}, "2", false, false, "n.cfg"},
      {{"-c", "a.cfg", "order", "-cb.cfg", "X"}, "order", {"X"}, "", false, false, "b.cfg"},
      {{"order", "-n", "X"}, "order", {"X"}, "", false, false, "", true},
      {{"cancel", "X", "--dry-run"}, "cancel", {"X"}, "", false, false, "", true},
      {{"order", "-nf", "X"}, "order", {"X"}, "", true, false, "", true},
      {{"list", "--traffic", "-f"}, "list", {}, "", true, false, "", false, true},
  };
  for (const CommandCase& c : cases) {
    CommandLine got = parseCommandLine(c.args);
    // Set after the parse because it includes the parser's error, which tells why a row meant to
    // run was refused. front() needs at least one argument in each row.
    SCOPED_TRACE(c.args.front() + " " + got.error);
    EXPECT_EQ(got.action, Action::kRun);
    EXPECT_EQ(got.command, c.command);
    EXPECT_EQ(got.operands, c.operands);
    EXPECT_EQ(got.aka, c.aka);
    EXPECT_EQ(got.fileScan, c.fileScan);
    EXPECT_EQ(got.take, c.take);
    EXPECT_EQ(got.configFile, c.configFile);
    EXPECT_EQ(got.dryRun, c.dryRun);
    EXPECT_EQ(got.traffic, c.traffic);
  }
  // The command's options are known only after it: -a before order is unknown, while after it -a
  // lacks only its value. An option the command does not take is reported by its long name even
  // when typed short, so replies -n names --dry-run.
  const Case errors[] = {
      {{"order"}, error("'order' needs at least one area tag or robot command")},
      {{"list", "X"}, error("unexpected argument 'X'")},
      {{"order", "--take", "X"}, error("option '--take' is for 'replies' only")},
      {{"replies", "--traffic"}, error("option '--traffic' is for 'list' only")},
      {{"replies", "-f"}, error("option '--filescan' is not for 'replies'")},
      {{"order", "-a"}, error("option '-a' needs a value")},
      {{"order", "-c"}, error("option '-c' needs a file name")},
      {{"-a", "2", "order", "X"}, error("unknown option '-a'")},
      {{"-n", "order", "X"}, error("unknown option '-n'")},
      {{"list", "--dry-run"}, error("option '--dry-run' is for 'order' and 'cancel' only")},
      {{"replies", "-n"}, error("option '--dry-run' is for 'order' and 'cancel' only")},
      {{"Order", "X"}, error("unknown command 'Order'")},
  };
  for (const Case& c : errors) {
    CommandLine got = parseCommandLine(c.args);
    EXPECT_EQ(got.error, c.expected.error);
    // The action is fixed here, not read from the row, as each row must fail.
    EXPECT_EQ(got.action, Action::kError);
  }
  // Help asked for after an operand still wins, and the command is kept so that helpText can be
  // given it.
  CommandLine help = parseCommandLine({"cancel", "X", "--help"});
  EXPECT_EQ(help.action, Action::kHelp);
  EXPECT_EQ(help.command, "cancel");
  EXPECT_EQ(parseCommandLine({"list", "-V"}).action, Action::kVersion);
  EXPECT_NE(helpText("cancel").find("Usage: tavimor [-c FILE] cancel"), std::string::npos);
}

TEST(CommandLineTest, TextsNameTheOptionsAndTheVersion) {
  // TAVIMOR_VERSION must be a string literal, as it is joined to its neighbours at compile time.
  // Without a newline in the text, npos + 1 wraps to 0 and the empty result fails the comparison.
  EXPECT_EQ(versionText().substr(0, versionText().find('\n') + 1), "tavimor " TAVIMOR_VERSION "\n");
  EXPECT_NE(versionText().find("GPL-2.0-or-later"), std::string::npos);
  std::string help = helpText();
  for (const char* option : {"-c, --config=FILE", "-h, --help", "-V, --version", "tavimor(1)",
                             "order TAG", "cancel TAG", "list", "replies"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // rfind with position 0 can match only at the start, so this checks that the help opens with the
  // first line of the usage text.
  EXPECT_EQ(help.rfind(usageText().substr(0, usageText().find('\n') + 1), 0), 0u);
  EXPECT_EQ(help.back(), '\n');
}

}  // namespace
}  // namespace tavimor
