// Text helpers of the game's own sentences.
//
// Every sentence with a blank to fill ("来自%s的%s是此界最强修士！", "[%s] %s") is filled here and
// nowhere else. A cultivator's name can be anything the player typed, "%s" and "%n" included, so it
// is only ever inserted as it is: the arguments are never read as patterns, and the pattern is never
// handed to a printf-style function.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace game {

// Fills the "%s" blanks of `pattern` from left to right with `args`, each inserted exactly as given.
// "%%" writes one "%". A blank left over when the arguments run out stays "%s"; arguments left over
// are dropped; any other "%" sequence is copied unchanged.
std::string 填充(std::string_view pattern, std::initializer_list<std::string_view> args);

// Fills the "%d" blanks of `pattern` from left to right with the numbers, in decimal; otherwise as
// 填充 (other "%" sequences, "%s" included, are copied unchanged).
std::string 填数(std::string_view pattern, std::initializer_list<long long> nums);

// A whole number in decimal ("4", "-12").
std::string 数字文本(long long n);

}  // namespace game
