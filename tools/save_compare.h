// The fuzzers' line-for-line check of a save: a file a load took, against the save of the world that
// load builds, taken at once. What a load takes must come back in the next save as it stood in the
// file: every object's place, transform, marks and fields, every line of every life log, the scene
// parts' fields, the map. A file whose objects all come back but whose logs or fields do not (say, a
// log that reads nothing) is caught here, where a count of objects per prefab sees nothing amiss.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
class 主场景;
}

namespace fuzz {

// A save as lines, each under a key that names what it holds ("field 血量", "log 日志记录数组 line 3",
// "part UI field 储存年份", "layer WallLayer"), each value as a load leaves it: a rotation within one
// turn, the camera within its bounds, a life log's lines as their texts (resolved through the file's
// shared texts, whose order is the writer's own and is not compared). The parts' transforms, shows
// and tints are not lines: a load keeps the scene's own. The objects' lines stand apart, per object,
// with the object's place ("prefab @ parent / name"), in the file's order.
struct SaveLines {
  using Lines = std::map<std::string, nlohmann::json>;
  struct Object {
    std::string place;
    Lines lines;
    nlohmann::json index;  // where among its parent's children the load puts it: not a line (see below)
  };
  Lines top;
  std::vector<Object> objects;
};
SaveLines save_lines(const nlohmann::json& payload);

// Saves `world` at once (a snapshot, finished as the writer finishes it, nothing written) and compares
// that save with `payload`, the checked CBOR payload of the file the world was taken from, line for
// line: "" when they agree, else what differs (the first few lines), or why the world would not save.
// The world is the one a load put on show, its start-up run and nothing stepped yet. `unchanged`,
// when given, is the file the payload was made from by mutation: a line in which the payload differs
// from it is one the mutation reached, which the load may mend or leave at its start value, and is not
// compared. A log line that points past the file's texts is a difference wherever it stands: a load
// must refuse such a file, not take it.
std::string compare_with_save(std::string_view payload, game::主场景& world, const SaveLines* unchanged = nullptr);

}  // namespace fuzz
