// The process's resident memory, for the benchmarks that report what a load or a run took.
#pragma once
#include <fstream>
#include <string>

namespace bench_memory {

// The process's resident memory now ("VmRSS:"), and at most since the last reset_peak() ("VmHWM:"),
// in MB.
inline double status_mb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
  return 0;
}
inline void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench_memory
