// Terminal input bytes to keys: escape sequences by table (unknown ones
// swallowed whole), characters (UTF-8, or a single-byte encoding) to code
// page 437 or to character keys, Ctrl+C as a break.
#include "platform/key_decoder.h"

#include "platform/code_pages.h"
#include "platform/keyboard.h"

namespace tavimor {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::size_t kLongestSequence = 32;

struct Known {
  const char* sequence;
  int key;
};

constexpr Known kKnown[] = {
    {"\x1b[A", kKeyUp},          {"\x1bOA", kKeyUp},          {"\x1b[B", kKeyDown},
    {"\x1bOB", kKeyDown},        {"\x1b[C", kKeyRight},       {"\x1bOC", kKeyRight},
    {"\x1b[D", kKeyLeft},        {"\x1bOD", kKeyLeft},        {"\x1b[H", kKeyHome},
    {"\x1b[1~", kKeyHome},       {"\x1bOH", kKeyHome},        {"\x1b[7~", kKeyHome},
    {"\x1b[F", kKeyEnd},         {"\x1b[4~", kKeyEnd},        {"\x1bOF", kKeyEnd},
    {"\x1b[8~", kKeyEnd},        {"\x1b[5~", kKeyPgUp},       {"\x1b[6~", kKeyPgDn},
    {"\x1b[5;5~", kKeyCtrlPgUp}, {"\x1b[6;5~", kKeyCtrlPgDn}, {"\x1b[2~", kKeyIns},
    {"\x1b[3~", kKeyDel},        {"\x1bOP", kKeyF1},          {"\x1b[11~", kKeyF1},
    {"\x1b[[A", kKeyF1},         {"\x1b[21~", kKeyF10},
};

}  // namespace

KeyDecoder::KeyDecoder() {
  for (const auto& k : kKnown) sequences_.emplace_back(k.sequence, k.key);
}

void KeyDecoder::addSequence(std::string_view sequence, int key) {
  if (sequence.size() < 2 || static_cast<std::uint8_t>(sequence[0]) != kEsc) return;
  for (auto& [seq, code] : sequences_) {
    if (seq == sequence) {
      code = key;
      return;
    }
  }
  sequences_.emplace_back(sequence, key);
}

void KeyDecoder::useSingleByteEncoding(const std::array<char32_t, 128>& highBytes) {
  singleByte_ = true;
  highBytes_ = highBytes;
  utf8Need_ = 0;
}

void KeyDecoder::feed(std::string_view bytes) {
  for (char c : bytes) feed(static_cast<std::uint8_t>(c));
}

void KeyDecoder::feed(std::uint8_t byte) {
  if (!held_.empty()) {
    feedEscape(byte);
  } else if (singleByte_ && byte >= 0x80) {
    feedSingleByte(byte);
  } else if (utf8Need_ > 0 || byte >= 0x80) {
    feedUtf8(byte);
  } else {
    feedPlain(byte);
  }
}

void KeyDecoder::timeout() {
  if (held_.size() == 1) out_.push_back(kKeyEsc);
  held_.clear();
  utf8Need_ = 0;
  utf8Drop_ = false;
}

int KeyDecoder::takeKey() {
  int key = out_.front();
  out_.pop_front();
  return key;
}

// One byte outside any sequence: ASCII keys as themselves, Enter as 13 (the
// terminal may send CR or LF), Backspace (DEL) as DOS's 8, NUL dropped (it
// announced an extended key on DOS, and here no key has it).
void KeyDecoder::feedPlain(std::uint8_t byte) {
  switch (byte) {
    case 0:
      return;
    case 3:
      out_.push_back(kCtrlBreak);
      return;
    case '\n':
    case '\r':
      out_.push_back(kKeyEnter);
      return;
    case kEsc:
      held_.assign(1, static_cast<char>(kEsc));
      return;
    case 127:
      out_.push_back(8);
      return;
    default:
      out_.push_back(byte);
  }
}

