// CBOR coding of json values for the save files, with a decoder that can be handed any bytes at all.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using json = nlohmann::json;

// Appends the CBOR form of `value` to `out`. The same value always gives the same bytes (object keys
// are kept sorted), so a world saved, loaded and saved again is byte-identical.
void append_cbor(const json& value, std::string& out);

// Decodes exactly one CBOR value filling all of `bytes`. Never throws: malformed bytes, trailing
// bytes, absurd sizes and nesting deeper than kMaxCborDepth (which would otherwise exhaust the stack)
// give nothing, with the reason in `why` when given.
inline constexpr int kMaxCborDepth = 256;
std::optional<json> decode_cbor(std::string_view bytes, std::string* why = nullptr);

}  // namespace eng
