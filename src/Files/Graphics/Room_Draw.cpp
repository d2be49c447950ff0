// Drawing the current room: views, background layers, instances and tiles
// by depth, and the caption.
#include "Room_Draw.h"

#include <algorithm>
#include <cstdint>

#include "../Values/Value_RValue.h"
#include "../World/Event_Table.h"
#include "../World/Game_State.h"
#include "../World/Game_Values.h"
#include "../World/Object_Main.h"
#include "../World/Room_Main.h"
#include "Graphics_Main.h"
#include "Graphics_Sprites.h"

namespace {
// Set once at start (true per process).
TDrawEventRunner g_drawEvent = nullptr;

// Layers are drawn in the room's list order, only those whose foreground flag matches.
// DrawContents draws the background pass before everything else and the foreground pass after.
void DrawLayers(const CRoomState& room, const TRect& r, bool foreground) {
  for (const TRoomBackground& layer : room.backgrounds) {
    if (!layer.visible || layer.foreground != foreground) continue;
    Draw_BackgroundTiled(layer.background, Value_Round(layer.x), Value_Round(layer.y), r, layer.tileH,
                         layer.tileV, 1, layer.alpha);
  }
}

void DrawInstance(CInstance* inst) {
  // An instance whose object has a draw event is drawn only by that event. If no runner was set,
  // nothing is drawn for it.
  if (Object_HasEvents(inst->objectIndex, kEventDraw)) {
    if (g_drawEvent) g_drawEvent(inst);
    return;
  }
  // A negative imageSingle means the animated imageIndex is used; any other value fixes the frame.
  double image = inst->imageSingle >= 0 ? inst->imageSingle : inst->imageIndex;
  Draw_Sprite(inst->spriteIndex, Value_Round(image), Value_Round(inst->x), Value_Round(inst->y),
              inst->imageScale, inst->imageAlpha);
}

void DrawTile(const TRoomTile& t, const TRect& r) {
  // The test skips tiles whose scaled box misses R, with edges inclusive. A tile at x = 100, width
  // 16 and xscale 2 spans 100..132, so a region whose left edge is 132 still draws it.
  if (!(r.right >= t.x && r.bottom >= t.y && r.left <= t.x + t.width * t.xscale &&
        r.top <= t.y + t.height * t.yscale))
    return;
  Draw_BackgroundPart(t.background, t.left, t.top, t.width, t.height, Value_Round(t.x), Value_Round(t.y),
                      t.xscale, t.yscale, t.alpha);
}

// Everything of the room that lies in R, through the current region.
void DrawContents(CRoomState& room, const TRect& r) {
  DrawLayers(room, r, false);
  // The counts are taken first: draw events may create instances, which
  // wait for the next frame. Tiles are copied for the same reason.
  int32_t count = static_cast<int32_t>(room.instances.size());
  std::vector<TRoomTile> tiles = room.tiles;
  int32_t j = 0;
  size_t i = 0;
  // Instances and tiles are merged in the order they are stored. When the next tile's depth is at
  // most the instance's, the instance goes first, so at equal depth the instance is drawn before
  // the tile.
  while (j < count || i < tiles.size()) {
    // A pending game request stops drawing at once. Layers not yet drawn, including the
    // foreground, are left out.
    if (Game.request != kRequestNone) return;
    if (j < count) {
      CInstance* inst = room.instances[j].get();
      // Null, marked and invisible instances are stepped over before any depth comparison, so the
      // comparison below always sees a live instance.
      if (!inst || inst->marked || !inst->visible) {
        ++j;
        continue;
      }
    }
    if (i < tiles.size() && !tiles[i].visible) {
      ++i;
      continue;
    }
    if (j < count && (i >= tiles.size() || tiles[i].depth <= room.instances[j]->depth)) {
      DrawInstance(room.instances[j++].get());
    } else {
      DrawTile(tiles[i++], r);
    }
  }
  DrawLayers(room, r, true);
}

CInstance* FollowedInstance(CRoomState& room, int32_t follow) {
  // A value above 99999 is matched as an instance id. From 0 to 99999 it is looked up through
  // room.Family and the first unmarked member is taken. A negative value follows nothing.
  if (follow > 99999) {
    for (const auto& inst : room.instances)
      if (inst && inst->id == follow && !inst->marked) return inst.get();
    return nullptr;
  }
  if (follow < 0) return nullptr;
  if (const std::vector<CInstance*>* list = room.Family(follow))
    for (CInstance* inst : *list)
      if (!inst->marked) return inst;
  return nullptr;
}

// The view is moved so that the instance's box stays hborder or vborder inside it, then kept
// inside the room, then limited to hspeed and vspeed, where a negative speed means no limit. For
// example, with left 0, width 320, hborder 32 and bboxRight 300, the target is 12, and hspeed 4
// gives 4.
void FollowOne(const CRoomState& room, TRoomView& v, const CInstance& inst) {
  int32_t vx = v.left, vy = v.top;
  const int32_t ox = vx, oy = vy;
  if (inst.bboxLeft - v.hborder < vx) vx = inst.bboxLeft - v.hborder;
  // This compares with the old left edge, not the one just set. If both edges are crossed, this
  // line wins.
  if (inst.bboxRight + v.hborder > ox + v.width) vx = inst.bboxRight + v.hborder - v.width;
  if (inst.bboxTop - v.vborder < vy) vy = inst.bboxTop - v.vborder;
  if (inst.bboxBottom + v.vborder > oy + v.height) vy = inst.bboxBottom + v.vborder - v.height;
  if (vx < 0) vx = 0;
  if (vx + v.width > room.width) vx = room.width - v.width;
  if (vy < 0) vy = 0;
  if (vy + v.height > room.height) vy = room.height - v.height;
  if (v.hspeed >= 0) {
    if (vx < ox && ox - vx > v.hspeed) vx = ox - v.hspeed;
    if (vx > ox && vx - ox > v.hspeed) vx = ox + v.hspeed;
  }
  if (v.vspeed >= 0) {
    if (vy < oy && oy - vy > v.vspeed) vy = oy - v.vspeed;
    if (vy > oy && vy - oy > v.vspeed) vy = oy + v.vspeed;
  }
  v.left = vx;
  v.top = vy;
}

void UpdateViews(CRoomState& room) {
  // With views off, every region is cleared, so drawing goes to the whole buffer.
  if (!room.viewsEnabled) {
    for (int32_t i = 0; i < kRoomViews; ++i) Display_ClearRegion(i);
    return;
  }
  for (TRoomView& v : room.views) {
    if (!v.visible) continue;
    if (CInstance* inst = FollowedInstance(room, v.follow)) FollowOne(room, v, *inst);
  }
  // Regions are rebuilt after following, so each port shows its view's new position.
  for (int32_t i = 0; i < kRoomViews; ++i) {
    Display_ClearRegion(i);
    const TRoomView& v = room.views[i];
    if (v.visible) Display_SetRegion(i, v.portX, v.portY, v.width, v.height, v.left, v.top);
  }
}
}  // namespace

