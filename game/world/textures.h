// The painted pictures as the canvas knows them: each picture is handed to the canvas once and its
// texture id kept, so the toolbar, the panels and the ambience ask for a picture by the picture
// itself on every frame without registering it again.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "art/sprites.h"
#include "engine/canvas.h"
#include "engine/sprite.h"
#include "engine/ui/style.h"

namespace game {

// The texture of a painted picture on the current canvas (registered on first use).
eng::TextureId 贴图(const eng::Image& img);
inline eng::TextureRegion 图区(const eng::Image& img) { return {贴图(img), {}}; }
// A sprite sheet as frames of one clip named `clip`, shared by everyone who shows that sheet.
std::shared_ptr<const eng::SpriteFrames> 帧组(const art::SpriteSheet& sheet, std::string_view clip);

}  // namespace game
