#include "engine/cbor.h"

#include <exception>

namespace eng {
namespace {

// The library's own tree builder, with a cap on nesting: the decoder recurses once per level, so a
// crafted file of nested one-element arrays would otherwise crash the game instead of being refused.
class BoundedDomBuilder {
 public:
  explicit BoundedDomBuilder(json& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool key(json::string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
  bool end_object() { --depth_; return dom_.end_object(); }
  bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
  bool end_array() { --depth_; return dom_.end_array(); }
  bool parse_error(std::size_t pos, const std::string& token, const nlohmann::detail::exception& ex) {
    error_ = ex.what();
    return dom_.parse_error(pos, token, ex);
  }

  bool too_deep() const { return too_deep_; }
  const std::string& error() const { return error_; }

 private:
  bool enter() {
    if (++depth_ > kMaxCborDepth) too_deep_ = true;
    return !too_deep_;
  }
  nlohmann::detail::json_sax_dom_parser<json> dom_;
  int depth_ = 0;
  bool too_deep_ = false;
  std::string error_;
};

}  // namespace

void append_cbor(const json& value, std::string& out) { json::to_cbor(value, out); }

std::optional<json> decode_cbor(std::string_view bytes, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<json> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no CBOR data");
  try {
    json out;
    BoundedDomBuilder sax(out);
    const auto* first = reinterpret_cast<const unsigned char*>(bytes.data());
    bool ok = json::sax_parse(first, first + bytes.size(), &sax, json::input_format_t::cbor, true);
    if (sax.too_deep()) return fail("CBOR nested deeper than " + std::to_string(kMaxCborDepth) + " levels");
    if (!ok || out.is_discarded()) return fail(sax.error().empty() ? "malformed CBOR" : sax.error());
    return out;
  } catch (const std::exception& e) {
    return fail(std::string("malformed CBOR: ") + e.what());
  }
}

}  // namespace eng
