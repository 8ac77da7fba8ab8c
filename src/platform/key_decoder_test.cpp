// Tests of the decoding of terminal key bytes into keys.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace tavimor {
namespace {

constexpr int kBreak = KeyDecoder::kCtrlBreak;

// Feeds the chunks one after another, with a timeout after each chunk that
// is followed by '|' in the script; returns every key produced.
std::vector<int> decode(KeyDecoder& decoder, const std::vector<std::string>& chunks) {
  std::vector<int> keys;
  for (const auto& chunk : chunks) {
    // A chunk that is just a bar stands for the pause and is not fed, so these scripts cannot type
    // a bar as a chunk of its own.
    if (chunk == "|") {
      decoder.timeout();
    } else {
      decoder.feed(chunk);
    }
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  }
  return keys;
}

// Uses a new decoder, so that no held bytes or added sequences carry over from one case to the
// next.
std::vector<int> decode(const std::vector<std::string>& chunks) {
  KeyDecoder decoder;
  return decode(decoder, chunks);
}

// An extended key arrives as one key of its own, never as the letter of its
// scan code (Del is 83, S).
TEST(KeyDecoder, ExtendedKeysArriveAsTheirOwnKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    int key;
  } cases[] = {
      {"up", "\x1b[A", kKeyUp},
      {"up app mode", "\x1bOA", kKeyUp},
      {"down", "\x1b[B", kKeyDown},
      {"left", "\x1b[D", kKeyLeft},
      {"right", "\x1bOC", kKeyRight},
      {"home csi", "\x1b[H", kKeyHome},
      {"home tilde", "\x1b[1~", kKeyHome},
      {"home ss3", "\x1bOH", kKeyHome},
      {"end csi", "\x1b[F", kKeyEnd},
      {"end tilde", "\x1b[4~", kKeyEnd},
      {"end ss3", "\x1bOF", kKeyEnd},
      {"pgup", "\x1b[5~", kKeyPgUp},
      {"pgdn", "\x1b[6~", kKeyPgDn},
      {"ctrl pgup", "\x1b[5;5~", kKeyCtrlPgUp},
      {"ctrl pgdn", "\x1b[6;5~", kKeyCtrlPgDn},
      {"ins", "\x1b[2~", kKeyIns},
      {"del", "\x1b[3~", kKeyDel},
      {"f1", "\x1bOP", kKeyF1},
      {"f1 linux console", "\x1b[[A", kKeyF1},
      {"f10", "\x1b[21~", kKeyF10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode({c.bytes}), (std::vector<int>{c.key}));
    // The same bytes split over several reads.
    std::vector<std::string> split;
    // One byte per feed and no timeout between them: the decoder has to hold each beginning, such
    // as ESC [ 5 ; of Ctrl+PgUp, without giving out ESC or a letter early.
    for (char b : c.bytes) split.emplace_back(1, b);
    EXPECT_EQ(decode(split), (std::vector<int>{c.key}));
    EXPECT_TRUE(isExtendedKey(c.key));
    EXPECT_EQ(keyCharacter(c.key), 0U);
  }
  // Both share the number 83: Del is 0x1000 + 83 = 4179, while a typed S stays 83.
  EXPECT_EQ(kKeyDel, extendedKey('S'));
  EXPECT_EQ(decode({"S"}), (std::vector<int>{'S'}));
}

TEST(KeyDecoder, OrdinaryAndControlKeys) {
  // The case with a NUL builds its string from a count, since a literal starting with NUL would
  // come out empty.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"letters", "aZ+-", {'a', 'Z', '+', '-'}},
      {"ctrl a", "\x01", {1}},
      {"enter cr", "\r", {13}},
      {"enter lf", "\n", {13}},
      {"ctrl c is break", "\x03", {kBreak}},
      {"backspace", "\x7f", {8}},
      {"nul dropped", std::string(1, '\0') + "x", {'x'}},
      {"keys around a sequence", "a\x1b[Bb", {'a', kKeyDown, 'b'}},
      {"two sequences in one read", "\x1b[B\x1b[6~", {kKeyDown, kKeyPgDn}},
      {"a burst of letters", "LINUX", {'L', 'I', 'N', 'U', 'X'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode({c.bytes}), c.keys);
  }
}

