// Checksums of the world file, as zlib reckons them.
#pragma once
#include <cstdint>
#include <string_view>

namespace eng {

// The Adler-32 of `bytes` (what a zlib stream ends with), sixteen bytes at a time where the machine
// can: a load takes it of every byte it inflates.
uint32_t adler32_of(std::string_view bytes);

}  // namespace eng
