// Tests of the base names taken from tags.
#include "tosser/base_names.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Checks the name form alone, without a folder: each replaced character or byte becomes one
// underscore, so "A/B" and "A:B" would share a name, which only the clash suffix of BaseNames
// tells apart.
TEST(BaseNames, FileNameFormOfATag) {
  struct Case {
    std::string tag, name;
  } cases[] = {
      {"RU.LINUX", "ru.linux"},
      {"Comp.Lang-C_Plus", "comp.lang-c_plus"},
      {"A/B\\C:D*E?F", "a_b_c_d_e_f"},
      {"\x84"
       "RGER",
       "_rger"},
      {".HIDDEN", "_hidden"},
      {"..", "_."},
      {std::string(45, 'X'), std::string(40, 'x')},
      {"", "area"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(baseNameOf(c.tag), c.name);
  }
}

}  // namespace
}  // namespace tavimor
