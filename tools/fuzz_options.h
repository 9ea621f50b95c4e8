// The options both fuzzers read, each `--name value`: the seed, how many rounds to run (steps or
// files, under the tool's own name), the seconds of wall time to run for instead, and the data
// folder; a tool's own options go to it. Each tool keeps its usage line: the reader only says why a
// command line is wrong, in the words the tool has always printed.
#pragma once
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace fuzz {

struct Options {
  uint64_t seed = 1;
  long rounds = 0;       // the count option's value (the tool's default until it is given)
  double seconds = -1;   // wall time instead of the count; below 0: not given
  std::string data_dir;  // "": a fresh folder of this run under the temporary folder
};

// How a tool spells its options.
struct Spelling {
  const char* rounds;  // the count option: "--steps", "--iterations"
  // Seconds as a whole number from 0 (the reader of files) or as any number above 0 (the player).
  bool whole_seconds;
};

// A whole number that fills `v` to its end.
template <class T>
bool whole_number(const char* v, T& out) {
  auto [p, ec] = std::from_chars(v, v + std::strlen(v), out);
  return ec == std::errc() && !*p;
}

// Reads the command line into `o`. `own(name, value)` is asked of an option the reader does not know,
// and answers whether it took it. Returns "" when all was read, else why not.
template <class Own>
std::string read_options(int argc, char** argv, const Spelling& s, Options& o, Own&& own) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (i + 1 >= argc) return "an option needs a value";
    const char* v = argv[++i];
    if (a == "--seed") {
      if (!whole_number(v, o.seed)) return "--seed needs a whole number";
    } else if (a == s.rounds) {
      if (!whole_number(v, o.rounds) || o.rounds < 0) return std::string(s.rounds) + " needs a whole number";
    } else if (a == "--seconds") {
      if (s.whole_seconds) {
        long whole = 0;
        if (!whole_number(v, whole) || whole < 0) return "--seconds needs a whole number";
        o.seconds = static_cast<double>(whole);
      } else {
        char* end = nullptr;
        o.seconds = std::strtod(v, &end);
        if (*end || !(o.seconds > 0)) return "--seconds needs a positive number";
      }
    } else if (a == "--data-dir") {
      o.data_dir = v;
    } else if (!own(a, v)) {
      return "unknown option";
    }
  }
  return {};
}

// The run's data folder: the one named, or `stem`-PID under the temporary folder.
inline std::filesystem::path data_folder(const Options& o, std::string_view stem) {
  if (!o.data_dir.empty()) return std::filesystem::path(o.data_dir);
  return std::filesystem::temp_directory_path() / (std::string(stem) + "-" + std::to_string(::getpid()));
}

// Makes the folder (and those above it) and points the game's files at it; false when it cannot be
// made, so that a tool says so instead of running against a folder it cannot write.
inline bool use_data_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return false;
  setenv("QINGPING_DATA_DIR", dir.c_str(), 1);
  return true;
}

}  // namespace fuzz
