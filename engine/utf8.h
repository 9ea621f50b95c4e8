// UTF-8 text by code points: the game's names and texts are mostly Chinese, so lengths, caps and
// caret moves count characters, never bytes. Invalid bytes count as one character each (they are
// never produced by the game or the platform; a single byte keeps every walk moving forward).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at byte `i`; `i` moves past it. An invalid or cut-off sequence gives
// kReplacement and moves one byte.
char32_t decode(std::string_view s, size_t& i);
// Appends the encoding of `cp` (kReplacement for a value outside Unicode).
void append(std::string& out, char32_t cp);
std::string encode(char32_t cp);

// Whether every byte belongs to a well-formed sequence (no stray, cut-off, overlong or surrogate
// forms): what a file's text must be before the game takes it.
bool valid(std::string_view s);

// Byte length of the sequence that starts with the byte `lead` (1 for a stray byte).
size_t sequence_length(unsigned char lead);
// The start of the code point after / before byte `i` (clamped to the string).
size_t next(std::string_view s, size_t i);
size_t prev(std::string_view s, size_t i);

// Number of code points.
size_t length(std::string_view s);
// Byte offset of code point number `n` (s.size() when the text is shorter).
size_t offset_of(std::string_view s, size_t n);
// The first `n` code points (never cuts a character in half).
std::string_view truncate(std::string_view s, size_t n);

// Control characters: C0 (U+0000..U+001F), DEL and C1 (U+007F..U+009F), and the line and paragraph
// separators U+2028/U+2029 (a one-line box must not take a line break in any form).
bool is_control(char32_t cp);
// Blanks: the Unicode white space, plus the zero-width space and the byte-order mark, which look
// like nothing on screen.
bool is_blank(char32_t cp);

// Drops control characters and invalid bytes; everything else, "%" included, is kept as typed.
std::string remove_controls(std::string_view s);
// Without leading and trailing blanks ("" for a text of blanks only).
std::string_view trim(std::string_view s);
bool is_blank_only(std::string_view s);

}  // namespace eng::utf8