// A byte while an escape sequence is held. A control byte ends the sequence
// (a lone ESC then counts as the ESC key) and is taken on its own; a
// character beyond ASCII right after ESC is an Alt key press and dropped whole.
void KeyDecoder::feedEscape(std::uint8_t byte) {
  if (byte < 0x20 || byte == 127 || byte >= 0x80) {
    bool lone = held_.size() == 1;
    held_.clear();
    if (lone && singleByte_ && byte >= 0x80) return;
    if (lone && byte >= 0xC0) {
      utf8Drop_ = true;
      feedUtf8(byte);
      return;
    }
    if (lone && byte < 0x80) out_.push_back(kKeyEsc);
    feed(byte);
    return;
  }
  if (held_.size() >= kLongestSequence) {  // too long for any key: skip to its final byte
    if (byte >= 0x40 && byte <= 0x7E) held_.clear();
    return;
  }
  held_.push_back(static_cast<char>(byte));
  settleEscape();
}

void KeyDecoder::settleEscape() {
  for (const auto& [seq, code] : sequences_) {
    if (seq == held_) {
      out_.push_back(code);
      held_.clear();
      return;
    }
  }
  if (isPrefixOfSequence()) return;
  // Held back as the start of a known sequence, the bytes before this one may
  // already have been a whole (unknown) sequence: drop it, take this byte anew.
  char last = held_.back();
  held_.pop_back();
  if (escapeComplete()) {
    held_.clear();
    feed(static_cast<std::uint8_t>(last));
    return;
  }
  held_.push_back(last);
  if (escapeComplete()) held_.clear();
}

bool KeyDecoder::isPrefixOfSequence() const {
  for (const auto& entry : sequences_) {
    if (entry.first.size() > held_.size() && entry.first.compare(0, held_.size(), held_) == 0)
      return true;
  }
  return false;
}

// Whether the held bytes form a whole sequence by the ANSI rules: CSI ends at
// a final byte (ESC [ [ takes one more, the Linux console's function keys),
// SS3 after one byte, ESC and any other character (Alt+key) at once.
bool KeyDecoder::escapeComplete() const {
  if (held_.size() < 2) return false;
  if (held_[1] == '[') {
    if (held_.size() < 3) return false;
    if (held_ == "\x1b[[") return false;
    if (held_.size() >= 4 && held_[2] == '[') return true;
    char last = held_.back();
    return last >= 0x40 && last <= 0x7E;
  }
  if (held_[1] == 'O') return held_.size() >= 3;
  return true;
}

// UTF-8: a character arrives as its code-page-437 byte where that page has
// one above ASCII, any other as its character key (a Cyrillic letter typed in
// a Russian layout, the graphic glyphs of the control codes); C1 controls and
// malformed input are dropped.
void KeyDecoder::feedUtf8(std::uint8_t byte) {
  if (byte >= 0x80 && byte < 0xC0) {
    if (utf8Need_ == 0) return;  // a stray continuation byte
    utf8Code_ = (utf8Code_ << 6) | (byte & 0x3F);
    if (--utf8Need_ > 0) return;
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = utf8Code_ >= kMinimum[utf8Length_] && utf8Code_ <= 0x10FFFF &&
                 (utf8Code_ < 0xD800 || utf8Code_ > 0xDFFF);
    if (valid && !utf8Drop_) putCharacter(utf8Code_);
    utf8Drop_ = false;
    return;
  }
  bool drop = utf8Drop_ && utf8Need_ == 0;  // the lead byte of an Alt character
  utf8Need_ = 0;
  utf8Drop_ = drop;
  if (byte < 0x80) {
    utf8Drop_ = false;
    feed(byte);
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    utf8Length_ = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    utf8Need_ = utf8Length_ - 1;
    utf8Code_ = byte & (0x7F >> utf8Length_);
  } else {
    utf8Drop_ = false;
  }
}

// A byte above ASCII of a single-byte encoding: its character, or nothing
// where the encoding has none.
void KeyDecoder::feedSingleByte(std::uint8_t byte) {
  if (char32_t c = highBytes_[byte - 0x80]) putCharacter(c);
}

// A character beyond ASCII: its code-page-437 byte where that page has one,
// else its character key; C1 controls are dropped.
void KeyDecoder::putCharacter(char32_t c) {
  if (c < 0xA0) return;
  int code = unicodeToCp437(c);
  out_.push_back(code >= 128 ? code : characterKey(c));
}

}  // namespace tavimor
