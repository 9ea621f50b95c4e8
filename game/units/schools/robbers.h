// What the robbers of both schools share, the melee robbers (04号近战劫修, 04_02号近战劫修) and the
// area robbers (05号范围劫修, 05_02号范围劫修): the outlaw stance of their kind "劫修", their living by
// robbery, their wander line, the ores they turn into stones for their own purse, and the news of their
// breakthroughs, which name no sect.
#pragma once
#include "game/units/school.h"

namespace game {

// Gives a profile the robbers' stance and their shared data; the school then sets its own values.
void 设为劫修(流派档案& a);

// A ladder with the robbers' news in place of its own.
突破档案 带劫修新闻(突破档案 d);

}  // namespace game
