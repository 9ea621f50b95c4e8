// Monsters, birds, the insect and the tool-bag cat. Every creature faces right.
#include <cmath>
#include <functional>

#include "art/cache.h"
#include "art/paint.h"
#include "art/sheet.h"
#include "art/sprites.h"

namespace art {

using eng::Color;
using eng::Image;
using eng::Vec2;

namespace {

// A full turn in radians. sin(frame / 4.f * kTau) runs through 0, 1, 0, -1 over four frames, so
// the fifth frame of an attack comes back to the phase of frame 0.
constexpr float kTau = 6.2831853f;

// Hands the frames to strip_sheet and draws the outline once paint has finished a frame, so the
// painters here add no edge of their own. monster_bolt passes with_outline = false, which leaves
// its translucent trail without one.
SpriteSheet sheet_of(int w, int h, int frames, int fps, eng::Vec2i origin, bool loop,
                     const std::function<void(Image&, int)>& paint, bool with_outline = true) {
  return strip_sheet(w, h, frames, fps, origin, loop, [&](Image& f, int i) {
    paint(f, i);
    if (with_outline) outline(f);
  });
}

// A shaded ball: light from the upper left, three tones and a rim.
void ball(Image& img, float cx, float cy, float rx, float ry, Color c, float light = 0.3f) {
  // The light argument sets the highlight tone alone; both shadow tones stay tied to the base
  // colour.
  Color l = shade(c, light), d = shade(c, -0.3f), d2 = shade(c, -0.5f);
  // int() cuts the fraction off, so the box is widened by one pixel on each side and the test on
  // d0 decides what is really inside.
  for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
      // Distance of the pixel's centre from the ball's centre, scaled so that the edge lies at 1.
      // Both radii must be above zero because they are divisors.
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float d0 = dx * dx + dy * dy;
      if (d0 > 1) continue;
      float lit = -dx * 0.5f - dy * 0.7f;
      // Worked tones: dx = dy = -0.5 gives lit 0.6 and the light tone, the centre gives 0 and the
      // base colour, dx = dy = 0.4 gives -0.48 and the dark tone, dx = dy = 0.6 gives -0.72 and
      // the darkest.
      Color col = lit > 0.45f ? l : lit > -0.2f ? c : lit > -0.6f ? d : d2;
      // The rim is limited to the side turned from the light; a full ring would cut through the
      // highlight.
      if (d0 > 0.8f && lit < 0) col = d2;
      img.set(x, y, col);
    }
}

// ---------------------------------------------------------------------------------------------
// 紫翼蝠妖: a purple bat demon

void paint_bat(Image& f, int frame, MonsterClip clip) {
  Color body = hex(0x7a4aa8), wing = hex(0x5a3488), wing_l = hex(0x8a62c0), belly = hex(0xb88ad8);
  // Rows grow downward, so -1 lifts the body. Walking bobs on odd frames, while the other clips
  // hold the lift over frames 1 and 2.
  float bob = clip == MonsterClip::Walk ? (frame % 2 ? -1.f : 0.f) : (frame == 1 || frame == 2 ? -1.f : 0.f);
  float cx = 16, cy = 15 + bob;
  // wing tip height per frame: up, mid, down, mid
  static constexpr float kTip[4] = {-11, -3, 6, -3};
  // The modulo keeps frame 4 of the attack inside the four entries; the line for Attack below then
  // replaces the value anyway.
  float tip = kTip[frame % 4];
  if (clip == MonsterClip::Idle) tip = frame % 2 ? -5.f : -2.f;
  // The wings stay raised for two frames and beat down at frame 2, the same frame in which the
  // mouth opens.
  if (clip == MonsterClip::Attack) tip = frame < 2 ? -10.f : 2.f;
  // Builds one wing as a fan of three triangles from the shoulder; dir mirrors it about cx. Tip
  // moves the outer point fully, the middle one by 0.4 and the inner one not at all, so the wing
  // bends instead of turning stiffly.
  auto wing_shape = [&](int dir, Color c, Color edge) {
    Vec2 sh{cx + dir * 3.f, cy - 2};
    // With tip = -11 and cy = 15 the near wing has its outer point at (31, 4), the last column of
    // the 32-pixel frame. A longer wing would need a wider sheet in make_monster.
    Vec2 t0{cx + dir * 15.f, cy + tip}, t1{cx + dir * 12.f, cy + tip * 0.4f + 6}, t2{cx + dir * 7.f, cy + 7};
    fill_poly(f, {sh, t0, t1}, c);
    fill_poly(f, {sh, t1, t2}, c);
    fill_poly(f, {sh, t2, Vec2{cx + dir * 2.f, cy + 4}}, c);
    line(f, int(sh.x), int(sh.y), int(t0.x), int(t0.y), edge);
    line(f, int(sh.x), int(sh.y), int(t1.x), int(t1.y), edge);
  };
  // The far wing goes first so that the body covers its root; the near one is painted after the
  // face for the opposite reason.
  wing_shape(-1, shade(wing, -0.2f), shade(wing, -0.45f));  // far wing
  ball(f, cx, cy, 5.5f, 5.5f, body);
  fill_ellipse(f, cx + 1.5f, cy + 2, 3, 2.5f, belly);
  // ears
  fill_poly(f, {Vec2{cx - 4, cy - 3}, Vec2{cx - 3, cy - 10}, Vec2{cx - 0.5f, cy - 4}}, body);
  fill_poly(f, {Vec2{cx + 1, cy - 4}, Vec2{cx + 4, cy - 10}, Vec2{cx + 4.5f, cy - 3}}, shade(body, 0.2f));
  f.set(int(cx + 3), int(cy - 7), hex(0xe0a0d0));
  // eyes and fangs
  Color eye = clip == MonsterClip::Attack && frame >= 1 ? hex(0xff5060) : hex(0xffe040);
  f.set(int(cx + 1), int(cy - 1), eye);
  f.set(int(cx + 4), int(cy - 1), eye);
  f.set(int(cx + 2), int(cy + 2), hex(0xffffff));
  f.set(int(cx + 4), int(cy + 2), hex(0xffffff));
  if (clip == MonsterClip::Attack && frame >= 2) {
    f.set(int(cx + 3), int(cy + 2), hex(0x401020));
    f.set(int(cx + 3), int(cy + 3), hex(0x401020));
  }
  wing_shape(1, wing_l, shade(wing, -0.2f));  // near wing
  // feet
  f.set(int(cx - 1), int(cy + 6), hex(0x3a2050));
  f.set(int(cx + 2), int(cy + 6), hex(0x3a2050));
  // A glow with a bright core grows before the mouth, with radius 2.5, 3.5 and 4.5 on frames 1 to
  // 3, and is gone on frame 4.
  if (clip == MonsterClip::Attack && frame >= 1 && frame <= 3) {
    float r = 1.5f + frame;
    fill_ellipse(f, cx + 7, cy + 1, r, r, hex(0xd070ff, 0.65f));
    fill_ellipse(f, cx + 7, cy + 1, r * 0.5f, r * 0.5f, hex(0xffe0ff));
  }
}

// ---------------------------------------------------------------------------------------------
// 龙鳞力士 and 炎钳魔: red crabs

void paint_crab(Image& f, int frame, MonsterClip clip, bool flame) {
  // The flame flag changes the colours and adds the small fires on the shell. Shape and movement
  // are shared, so an edit to the pose alters both crabs.
  Color shell = flame ? hex(0xe0602a) : hex(0xc8343a), under = flame ? hex(0xf0b060) : hex(0xe8906a);
  Color leg = shade(shell, -0.2f);
  float bob = (clip == MonsterClip::Walk && frame % 2) ? -1.f : 0.f;
  float cx = 18, cy = 18 + bob;
  // legs: three each side, alternating
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 3; ++k) {
      // Neighbouring legs are about a third of a cycle apart and the two sides half a cycle, so
      // the legs do not move as one. The sine shifts just the knee, by at most one pixel; the foot
      // row follows cy alone.
      float phase = (clip == MonsterClip::Walk) ? std::sin((frame / 4.f + k * 0.33f + (side > 0 ? 0.5f : 0)) * kTau) : 0;
      float hx = cx + side * (4 + k * 2.f), hy = cy + 2;
      float kx = hx + side * 3, ky = hy - 2 + phase;
      float fx = kx + side * 2, fy = cy + 7;
      Color lc = side < 0 ? shade(leg, -0.25f) : leg;
      line(f, int(hx), int(hy), int(kx), int(ky), lc);
      line(f, int(kx), int(ky), int(fx), int(fy), lc);
    }
  // back claw
  ball(f, cx - 10, cy - 3, 3, 2.5f, shade(shell, -0.25f));
  // shell
  ball(f, cx, cy, 9, 6, shell);
  fill_ellipse(f, cx, cy + 3.5f, 7, 2, under);
  for (int i = 0; i < 3; ++i) f.set(int(cx - 4 + i * 3), int(cy - 3), shade(shell, 0.5f));  // shell spots
  if (flame) {
    for (int i = 0; i < 3; ++i) {
      // The parity of frame + i puts neighbouring flames at different heights, and they swap on
      // the next frame.
      int fx = int(cx - 4 + i * 4), fy = int(cy - 6 - (frame + i) % 2);
      f.set(fx, fy, hex(0xffd040));
      f.set(fx, fy - 1, hex(0xff8020));
    }
  }
  // eye stalks
  for (int e = 0; e < 2; ++e) {
    int ex = int(cx + 2 + e * 3);
    f.set(ex, int(cy - 6), shade(shell, -0.2f));
    f.set(ex, int(cy - 7), shade(shell, -0.2f));
    ball(f, ex + 0.5f, cy - 8.5f, 1.5f, 1.5f, hex(0xf8f0e0), 0.1f);
    f.set(ex + 1, int(cy - 9), hex(0x201018));
  }
  // front claw: reaches forward and snaps in the attack
  float reach = 0;
  // Outside the attack the claw simply opens on even frames and shuts on odd ones.
  bool open = frame % 2 == 0;
  if (clip == MonsterClip::Attack) {
    // One entry per attack frame: the claw shoots out until frame 2 and draws back. The table is
    // indexed by frame directly, so its length has to match the five frames set in make_monster.
    static constexpr float kReach[5] = {0, 3, 6, 4, 1};
    reach = kReach[frame];
    open = frame == 1 || frame == 2;
  }
  float px = cx + 10 + reach, py = cy - 4;
  line(f, int(cx + 6), int(cy - 1), int(px - 2), int(py + 1), shell);
  ball(f, px, py, 3.5f, 3, shell);
  Color tip = shade(shell, 0.35f);
  // Opening moves the upper tip 2.5 pixels up and the lower one 2.5 down, which widens the gap by
  // 5 while the hinge stays put.
  fill_poly(f, {Vec2{px + 1, py - 3}, Vec2{px + 7, py - (open ? 6.f : 3.5f)}, Vec2{px + 3, py - 1}}, tip);
  fill_poly(f, {Vec2{px + 1, py + 1}, Vec2{px + 6, py + (open ? 3.f : 0.5f)}, Vec2{px + 2, py + 3}}, shell);
}

