// Tests of the option parsing: each option, combinations and bad command lines, as one table.
#include "main/command_line.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

using Action = CommandLine::Action;

struct Case {
  std::vector<std::string> args;
  CommandLine expected;
};

CommandLine run(std::string file = "") { return {Action::kRun, std::move(file), ""}; }
CommandLine help() { return {Action::kHelp, "", ""}; }
CommandLine version() { return {Action::kVersion, "", ""}; }
CommandLine error(std::string message) { return {Action::kError, "", std::move(message)}; }

TEST(CommandLineTest, ParsesOptionsTheWayPosixToolsDo) {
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
      {{"tavimor.cfg"}, error("unexpected argument 'tavimor.cfg'")},
      {{"-c", "x", "extra"}, error("unexpected argument 'extra'")},
      {{"--", "-h"}, error("unexpected argument '-h'")},
      {{"-"}, error("unexpected argument '-'")},
      {{""}, error("unexpected argument ''")},
      {{"\x1b[2J\x07"}, error("unexpected argument '?[2J?'")},
      {{"-\x1b"}, error("unknown option '-?'")},
      {{"--c\x7f"}, error("unknown option '--c?'")},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    CommandLine got = parseCommandLine(c.args);
    EXPECT_EQ(got.action, c.expected.action);
    EXPECT_EQ(got.configFile, c.expected.configFile);
    EXPECT_EQ(got.error, c.expected.error);
  }
}

TEST(CommandLineTest, TextsNameTheOptionsAndTheVersion) {
  EXPECT_EQ(versionText(), "tavimor " TAVIMOR_VERSION "\n");
  std::string help = helpText();
  for (const char* option : {"-c, --config=FILE", "-h, --help", "-V, --version", "tavimor(1)"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_EQ(help.rfind(usageText().substr(0, usageText().find('\n') + 1), 0), 0u);
  EXPECT_EQ(help.back(), '\n');
}

}  // namespace
}  // namespace tavimor
