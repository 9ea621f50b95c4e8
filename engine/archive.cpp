#include "engine/archive.h"

namespace eng {

// The plain kinds are coded here once, not in every file that lists fields.
void FieldArchive::field(std::string_view key, bool& v) { io(key, v); }
void FieldArchive::field(std::string_view key, int& v) { io(key, v); }
void FieldArchive::field(std::string_view key, int64_t& v) { io(key, v); }
void FieldArchive::field(std::string_view key, float& v) { io(key, v); }
void FieldArchive::field(std::string_view key, double& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::string& v) { io(key, v); }
void FieldArchive::field(std::string_view key, Vec2& v) { io(key, v); }
void FieldArchive::field(std::string_view key, Vec2i& v) { io(key, v); }
void FieldArchive::field(std::string_view key, Color& v) { io(key, v); }
void FieldArchive::field(std::string_view key, Rect2& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::vector<std::string>& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::vector<int>& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::vector<float>& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::vector<Vec2>& v) { io(key, v); }
void FieldArchive::field(std::string_view key, json& v) { io(key, v); }

}  // namespace eng