// ---------------------------------------------------------------------------------------------
// 海渊之主: a blue abyss lord, part fish, part squid

void paint_sea_lord(Image& f, int frame, MonsterClip clip) {
  Color skin = hex(0x2f6ab8), belly = hex(0x8ad0e8), fin = hex(0x45b0c8), dark = hex(0x1e3f78);
  // A slow float of one pixel either way. cy already contains it and the tip of the side fin adds
  // it again, so that tip travels twice as far as the body. Clip matters just for the attack: Idle
  // and Walk paint the same frames.
  float bob = std::sin(frame / 4.f * kTau) * 1.0f;
  float cx = 22, cy = 20 + bob;
  // tentacles, waving
  for (int k = 0; k < 5; ++k) {
    float x0 = cx - 8 + k * 4;
    // Each tentacle is a chain of six segments; prev carries the end of one to the start of the
    // next so that no gap opens as it bends.
    Vec2 prev{x0, cy + 6};
    for (int s = 1; s <= 6; ++s) {
      // The frame moves the wave on, k * 0.21 staggers the tentacles and s * 0.9 bends each along
      // its length.
      float wave = std::sin((frame / 4.f + k * 0.21f) * kTau + s * 0.9f) * 1.6f;
      // The two rear tentacles trail backward, by up to 2.4 pixels at the sixth segment. With bob
      // at 0 the tips end on row 38, the origin row of the sheet.
      Vec2 p{x0 + wave - (k < 2 ? s * 0.4f : 0), cy + 6 + s * 2.f};
      thick_line(f, prev, p, s < 4 ? 2.5f : 1.5f, k % 2 ? skin : shade(skin, -0.2f));
      prev = p;
    }
  }
  // crest fin
  for (int i = 0; i < 4; ++i) {
    float fx = cx - 8 + i * 4, h = 5 + (i == 1 ? 2.f : 0.f);
    fill_poly(f, {Vec2{fx, cy - 9}, Vec2{fx + 2, cy - 9 - h}, Vec2{fx + 4, cy - 9}}, i % 2 ? fin : shade(fin, 0.25f));
  }
  ball(f, cx, cy - 1, 12, 9.5f, skin, 0.25f);
  fill_ellipse(f, cx + 3, cy + 3, 8, 4, belly);
  for (int i = 0; i < 4; ++i) f.set(int(cx - 6 + i * 3), int(cy - 4 + (i % 2)), shade(skin, 0.45f));  // scales
  // side fin
  fill_poly(f, {Vec2{cx - 10, cy}, Vec2{cx - 17, cy - 4 + bob}, Vec2{cx - 15, cy + 4}}, fin);
  // eye and mouth
  bool attack = clip == MonsterClip::Attack && frame >= 1 && frame <= 3;
  ball(f, cx + 6, cy - 4, 2.5f, 2.5f, hex(0xe8fff8), 0.1f);
  f.set(int(cx + 7), int(cy - 4), attack ? hex(0xff4060) : hex(0x20e0f0));
  f.set(int(cx + 7), int(cy - 5), hex(0x103040));
  // The open mouth is three rows deep instead of one. Teeth are set after the dark rows of their
  // column, otherwise the dark would paint over them.
  int mouth = attack ? 3 : 1;
  for (int x = 0; x < 6; ++x) {
    f.set(int(cx + 5 + x), int(cy + 1), dark);
    for (int m = 1; m <= mouth; ++m) f.set(int(cx + 5 + x), int(cy + 1 + m), hex(0x401030));
    if (x % 2 == 0) f.set(int(cx + 5 + x), int(cy + 2), hex(0xffffff));
  }
  if (attack) {
    float r = 2 + frame * 1.5f;
    fill_ellipse(f, cx + 14, cy + 2, r, r * 0.8f, hex(0x60e0ff, 0.6f));
  }
}

