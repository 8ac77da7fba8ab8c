// Front-coded texts give back what was appended, whatever they share.
#include "platform/front_coded_texts.h"

#include <gtest/gtest.h>

namespace tavimor {
namespace {

// Appends 98 texts, then reads each one back by its number, in order. A text is kept whole every
// 16, so the reads begin at seven different whole texts (0, 16, up to 96) and decode up to 15 more
// from there.
TEST(FrontCodedTexts, GivesBackEveryText) {
  // The long runs need lengths of two bytes: after "other", the text of 301 bytes shares nothing
  // and stores 301 as its rest. The next one stores a shared start of 300 and a rest of one byte.
  std::vector<std::string> texts = {"",
                                    "/msg/ru.linux",
                                    "/msg/ru.linux.talk",
                                    "/msg/ru",
                                    "",
                                    "other",
                                    std::string(300, 'p') + "a",
                                    std::string(300, 'p') + "b",
                                    std::string(200, 'p')};
  // Each second text extends the one before it, so it shares all 18 bytes of that one's start and
  // stores only the ending.
  for (int i = 0; i < 40; ++i) {
    texts.push_back("./msgbase/AR" + std::to_string(100000 + i));
    texts.push_back("./msgbase/AR" + std::to_string(100000 + i) + ".sqd is missing");
  }
  // Texts whose shared start and end would overlap.
  for (const char* text : {"aa", "aXa", "aa", "a", "aaa", "abcabc", "abc", "cabc", "c"})
    texts.push_back(text);
  FrontCodedTexts coded;
  for (const std::string& text : texts) coded.append(text);
  coded.shrink();
  ASSERT_EQ(coded.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(coded.at(i), texts[i]) << i;
}

}  // namespace
}  // namespace tavimor
