// The built-in variables of the running instance. Plain fields are read and
// written directly; position, motion, sprite, mask and scale go through the
// instance's setters so that the bounding box and the four motion values
// stay right.
#include "Instance_Variables.h"

#include "../World/Instance_Class.h"
#include "../World/Sprite_Main.h"
#include "Variable_BuiltIn.h"

namespace {

// ---- fields stored as they are, or rounded ----

template <double CInstance::*F>
bool GetReal(CInstance* i, int32_t, RValue& out) {
  out.SetReal(i->*F);
  return true;
}
template <double CInstance::*F>
bool SetReal(CInstance* i, int32_t, const RValue& v) {
  i->*F = v.real;
  return true;
}

// Real fields that only ever hold whole numbers (image index and single).
template <double CInstance::*F>
bool SetRounded(CInstance* i, int32_t, const RValue& v) {
  i->*F = static_cast<double>(Value_RoundToInt64(v.real));
  return true;
}

template <int32_t CInstance::*F>
bool GetInt(CInstance* i, int32_t, RValue& out) {
  out.SetReal(i->*F);
  return true;
}
template <int32_t CInstance::*F>
bool SetInt(CInstance* i, int32_t, const RValue& v) {
  i->*F = Value_Round(v.real);
  return true;
}

template <bool CInstance::*F>
bool GetBool(CInstance* i, int32_t, RValue& out) {
  out.SetReal(i->*F ? 1 : 0);
  return true;
}
template <bool CInstance::*F>
bool SetBool(CInstance* i, int32_t, const RValue& v) {
  i->*F = Variable_AsBool(v);
  return true;
}

// ---- fields with a setter of their own ----

// The setters of position, motion and scale leave everything alone when the
// value does not change, so that, for example, writing the direction an
// instance already has does not re-derive its hspeed and vspeed.
bool SetX(CInstance* i, int32_t, const RValue& v) {
  if (v.real != i->x) i->SetPosition(v.real, i->y);
  return true;
}
bool SetY(CInstance* i, int32_t, const RValue& v) {
  if (v.real != i->y) i->SetPosition(i->x, v.real);
  return true;
}

using TMotionSetter = void (CInstance::*)(double);
template <double CInstance::*F, TMotionSetter S>
bool SetMotion(CInstance* i, int32_t, const RValue& v) {
  if (v.real != i->*F) (i->*S)(v.real);
  return true;
}

bool SetImageScale(CInstance* i, int32_t, const RValue& v) {
  if (v.real != i->imageScale) i->SetImageScale(v.real);
  return true;
}

bool SetSpriteIndex(CInstance* i, int32_t, const RValue& v) {
  i->SetSprite(Value_Round(v.real));
  return true;
}
bool SetMaskIndex(CInstance* i, int32_t, const RValue& v) {
  i->SetMask(Value_Round(v.real));
  return true;
}

// Writes out of range go to alarm 0; reads out of range see no alarm set.
bool GetAlarm(CInstance* i, int32_t index, RValue& out) {
  out.SetReal(index >= 0 && index < kAlarmCount ? i->alarm[index] : -1);
  return true;
}
bool SetAlarm(CInstance* i, int32_t index, const RValue& v) {
  i->alarm[Variable_Element(index, kAlarmCount)] = Value_Round(v.real);
  return true;
}

// ---- values computed from the sprite ----

bool GetImageNumber(CInstance* i, int32_t, RValue& out) {
  const CSprite* s = Sprites.Get(i->spriteIndex);
  out.SetReal(s ? s->Count() : 0);
  return true;
}

template <int32_t CSprite::*F>
bool GetSpriteScaled(CInstance* i, int32_t, RValue& out) {
  const CSprite* s = Sprites.Get(i->spriteIndex);
  out.SetReal(s ? (s->*F) * i->imageScale : 0);
  return true;
}

// Read-only rows keep a null setter: the table refuses those writes itself.
const TVariableBinding kBindings[] = {
    {"x", GetReal<&CInstance::x>, SetX},
    {"y", GetReal<&CInstance::y>, SetY},
    {"xprevious", GetReal<&CInstance::xprevious>, SetReal<&CInstance::xprevious>},
    {"yprevious", GetReal<&CInstance::yprevious>, SetReal<&CInstance::yprevious>},
    {"xstart", GetReal<&CInstance::xstart>, SetReal<&CInstance::xstart>},
    {"ystart", GetReal<&CInstance::ystart>, SetReal<&CInstance::ystart>},
    {"hspeed", GetReal<&CInstance::hspeed>, SetMotion<&CInstance::hspeed, &CInstance::SetHspeed>},
    {"vspeed", GetReal<&CInstance::vspeed>, SetMotion<&CInstance::vspeed, &CInstance::SetVspeed>},
    {"direction", GetReal<&CInstance::direction>, SetMotion<&CInstance::direction, &CInstance::SetDirection>},
    {"speed", GetReal<&CInstance::speed>, SetMotion<&CInstance::speed, &CInstance::SetSpeed>},
    {"friction", GetReal<&CInstance::friction>, SetReal<&CInstance::friction>},
    {"gravity", GetReal<&CInstance::gravity>, SetReal<&CInstance::gravity>},
    {"gravity_direction", GetReal<&CInstance::gravityDirection>, SetReal<&CInstance::gravityDirection>},
    {"alarm", GetAlarm, SetAlarm},
    {"solid", GetBool<&CInstance::solid>, SetBool<&CInstance::solid>},
    {"visible", GetBool<&CInstance::visible>, SetBool<&CInstance::visible>},
    {"persistent", GetBool<&CInstance::persistent>, SetBool<&CInstance::persistent>},
    {"depth", GetReal<&CInstance::depth>, SetReal<&CInstance::depth>},
    {"bbox_left", GetInt<&CInstance::bboxLeft>, nullptr},
    {"bbox_right", GetInt<&CInstance::bboxRight>, nullptr},
    {"bbox_top", GetInt<&CInstance::bboxTop>, nullptr},
    {"bbox_bottom", GetInt<&CInstance::bboxBottom>, nullptr},
    {"sprite_index", GetInt<&CInstance::spriteIndex>, SetSpriteIndex},
    {"image_index", GetReal<&CInstance::imageIndex>, SetRounded<&CInstance::imageIndex>},
    {"image_single", GetReal<&CInstance::imageSingle>, SetRounded<&CInstance::imageSingle>},
    {"image_number", GetImageNumber, nullptr},
    {"sprite_width", GetSpriteScaled<&CSprite::width>, nullptr},
    {"sprite_height", GetSpriteScaled<&CSprite::height>, nullptr},
    {"sprite_xoffset", GetSpriteScaled<&CSprite::xOrigin>, nullptr},
    {"sprite_yoffset", GetSpriteScaled<&CSprite::yOrigin>, nullptr},
    {"image_scale", GetReal<&CInstance::imageScale>, SetImageScale},
    {"image_alpha", GetReal<&CInstance::imageAlpha>, SetReal<&CInstance::imageAlpha>},
    {"image_speed", GetReal<&CInstance::imageSpeed>, SetReal<&CInstance::imageSpeed>},
    {"mask_index", GetInt<&CInstance::maskIndex>, SetMaskIndex},
    {"path_index", GetInt<&CInstance::pathIndex>, SetInt<&CInstance::pathIndex>},
    {"path_position", GetReal<&CInstance::pathPosition>, SetReal<&CInstance::pathPosition>},
    {"path_scale", GetReal<&CInstance::pathScale>, SetReal<&CInstance::pathScale>},
    {"path_orientation", GetReal<&CInstance::pathOrientation>, SetReal<&CInstance::pathOrientation>},
    {"timeline_index", GetInt<&CInstance::timelineIndex>, SetInt<&CInstance::timelineIndex>},
    {"timeline_position", GetReal<&CInstance::timelinePosition>, SetReal<&CInstance::timelinePosition>},
    {"timeline_speed", GetReal<&CInstance::timelineSpeed>, SetReal<&CInstance::timelineSpeed>},
};

}  // namespace

std::string InstanceVariables_Register() { return BuiltinVar_Bind(kBindings, "instance"); }