// ---------------------------------------------------------------------------------------------
// 磐岗巨灵: a mossy stone giant

void paint_rock_giant(Image& f, int frame, MonsterClip clip) {
  Color stone = hex(0x8a8478), moss = hex(0x6a9a44), dark = hex(0x5a544c);
  // The bob moves torso, head and arms but not the legs, which hang on base, so the feet keep to
  // the ground while the weight shifts.
  float bob = clip == MonsterClip::Walk ? (frame % 2 ? -1.f : 0.f) : (frame >= 2 ? 1.f : 0.f);
  float cx = 22, base = 42;
  // Stride of 0, 2, 0, -2 pixels over the walk. The two legs take it with opposite signs and so
  // spread and close.
  float lstep = clip == MonsterClip::Walk ? std::sin(frame / 4.f * kTau) * 2 : 0;
  // legs
  ball(f, cx - 5 - lstep, base - 4, 4, 4.5f, shade(stone, -0.2f));
  ball(f, cx + 5 + lstep, base - 4, 4, 4.5f, stone);
  // torso
  float ty = base - 17 + bob;
  ball(f, cx, ty, 11, 10, stone, 0.25f);
  // cracks and moss
  line(f, int(cx - 3), int(ty - 6), int(cx), int(ty - 1), dark);
  line(f, int(cx), int(ty - 1), int(cx - 2), int(ty + 4), dark);
  // The frame is not passed to hash01, so the patches keep their place from frame to frame.
  // std::abs(x) / 3 lowers them toward the sides, by 2 rows at x = -8, to follow the round
  // shoulder.
  for (int x = -8; x <= 6; ++x)
    if (hash01(x, 0, 77) > 0.35f) f.set(int(cx + x), int(ty - 9 + std::abs(x) / 3), moss);
  for (int x = -7; x <= 5; x += 2) f.set(int(cx + x), int(ty - 8 + std::abs(x) / 3), shade(moss, 0.3f));
  // head
  ball(f, cx + 3, ty - 12, 5, 4, stone);
  f.set(int(cx + 5), int(ty - 12), hex(0xffc040));
  f.set(int(cx + 7), int(ty - 12), hex(0xffc040));
  f.set(int(cx + 5), int(ty - 13), hex(0xfff0a0));
  // arms: the near one swings and smashes in the attack
  float arm_y = ty - 2, swing = clip == MonsterClip::Walk ? -lstep : 0;
  // Walking swings the near fist against the near leg: swing is -lstep, while that leg moves by
  // +lstep.
  float fist_x = cx + 12 + swing, fist_y = ty + 7;
  if (clip == MonsterClip::Attack) {
    // Offsets of the fist from the torso, one per attack frame: raised on frame 1 (y -8), swung
    // forward on 2, lowest and farthest out on 3, then drawn back.
    static constexpr float kFx[5] = {10, 9, 14, 16, 13}, kFy[5] = {6, -8, -4, 9, 8};
    fist_x = cx + kFx[frame];
    fist_y = ty + kFy[frame];
  }
  ball(f, cx - 12 - swing, ty + 6, 4, 4.5f, shade(stone, -0.25f));  // far fist
  thick_line(f, Vec2{cx + 8, arm_y}, Vec2{fist_x, fist_y}, 5, stone);
  ball(f, fist_x, fist_y, 4.5f, 4.5f, shade(stone, 0.1f));
  // Dust flies just on the frame of the impact, in two alternating rows under the fist.
  if (clip == MonsterClip::Attack && frame == 3) {
    for (int i = 0; i < 6; ++i) f.set(int(fist_x - 5 + i * 2), int(fist_y + 5 - (i % 2)), hex(0xc8b89a));
  }
}