TEST(KeyDecoder, Utf8CharactersArriveAsCodePage437OrAsCharacterKeys) {
  // C3 A4 shows the decoding: the lead byte leaves 3, and 3 shifted by six bits with 0x24 added
  // gives 0xE4, which code page 437 has at 132. The malformed cases each fail another check: C1 is
  // no lead byte, E0 80 A4 gives 0x24 where three bytes need at least 0x800, ED A0 80 gives the
  // surrogate 0xD800, and F4 90 80 80 gives 0x110000. A new lead byte in the middle drops the
  // character under way and starts its own.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"a umlaut", "\xc3\xa4", {132}},
      {"sharp s", "\xc3\x9f", {225}},
      {"light shade", "\xe2\x96\x91", {176}},
      {"cyrillic small a", "\xd0\xb0", {characterKey(0x430)}},
      {"cyrillic capital de", "\xd0\x94x", {characterKey(0x414), 'x'}},
      {"euro", "\xe2\x82\xac", {characterKey(0x20AC)}},
      {"emoji", "\xf0\x9f\x98\x80x", {characterKey(0x1F600), 'x'}},
      {"smiley glyph is not ctrl a", "\xe2\x98\xba", {characterKey(0x263A)}},
      {"left arrow glyph is not esc", "\xe2\x86\x90", {characterKey(0x2190)}},
      {"c1 control dropped", "\xc2\x85x", {'x'}},
      {"stray continuation", "\xa4x", {'x'}},
      {"cut short by ascii", "\xc3x", {'x'}},
      {"cut short by a lead byte", "\xe2\x82\xd0\xb0", {characterKey(0x430)}},
      {"overlong form", "\xc1\xa4\xe0\x80\xa4", {}},
      {"surrogate", "\xed\xa0\x80x", {'x'}},
      {"beyond unicode", "\xf4\x90\x80\x80\xf5\x80x", {'x'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode({c.bytes}), c.keys);
  }
  // A character split over reads.
  EXPECT_EQ(decode({"\xc3", "\xa4"}), (std::vector<int>{132}));
  // The count of bytes still expected lives on between reads: 2 after the first chunk, 1 after the
  // second, 0 after the third, and only then does the key come out.
  EXPECT_EQ(decode({"\xf0\x9f", "\x98", "\x80"}), (std::vector<int>{characterKey(0x1F600)}));
  // Cut off by the pause: dropped, the next key stands.
  EXPECT_EQ(decode({"\xd0", "|", "\xd0\xb0"}), (std::vector<int>{characterKey(0x430)}));
}

TEST(KeyDecoder, KeysAsTypedCharacters) {
  // These are the edges of keyCharacter's ranges: DEL (127) lies between printable ASCII and the
  // code page's upper half, and kKeyResized (256) just above the last key byte. Neither types
  // anything.
  struct Case {
    int key;
    char32_t character;
  } cases[] = {
      {'a', U'a'},      {' ', U' '},  {132, U'\u00E4'}, {characterKey(0x414), U'\u0414'},
      {kKeyEnter, 0},   {kKeyEsc, 0}, {8, 0},           {127, 0},
      {kKeyResized, 0}, {0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(keyCharacter(c.key), c.character);
  }
  EXPECT_FALSE(isCharacterKey(kKeyResized));
  // The highest code point of Unicode is still inside the range, whose upper end is inclusive.
  EXPECT_TRUE(isCharacterKey(characterKey(0x10FFFF)));
}

TEST(KeyDecoder, EscapeTimingAndUnknownSequences) {
  // With two ESCs, the second one ends the first, which comes out as a key, and is then held
  // itself until the timeout. After ESC [ 2 neither a timeout nor a control byte gives an ESC key,
  // because more than the ESC is held. The overlong case fills the 32 bytes that are held at most,
  // skips the remaining digits and ends at x, a final byte, so only y is typed. The two bytes of
  // an Alt umlaut are decoded together and dropped together.
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<int> keys;
  } cases[] = {
      {"lone esc waits for the timeout", {"\x1b"}, {}},
      {"lone esc after the timeout", {"\x1b", "|"}, {kKeyEsc}},
      {"esc then a key after the timeout", {"\x1b", "|", "J"}, {kKeyEsc, 'J'}},
      {"two escs", {"\x1b\x1b", "|"}, {kKeyEsc, kKeyEsc}},
      {"esc then enter", {"\x1b\r"}, {kKeyEsc, 13}},
      {"esc then ctrl c", {"\x1b\x03"}, {kKeyEsc, kBreak}},
      {"unknown csi swallowed", {"\x1b[1;5A", "x"}, {'x'}},
      {"unknown csi with parameters", {"\x1b[200~x"}, {'x'}},
      {"unknown ss3 swallowed", {"\x1bOxy"}, {'y'}},
      {"alt letter swallowed", {"\x1bjk"}, {'k'}},
      {"alt umlaut swallowed", {"\x1b\xc3\xa4x"}, {'x'}},
      {"cut off sequence dropped", {"\x1b[2", "|", "x"}, {'x'}},
      {"cut off by a control byte", {"\x1b[2\x01"}, {1}},
      {"overlong sequence dropped", {"\x1b[" + std::string(40, '1') + "xy"}, {'y'}},
      {"utf8 cut off by timeout", {"\xc3", "|", "\xa4x"}, {'x'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode(c.chunks), c.keys);
  }
}

TEST(KeyDecoder, IncompleteTellsWhenToWait) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.incomplete());
  decoder.feed("\x1b[");
  EXPECT_TRUE(decoder.incomplete());
  // The finished key is still waiting to be taken, yet nothing is incomplete: the answer is about
  // held bytes, not about keys that are ready.
  decoder.feed("A");
  EXPECT_FALSE(decoder.incomplete());
  // Here no escape sequence is held; the lead byte alone makes the decoder wait for its
  // continuation.
  decoder.feed("\xc3");
  EXPECT_TRUE(decoder.incomplete());
}

