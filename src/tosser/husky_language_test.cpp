// Tests of husky's configuration language: what a reading keeps of each
// statement after the variables, conditions and comments, as hpt 1.9 reads them.
#include "tosser/husky_language.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace tavimor {
namespace {

// The environment of the tests: HOME and FIDOROOT only.
std::optional<std::string> environment(const std::string& name) {
  if (name == "HOME") return "/home/sysop";
  if (name == "FIDOROOT") return "/srv/fido";
  // No value, rather than an empty one, is what makes "ifdef NOSUCH" false.
  return std::nullopt;
}

// Gives each statement as "line:text", counted from 1, so the cases check where a statement starts
// as well as what it reads as. Each call uses a fresh HuskyLanguage, so no state passes between
// cases.
std::vector<std::string> statementsOf(const std::string& text) {
  std::vector<std::string> lines = splitLines(text);
  // The views point into lines, which has to stay alive until the reading is done.
  std::vector<std::string_view> views(lines.begin(), lines.end());
  std::vector<std::string> result;
  for (const HuskyStatement& s : HuskyLanguage(environment).read(views, "fido/config"))
    result.push_back(std::to_string(s.first + 1) + ":" + s.text);
  return result;
}

TEST(HuskyLanguage, WhatEachStatementReadsAs) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> statements;
  } cases[] = {
      {"a set variable",
       "set FIDO=/home/fido\nInclude [FIDO]/etc/links\n",
       {"2:Include /home/fido/etc/links"}},
      {"names case-blind, quotes off",
       "set Fido=\"/a b\"\nLockFile [fido]/x\n",
       {"2:LockFile /a b/x"}},
      {"the environment after the variables",
       "LockFile [HOME]/[FIDOROOT]\n",
       {"1:LockFile /home/sysop//srv/fido"}},
      {"a variable before the environment's",
       "set HOME=/fido\nLockFile [HOME]\n",
       {"2:LockFile /fido"}},
      {"undefined is empty",
       "NetmailArea NETMAIL [MSG]/netmail\n",
       {"1:NetmailArea NETMAIL /netmail"}},
      {"set anew and unset", "set A=1\nset A=2\nx [A]\nset A=\ny [A]\n", {"3:x 2", "5:y "}},
      {"OS and module", "Sysop [OS] [module]\n", {"1:Sysop UNIX hpt"}},
      {"an unclosed bracket stays", "Sysop [OS\n", {"1:Sysop [OS"}},
      {"comments",
       "# all\nAddress 2:5020/1 # own\nAka 2:5020/2#not one\n",
       {"2:Address 2:5020/1 ", "3:Aka 2:5020/2#not one"}},
      {"continued lines",
       "EchoArea A /a \\\n  -d \"x\" \\\n  2:5020/1\nAka 1\n",
       {"1:EchoArea A /a   -d \"x\"   2:5020/1", "4:Aka 1"}},
      {"a comment swallows its continuation", "# EchoArea A /a \\\nAka 1\nAka 2\n", {"3:Aka 2"}},
      {"commentChar",
       "commentChar ;\nAka 1 ; c\nAka 2 # no comment\n",
       {"2:Aka 1 ", "3:Aka 2 # no comment"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(statementsOf(c.text), c.statements);
  }
}

// hpt 1.9 evaluates =~ and !~ the reverse of its manual: "[OS]=~UN*" is false.
TEST(HuskyLanguage, ConditionsAsHpt19EvaluatesThem) {
  // "if [NOSUCH]==" compares empty with empty and holds, while "if [NOSUCH]" leaves no text at all
  // and does not.
  struct Case {
    const char* condition;
    bool holds;
  } cases[] = {
      {"if [OS]==UNIX", true},       {"if [OS]==unix", true},
      {"if [OS]!=UNIX", false},      {"if [module]==hpt", true},
      {"if [module]==htick", false}, {"if [OS]=~UN*", false},
      {"if [OS]=~WIN*", true},       {"if [OS]!~UN*", true},
      {"if [OS]!~W?N*", false},      {"if not [OS]==UNIX", false},
      {"ifdef HOME", true},          {"ifdef NOSUCH", false},
      {"ifndef NOSUCH", true},       {"ifdef OS", true},
      {"if [NOSUCH]==", true},       {"if [NOSUCH]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    std::vector<std::string> expected = {c.holds ? "2:Aka then" : "4:Aka else", "6:Aka after"};
    EXPECT_EQ(
        statementsOf(std::string(c.condition) + "\nAka then\nelse\nAka else\nendif\nAka after\n"),
        expected);
  }
}

TEST(HuskyLanguage, BranchesChainAndNest) {
  const std::string text =
      "if [OS]==DOS\nAka dos\nelseif [OS]==UNIX\nAka unix\n"
      "if [module]==htick\nAka htick\nelse\nAka not htick\nendif\n"
      "elseif [module]==hpt\nAka later\nelse\nAka never\nendif\n"
      "ifdef NOSUCH\nif [OS]==UNIX\nAka inner\nelse\nAka inner else\nendif\nset X=1\n"
      "include never\nendif\nAka [X]end\n";
  EXPECT_EQ(statementsOf(text),
            (std::vector<std::string>{"4:Aka unix", "8:Aka not htick", "24:Aka end"}));
}

// A back-quoted command is never run: a condition that needs one cannot be
// read; a statement that holds one is given as it stands, for whoever reads
// it to judge.
TEST(HuskyLanguage, CommandsAreNeverRun) {
  // The command in Y is stored and put in as plain text, so Origin shows the back quotes
  // themselves.
  EXPECT_EQ(statementsOf("Sysop `whoami`\nset Y=`date`\nOrigin [Y]\n"),
            (std::vector<std::string>{"1:Sysop `whoami`", "3:Origin `date`"}));
  try {
    statementsOf("Aka 1\n\nif `uname`==Linux\nAka 2\nendif\n");
    // Without this, a reading that throws nothing would pass the test.
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Runtime error 100: cannot read fido/config: line 3 needs a command run (`...`), "
              "which tavimor never runs");
  }
  // The inner condition stands in a branch not taken, so it is never evaluated and its command
  // raises no error.
  EXPECT_EQ(statementsOf("if [OS]==DOS\nif `uname`==Linux\nendif\nendif\n"),
            std::vector<std::string>{});
}

// The state goes on from one file to the next, and include is called where
// the include stands.
TEST(HuskyLanguage, StateFlowsIntoTheFilesReadAfter) {
  HuskyLanguage language(environment);
  // A changes after the include, so the included file must see "x" and the next file "y". The "if"
  // is left open on purpose: its "endif" stands in the second file.
  std::vector<std::string_view> first = {"set A=x", "include [A].cfg", "set A=y", "if [A]==y"};
  std::vector<std::string> order;
  language.read(first, "a", [&](const HuskyStatement& s) {
    order.push_back(s.text);
    std::vector<std::string_view> inner = {"Aka [A]"};
    // Reads with the same object while the outer read is still under way, as a caller that follows
    // includes does.
    for (const HuskyStatement& i : language.read(inner, "x.cfg")) order.push_back(i.text);
  });
  std::vector<std::string_view> second = {"Aka [A]", "endif"};
  for (const HuskyStatement& s : language.read(second, "b")) order.push_back(s.text);
  EXPECT_EQ(order, (std::vector<std::string>{"include x.cfg", "Aka x", "Aka y"}));
}

}  // namespace
}  // namespace tavimor