// ---------------------------------------------------------------------------------------------
// 燃火妖尊 and 三昧妖神: fire demons

void flame_tongue(Image& f, float x, float y, float h, float w, int phase) {
  // Paints from the root at row y upward, one row per whole pixel of h. A height below 1 paints
  // nothing.
  for (int j = 0; j < int(h); ++j) {
    float t = float(j) / h;
    // The width tapers to the tip and flickers between 0.6 and 1.0 of its value. Even where it
    // falls below one pixel, the loop over i still paints the middle one.
    float ww = w * (1 - t) * (0.8f + 0.2f * std::sin(phase * 1.7f + j));
    // The sideways drift is multiplied by t, so the root stays fixed and the tip wavers by up to
    // 1.5 pixels.
    float off = std::sin(phase * 1.3f + j * 0.6f) * t * 1.5f;
    // For h = 9, rows 0 to 2 are pale yellow, rows 3 to 5 orange and rows 6 to 8 red.
    Color c = t < 0.3f ? hex(0xfff0a0) : t < 0.6f ? hex(0xffb030) : hex(0xe84a20);
    for (int i = int(-ww); i <= int(ww); ++i) f.set(int(x + i + off), int(y - j), c);
  }
}

// Painted from back to front: legs, flaming hair, torso, head, arms. The hair has to precede the
// head, which would otherwise vanish behind the flames.
void paint_fire_lord(Image& f, int frame, MonsterClip clip) {
  Color skin = hex(0xc8442c), dark = hex(0x5a1a20), gold = hex(0xe8b040);
  float bob = clip == MonsterClip::Walk ? (frame % 2 ? -1.f : 0.f) : (frame >= 2 ? 1.f : 0.f);
  float cx = 22, base = 42;
  float lstep = clip == MonsterClip::Walk ? std::sin(frame / 4.f * kTau) * 2 : 0;
  // legs with dark greaves
  fill_rect(f, int(cx - 5 - lstep), int(base - 10), 4, 9, shade(dark, 0.1f));
  fill_rect(f, int(cx + 1 + lstep), int(base - 10), 4, 9, dark);
  fill_rect(f, int(cx - 6 - lstep), int(base - 2), 5, 2, hex(0x2a1018));
  fill_rect(f, int(cx + 1 + lstep), int(base - 2), 5, 2, hex(0x2a1018));
  float ty = base - 20 + bob;
  // flaming hair behind
  for (int k = 0; k < 4; ++k) flame_tongue(f, cx - 4 + k * 2.5f, ty - 9, 9 + (k % 2) * 3, 2.2f, frame + k);
  // torso and loincloth
  ball(f, cx, ty, 8, 8, skin, 0.25f);
  fill_rect(f, int(cx - 7), int(ty + 5), 14, 5, dark);
  fill_rect(f, int(cx - 7), int(ty + 5), 14, 1, gold);
  line(f, int(cx - 2), int(ty - 4), int(cx + 4), int(ty - 4), shade(skin, -0.3f));  // chest line
  // head with horns
  ball(f, cx + 2, ty - 10, 5, 4.5f, skin);
  fill_poly(f, {Vec2{cx - 2, ty - 12}, Vec2{cx - 4, ty - 19}, Vec2{cx + 0, ty - 13}}, hex(0x3a2a28));
  fill_poly(f, {Vec2{cx + 4, ty - 13}, Vec2{cx + 7, ty - 19}, Vec2{cx + 6.5f, ty - 12}}, hex(0x4a3a34));
  f.set(int(cx + 4), int(ty - 10), hex(0xfff080));
  f.set(int(cx + 6), int(ty - 10), hex(0xfff080));
  for (int x = 3; x <= 6; ++x) f.set(int(cx + x), int(ty - 7), dark);
  // arms
  float fx = cx + 11, fy = ty + 3;
  if (clip == MonsterClip::Attack) {
    // Fist offsets for the five attack frames: back and up on frame 1, then thrust out to 17 on
    // frame 3. The flame at the fist burns on frames 2 and 3, when the arm is stretched farthest.
    static constexpr float kFx[5] = {9, 8, 15, 17, 12}, kFy[5] = {3, -4, -2, 0, 2};
    fx = cx + kFx[frame];
    fy = ty + kFy[frame];
  }
  // The far arm moves by +lstep while the far leg moves by -lstep, giving the usual opposed swing.
  thick_line(f, Vec2{cx - 7, ty - 2}, Vec2{cx - 10 + lstep, ty + 6}, 3.5f, shade(skin, -0.25f));
  thick_line(f, Vec2{cx + 6, ty - 3}, Vec2{fx, fy}, 3.5f, skin);
  ball(f, fx + 1, fy, 2.5f, 2.5f, skin);
  if (clip == MonsterClip::Attack && frame >= 2 && frame <= 3) flame_tongue(f, fx + 4, fy + 2, 7, 2.5f, frame);
}