std::string Room_Caption(const std::string& roomCaption) {
  std::string caption = roomCaption;
  const TCaptionValues& c = CaptionValues;
  // The score shows when it is positive, or when showScoreAssigned is set even at zero or below.
  if (c.showScore && (GameValues.score > 0 || c.showScoreAssigned))
    caption += " " + c.captionScore + std::to_string(GameValues.score);
  if (c.showLives) caption += " " + c.captionLives + std::to_string(GameValues.lives);
  if (c.showHealth) caption += " " + c.captionHealth + std::to_string(Value_Round(GameValues.health));
  return caption;
}

void Room_SetDrawEventRunner(TDrawEventRunner run) { g_drawEvent = run; }

void Room_Draw() {
  CRoomState* room = Room_Current();
  if (!room) return;
  // Without a display, the room's contents, and with them the draw events, still run; only the
  // views, the clear and the caption are skipped.
  bool display = Display_Ready();
  if (display) UpdateViews(*room);
  Room_DepthSort();
  if (display && room->showBackgroundColor) {
    Display_SelectRegion(kRegionFirst);
    Display_Clear(static_cast<uint32_t>(room->backgroundColor));
  }
  if (room->viewsEnabled) {
    for (int32_t v = 0; v < kRoomViews; ++v) {
      // viewCurrent is set before the visibility check and returns to 0 at the end.
      DrawRoomValues.viewCurrent = v;
      if (!room->views[v].visible) continue;
      const TRoomView& view = room->views[v];
      Display_SelectRegion(v);
      DrawContents(*room, TRect{view.left, view.top, view.left + view.width, view.top + view.height});
      Display_SelectRegion(kRegionFirst);
      // A draw event may have ended the room.
      if (Room_Current() != room) return;
    }
  } else {
    DrawRoomValues.viewCurrent = 0;
    Display_SelectRegion(kRegionFirst);
    DrawContents(*room, TRect{0, 0, room->width, room->height});
    if (Room_Current() != room) return;
  }
  if (display) Display_SetCaption(Room_Caption(room->caption));
  DrawRoomValues.viewCurrent = 0;
}

void Room_ScreenSize(const CRoomState& room, int32_t& width, int32_t& height) {
  if (!room.viewsEnabled) {
    width = room.width;
    height = room.height;
    return;
  }
  // Ports from a saved game may be anything: the sums are taken wide and
  // kept in range (a size the display cannot make is refused there).
  int64_t w = 8, h = 8;
  for (const TRoomView& v : room.views) {
    if (!v.visible) continue;
    w = std::max<int64_t>(w, int64_t(v.portX) + v.width);
    h = std::max<int64_t>(h, int64_t(v.portY) + v.height);
  }
  width = static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX));
  height = static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX));
}

void Room_SetScreenSize() {
  CRoomState* room = Room_Current();
  // Nothing changes without a current room and a ready display.
  if (!room || !Display_Ready()) return;
  int32_t w = 0, h = 0;
  Room_ScreenSize(*room, w, h);
  Display_SetBufferSize(w, h);
}

void Room_PresentFrame(int32_t kind, int32_t time, int32_t steps) {
  if (Display_Ready()) Display_Present(kind, time, steps);
}