TEST(KeyDecoder, TerminfoSequencesJoinTheTable) {
  KeyDecoder decoder;
  // Z would normally end the sequence, but with this entry ESC [ Z is held as a possible
  // beginning. A 9 then matches; an 8 shows that ESC [ Z was a whole unknown sequence, which is
  // dropped, and the 8 is typed.
  decoder.addSequence("\x1b[Z9", kKeyF10);  // an unusual terminal's F10
  // The entry already in the table gets the new key, so the same bytes never stand there twice.
  decoder.addSequence("\x1b[3~", kKeyIns);  // overrides a built-in sequence
  decoder.addSequence("\x08", kKeyLeft);    // not an escape sequence: ignored
  decoder.addSequence("\x1b", kKeyUp);      // ESC alone: ignored
  // One decoder serves all these calls: each script ends with nothing held, so the next starts
  // afresh and only the table carries over.
  EXPECT_EQ(decode(decoder, {"\x1b[Z9"}), (std::vector<int>{kKeyF10}));
  EXPECT_EQ(decode(decoder, {"\x1b[3~"}), (std::vector<int>{kKeyIns}));
  EXPECT_EQ(decode(decoder, {"\x08"}), (std::vector<int>{8}));
  EXPECT_EQ(decode(decoder, {"\x1b", "|"}), (std::vector<int>{kKeyEsc}));
  // A sequence that is not in the table but starts like one is still dropped.
  EXPECT_EQ(decode(decoder, {"\x1b[Z8x"}), (std::vector<int>{'8', 'x'}));
}

// The high bytes of KOI8-R: Д (0xE4), ы (0xD9), а (0xC1), a box line (0x80).
std::array<char32_t, 128> koi8rHighBytes() {
  // Starts as all zeros, and 0 means no character, so the bytes not set below type nothing. The
  // index is the byte less 0x80: 0xE4 goes to place 100.
  std::array<char32_t, 128> high{};
  high[0xE4 - 0x80] = U'\u0414';
  high[0xD9 - 0x80] = U'\u044B';
  high[0xC1 - 0x80] = U'\u0430';
  high[0x80 - 0x80] = U'\u2500';
  return high;
}

TEST(KeyDecoder, ASingleByteEncodingTakesThePlaceOfUtf8) {
  // D0 B0 would be one Cyrillic letter in UTF-8; here it is two bytes without an entry in the
  // table, so nothing comes out. After ESC a single high byte is the whole Alt character, so the x
  // behind E4 is typed as usual.
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<int> keys;
  } cases[] = {
      {"cyrillic letters",
       {"\xe4\xd9\xc1"},
       {characterKey(0x414), characterKey(0x44B), characterKey(0x430)}},
      {"code page 437 has the box line", {"\x80"}, {196}},
      {"a byte without a character", {"\x81x"}, {'x'}},
      {"no utf-8 any more", {"\xd0\xb0"}, {}},
      {"alt letter swallowed", {"\x1b\xe4x"}, {'x'}},
      {"ascii and sequences as ever", {"a\x1b[B"}, {'a', kKeyDown}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    // The encoding is chosen before the first byte is fed, so every high byte of the case goes
    // through the table.
    decoder.useSingleByteEncoding(koi8rHighBytes());
    EXPECT_EQ(decode(decoder, c.chunks), c.keys);
  }
}

}  // namespace
}  // namespace tavimor