// This figure floats: all parts hang on ty, there are no legs and no ground row. Idle and Walk
// paint the same frames, and just the speed set in make_monster tells them apart.
void paint_fire_god(Image& f, int frame, MonsterClip clip) {
  Color robe = hex(0x9a2430), robe_l = hex(0xd04a3a), gold = hex(0xf0c040), skin = hex(0xf0c8a0);
  float bob = std::sin(frame / 4.f * kTau) * 1.2f;
  float cx = 22, ty = 24 + bob;
  // three sacred flames behind (三昧真火)
  for (int k = 0; k < 3; ++k)
    flame_tongue(f, cx - 8 + k * 8, ty - 6 - (k == 1 ? 4.f : 0.f), 10 + (k == 1 ? 4.f : 0.f), 2.5f, frame * 2 + k);
  // lower body trailing into flame
  flame_tongue(f, cx, ty + 15, 4, 5, frame);
  fill_poly(f, {Vec2{cx - 7, ty}, Vec2{cx + 8, ty}, Vec2{cx + 5, ty + 13}, Vec2{cx - 4, ty + 13}}, robe);
  fill_poly(f, {Vec2{cx - 7, ty}, Vec2{cx - 3, ty}, Vec2{cx - 2, ty + 13}, Vec2{cx - 4, ty + 13}}, robe_l);
  ball(f, cx, ty - 2, 7, 6, robe, 0.3f);
  for (int x = -4; x <= 4; ++x) f.set(int(cx + x), int(ty + 2), gold);
  // head with a golden crown
  ball(f, cx + 1, ty - 11, 4.5f, 4.5f, skin, 0.2f);
  fill_rect(f, int(cx - 3), int(ty - 16), 8, 2, gold);
  f.set(int(cx + 1), int(ty - 17), gold);
  f.set(int(cx + 1), int(ty - 18), hex(0xff6040));
  f.set(int(cx + 3), int(ty - 11), hex(0xe83020));
  f.set(int(cx + 5), int(ty - 11), hex(0xe83020));
  // hands holding a fire orb, raised in the attack
  float ox = cx + 9, oy = ty + 1;
  if (clip == MonsterClip::Attack) {
    // Height of the orb on each attack frame; it peaks on frame 2. The orb also widens by 0.4 per
    // frame, from 3 to 4.6, while its vertical radius stays 3.
    static constexpr float kOy[5] = {1, -4, -8, -6, -1};
    oy = ty + kOy[frame];
  }
  thick_line(f, Vec2{cx + 5, ty - 4}, Vec2{ox - 1, oy + 1}, 3, robe_l);
  ball(f, ox + 1.5f, oy - 1, 3 + (clip == MonsterClip::Attack ? frame * 0.4f : 0.f), 3, hex(0xffa030), 0.6f);
  f.set(int(ox + 1), int(oy - 2), hex(0xfff8d0));
}

