// The small files beside the world (settings, achievements, the new-game file): one found damaged
// stays where it is, its defaults or the values before it stand, and the player is told once.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// The hint word for each, as the player reads it.
inline constexpr const char* k设置无法读取 = "设置无法读取";
inline constexpr const char* k成就无法读取 = "成就无法读取";
inline constexpr const char* k新游戏记录无法读取 = "新游戏记录无法读取";

// Notes that the file at `path` could not be read (`word` says which file, `why` goes to the
// console). Each file is told once in a run of the program, however often it is read again.
void 告知文件无法读取(const std::filesystem::path& path, std::string_view word, std::string_view why);
// The words noted and not shown yet, joined by "，" ("" when none), taken out.
std::string 取出待告知文件();

}  // namespace game