// Picks size, speed and painter for a monster. The x of each origin equals the painter's cx (16,
// 18 or 22), so moving a figure inside its frame means changing both.
SpriteSheet make_monster(Monster m, MonsterClip clip) {
  // The attack tables in the painters hold five entries, so a larger count here would read past
  // their ends.
  int frames = clip == MonsterClip::Attack ? 5 : 4;
  int fps = clip == MonsterClip::Attack ? 12 : clip == MonsterClip::Walk ? 8 : 6;
  bool loop = clip != MonsterClip::Attack;
  switch (m) {
    case Monster::Bat:
      // The bat beats its wings at 12 frames a second when walking, instead of the 8 of the
      // others. Its origin lies six rows under the feet, which makes it hover.
      return sheet_of(32, 32, frames, clip == MonsterClip::Walk ? 12 : fps, {16, 27}, loop,
                      [&](Image& f, int i) { paint_bat(f, i, clip); });
    case Monster::Crab:
    case Monster::FlameCrab:
      return sheet_of(40, 28, frames, fps, {18, 26}, loop,
                      [&](Image& f, int i) { paint_crab(f, i, clip, m == Monster::FlameCrab); });
    case Monster::SeaLord:
      return sheet_of(48, 40, frames, fps, {22, 38}, loop, [&](Image& f, int i) { paint_sea_lord(f, i, clip); });
    case Monster::RockGiant:
      return sheet_of(48, 44, frames, fps, {22, 42}, loop, [&](Image& f, int i) { paint_rock_giant(f, i, clip); });
    case Monster::FireLord:
      return sheet_of(48, 44, frames, fps, {22, 42}, loop, [&](Image& f, int i) { paint_fire_lord(f, i, clip); });
    case Monster::FireGod:
      return sheet_of(48, 44, frames, fps, {22, 42}, loop, [&](Image& f, int i) { paint_fire_god(f, i, clip); });
    case Monster::Count: break;
  }
  return {};
}

}  // namespace

const SpriteSheet& monster_sheet(Monster m, MonsterClip clip) {
  static Cache<int, SpriteSheet> cache;
  // Eight keys are set aside per monster, so value 2 with clip 1 gives 17. The keys stay distinct
  // as long as clip values stay below 8.
  return cache.get(int(m) * 8 + int(clip), [&] { return make_monster(m, clip); });
}

// The origin is the centre of the head at (11, 5), with the trail stretching back to the left. The
// cache is local to the function, so key 0 cannot meet the key 0 of bird or insect.
const SpriteSheet& monster_bolt() {
  static Cache<int, SpriteSheet> cache;
  return cache.get(0, [] {
    return sheet_of(16, 10, 4, 12, {11, 5}, true, [](Image& f, int i) {
      for (int t = 0; t < 7; ++t) {
        // Seven puffs shrink and fade backward: alpha runs from 0.55 to 0.13 and the horizontal
        // radius from 2.2 to 0.7. The i * 1.57 below is a quarter turn per frame, which closes the
        // loop after four.
        float a = 0.55f - t * 0.07f;
        fill_ellipse(f, 9.f - t * 1.2f, 5 + std::sin(i * 1.57f + t) * 0.6f, 2.2f - t * 0.25f, 2.f - t * 0.22f,
                     hex(0xb060f0, a));
      }
      fill_ellipse(f, 11, 5, 3.2f, 3.2f, hex(0x9040d8));
      fill_ellipse(f, 11, 5, 2, 2, hex(0xe0a0ff));
      f.set(11 + (i % 2), 4, hex(0xffffff));
    }, false);
  });
}

const SpriteSheet& bird() {
  static Cache<int, SpriteSheet> cache;
  return cache.get(0, [] {
    return sheet_of(16, 12, 4, 10, {8, 6}, true, [](Image& f, int i) {
      Color back = hex(0x3a4a68), belly = hex(0xf0ece0), wing = hex(0x2a3650);
      static constexpr float kTip[4] = {-5, -1, 3, -1};
      float tip = kTip[i];
      // The far wing is painted before the body and the near one last. The near tip moves a little
      // farther (tip * 1.1), which keeps the two apart during the beat.
      fill_poly(f, {Vec2{6, 6}, Vec2{3 + (tip > 0 ? 1.f : 0.f), 6 + tip}, Vec2{9, 6}}, shade(wing, -0.2f));
      fill_ellipse(f, 8, 6.5f, 4, 2, back);
      fill_ellipse(f, 8.5f, 7.3f, 3, 1.1f, belly);
      fill_poly(f, {Vec2{4.5f, 6}, Vec2{1, 5}, Vec2{1, 8}}, back);  // forked tail
      f.set(12, 5, back);
      f.set(13, 6, hex(0xe0a040));  // beak
      f.set(11, 5, hex(0x101018));
      fill_poly(f, {Vec2{7, 6}, Vec2{5 + tip * 0.3f, 6 + tip * 1.1f}, Vec2{10, 6}}, wing);
    });
  });
}

const Picture& insect() {
  static Cache<int, Picture> cache;
  return cache.get(0, [] {
    Image f(10, 8);
    Color c = hex(0xe8e8e8);
    for (int k = 0; k < 3; ++k) {
      f.set(2 + k * 2, 6, hex(0x9a9a9a));
      f.set(3 + k * 2, 1, hex(0x9a9a9a));
    }
    ball(f, 4.5f, 4, 3, 2.2f, c, 0.2f);
    ball(f, 8, 4, 1.6f, 1.5f, shade(c, -0.2f), 0.2f);
    f.set(4, 3, hex(0xffffff));
    line(f, 4, 2, 4, 5, shade(c, -0.35f));
    f.set(9, 2, hex(0x9a9a9a));
    // The outline needs the finished shape and must run before f is moved into the Picture.
    outline_with(f, hex(0x505050));
    return Picture{std::move(f), {5, 7}};
  });
}

// ---------------------------------------------------------------------------------------------
// The cat of the tool bag: an orange tabby

namespace {

// Paints all cat clips into a 24 x 18 frame standing on row 16. Sleep and Lie share a stretched
// body and return early; the code after that is for the upright clips.
void paint_cat(Image& f, int frame, CatClip clip) {
  Color fur = hex(0xe89a48), fur_l = hex(0xf6c27a), fur_d = hex(0xb8682a), white = hex(0xfaf0e0);
  Color stripe = hex(0xa85a24);
  bool lying = clip == CatClip::Sleep || clip == CatClip::Lie;
  float base = 16;
  if (lying) {
    // body stretched out low, head resting
    float breathe = (frame % 2) ? 0.5f : 0.f;
    // Breathing raises the centre and the radius by the same half pixel, so the belly stays at
    // 16.5 and just the back rises, from 9.5 to 8.5.
    ball(f, 11, base - 3 - breathe, 8, 3.5f + breathe, fur, 0.3f);
    for (int x = 7; x <= 14; x += 3) f.set(x, int(base - 6), stripe);
    // tail curled round
    for (int i = 0; i < 7; ++i) f.set(3 + i / 2, int(base - 1 - (i > 3 ? 0 : 1)), i % 2 ? fur_d : fur);
    float hx = clip == CatClip::Sleep ? 16.f : 18.f, hy = clip == CatClip::Sleep ? base - 3 : base - 6;
    ball(f, hx, hy, 4, 3.5f, fur, 0.3f);
    fill_poly(f, {Vec2{hx - 3, hy - 2}, Vec2{hx - 2, hy - 6}, Vec2{hx, hy - 3}}, fur);
    fill_poly(f, {Vec2{hx + 1, hy - 3}, Vec2{hx + 3, hy - 6}, Vec2{hx + 3.5f, hy - 1.5f}}, fur_l);
    fill_ellipse(f, hx + 2, hy + 1.5f, 2, 1.2f, white);
    if (clip == CatClip::Sleep) {
      f.set(int(hx), int(hy), fur_d);
      f.set(int(hx + 2), int(hy), fur_d);
      // zzz
      int zy = 5 - frame % 3;
      Color z = hex(0xffffff);
      f.set(21, zy, z);
      f.set(22, zy, z);
      f.set(21, zy + 1, z);
      f.set(22, zy - 2 + (frame % 2), hex(0xe0f0ff));
    } else {
      f.set(int(hx + 1), int(hy - 1), hex(0x304020));
      f.set(int(hx + 3), int(hy - 1), hex(0x304020));
    }
    fill_ellipse(f, 18, base - 0.5f, 2, 1, white);  // front paws
    return;
  }
  float step = clip == CatClip::Walk ? std::sin(frame / 4.f * kTau) : 0.f;
  float bob = clip == CatClip::Walk && frame % 2 ? -0.5f : 0.f;
  // legs
  for (int k = 0; k < 4; ++k) {
    // Even and odd legs step in opposite directions. On frame 1 the first leg moves from column 6
    // to 5 and the second from 9 to 10.
    float lx = 6 + k * 3.2f + (k % 2 ? step : -step);
    Color lc = k < 2 ? fur_d : fur;
    for (int y = int(base - 5); y <= int(base); ++y) f.set(int(lx), y, lc);
    f.set(int(lx), int(base), k >= 2 ? white : fur_l);
  }
  // tail: up and swaying
  float tw = std::sin(frame * 1.3f) * 1.5f;
  // The sway applies from the fifth pixel on, so the tail's root stays joined to the body.
  for (int i = 0; i < 7; ++i) f.set(int(4 - i * 0.3f + (i > 3 ? tw : 0)), int(base - 7 - i), i % 2 ? fur : fur_d);
  // body
  ball(f, 11, base - 7 + bob, 6.5f, 3.5f, fur, 0.3f);
  for (int x = 8; x <= 13; x += 2) f.set(x, int(base - 10 + bob), stripe);
  fill_ellipse(f, 13, base - 5 + bob, 3, 1.2f, white);
  // head
  float hx = 17.5f, hy = base - 10 + bob;
  // Licking lowers the head by 1 or 2 pixels in turn; the tongue shows on the lower of the two.
  if (clip == CatClip::Lick) hy += frame % 2 ? 2 : 1;
  ball(f, hx, hy, 3.8f, 3.4f, fur, 0.3f);
  fill_poly(f, {Vec2{hx - 3, hy - 2}, Vec2{hx - 2.5f, hy - 6.5f}, Vec2{hx, hy - 3}}, fur);
  fill_poly(f, {Vec2{hx + 0.5f, hy - 3}, Vec2{hx + 3, hy - 6.5f}, Vec2{hx + 3.5f, hy - 1.5f}}, fur_l);
  f.set(int(hx + 2), int(hy - 4), hex(0xf0a0a0));
  fill_ellipse(f, hx + 1.5f, hy + 1.8f, 2, 1.2f, white);
  bool eyes_shut = clip == CatClip::Lick || (clip == CatClip::Meow && frame >= 1 && frame <= 2);
  Color eye = hex(0x304020);
  if (eyes_shut) {
    f.set(int(hx), int(hy - 1), fur_d);
    f.set(int(hx + 2), int(hy - 1), fur_d);
  } else {
    f.set(int(hx), int(hy - 1), eye);
    f.set(int(hx + 2), int(hy - 1), eye);
  }
  f.set(int(hx + 3), int(hy + 1), hex(0xe07080));  // nose
  if (clip == CatClip::Meow && frame >= 1 && frame <= 2) {
    f.set(int(hx + 2), int(hy + 2), hex(0x802030));
    f.set(int(hx + 3), int(hy + 2), hex(0x802030));
  }
  if (clip == CatClip::Lick) {
    fill_ellipse(f, hx + 2, hy + 3, 1.5f, 1.5f, fur_l);  // a raised paw
    if (frame % 2) f.set(int(hx + 3), int(hy + 2), hex(0xf07080));
  }
}

}  // namespace

const SpriteSheet& cat(CatClip clip) {
  static Cache<int, SpriteSheet> cache;
  // The clip alone is the key, as there is one cat. The lambda may hold clip by reference because
  // get runs it before returning.
  return cache.get(int(clip), [&] {
    int fps = clip == CatClip::Walk ? 8 : clip == CatClip::Sleep ? 2 : 4;
    return sheet_of(24, 18, 4, fps, {12, 17}, true, [&](Image& f, int i) { paint_cat(f, i, clip); });
  });
}

}  // namespace art
