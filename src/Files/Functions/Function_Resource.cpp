// Names, existence and properties of resources (sounds are with the sound
// functions). A missing resource is never an error here: its name reads
// "<undefined>" and its properties -1.
#include "Function_Resource.h"

#include "../Code/Script_Main.h"
#include "../Platform/Platform_File.h"
#include "../Support/Support_Error.h"
#include "../World/Background_Main.h"
#include "../World/DataFile_Main.h"
#include "../World/Object_Main.h"
#include "../World/Path_Main.h"
#include "../World/Room_Main.h"
#include "../World/Sprite_Main.h"
#include "Function_Args.h"

namespace {
using builtin::Int;

template <auto& Table>
void Name(BUILTIN_ARGS) {
  result.SetString(Table.Name(Int(args[0])));
}

template <auto& Table>
void Exists(BUILTIN_ARGS) {
  result.SetReal(Table.Exists(Int(args[0])) ? 1 : 0);
}

// A field of the resource as a real, -1 for a missing resource.
template <auto& Table, auto Member>
void Field(BUILTIN_ARGS) {
  const auto* r = Table.Get(Int(args[0]));
  result.SetReal(r ? static_cast<double>(r->*Member) : -1);
}

void SpriteNumber(BUILTIN_ARGS) {
  const CSprite* s = Sprites.Get(Int(args[0]));
  result.SetReal(s ? s->Count() : -1);
}

void ScriptText(BUILTIN_ARGS) {
  const CScript* s = Scripts.Get(Int(args[0]));
  result.SetString(s ? s->text : std::string());
}

void DataFileName(BUILTIN_ARGS) {
  const CDataFile* f = DataFiles.Get(Int(args[0]));
  if (f)
    result.SetString(f->fileName);
  else
    result.SetReal(-1);
}

void DataFileDiscard(BUILTIN_ARGS) {
  if (CDataFile* f = DataFiles.Get(Int(args[0]))) f->data.reset();
}

// Writes the carried contents under the given name; nothing for a file whose
// contents were already dropped. Write failures are not reported, as at start.
void DataFileExport(BUILTIN_ARGS) {
  const CDataFile* f = DataFiles.Get(Int(args[0]));
  if (!f) return;
  const std::string& name = args[1].str;
  if (SecureMode_Refuses(name)) {
    Error_ReportWithContext("In secure mode you cannot export a data file to " + name, false);
    return;
  }
  if (f->data) f->data->SaveToFile(File_NativePath(name));
}

void ObjectIsAncestor(BUILTIN_ARGS) { result.SetReal(Resource_ObjectIsAncestor(Int(args[0]), Int(args[1]))); }

constexpr TFunctionBinding kFunctions[] = {
    {"sprite_name", Name<Sprites>},
    {"sprite_get_name", Name<Sprites>},
    {"sprite_exists", Exists<Sprites>},
    {"sprite_get_number", SpriteNumber},
    {"sprite_get_width", Field<Sprites, &CSprite::width>},
    {"sprite_get_height", Field<Sprites, &CSprite::height>},
    {"sprite_get_transparent", Field<Sprites, &CSprite::transparent>},
    {"sprite_get_xoffset", Field<Sprites, &CSprite::xOrigin>},
    {"sprite_get_yoffset", Field<Sprites, &CSprite::yOrigin>},
    {"sprite_get_bbox_left", Field<Sprites, &CSprite::bboxLeft>},
    {"sprite_get_bbox_right", Field<Sprites, &CSprite::bboxRight>},
    {"sprite_get_bbox_top", Field<Sprites, &CSprite::bboxTop>},
    {"sprite_get_bbox_bottom", Field<Sprites, &CSprite::bboxBottom>},
    {"sprite_get_precise", Field<Sprites, &CSprite::precise>},
    {"sprite_get_videomem", Field<Sprites, &CSprite::videoMemory>},
    {"sprite_get_loadonuse", Field<Sprites, &CSprite::loadOnUse>},
    {"background_name", Name<Backgrounds>},
    {"background_get_name", Name<Backgrounds>},
    {"background_exists", Exists<Backgrounds>},
    {"background_get_width", Field<Backgrounds, &CBackground::width>},
    {"background_get_height", Field<Backgrounds, &CBackground::height>},
    {"background_get_transparent", Field<Backgrounds, &CBackground::transparent>},
    {"background_get_videomem", Field<Backgrounds, &CBackground::videoMemory>},
    {"background_get_loadonuse", Field<Backgrounds, &CBackground::loadOnUse>},
    {"script_name", Name<Scripts>},
    {"script_get_name", Name<Scripts>},
    {"script_exists", Exists<Scripts>},
    {"script_get_text", ScriptText},
    {"path_name", Name<Paths>},
    {"path_get_name", Name<Paths>},
    {"path_exists", Exists<Paths>},
    {"path_get_length", Field<Paths, &CPath::length>},
    {"path_get_kind", Field<Paths, &CPath::smooth>},
    {"path_get_end", Field<Paths, &CPath::endKind>},
    {"datafile_name", Name<DataFiles>},
    {"datafile_get_name", Name<DataFiles>},
    {"datafile_exists", Exists<DataFiles>},
    {"datafile_get_filename", DataFileName},
    {"datafile_discard", DataFileDiscard},
    {"datafile_export", DataFileExport},
    {"object_name", Name<Objects>},
    {"object_get_name", Name<Objects>},
    {"object_exists", Exists<Objects>},
    {"object_get_sprite", Field<Objects, &CObject::sprite>},
    {"object_get_solid", Field<Objects, &CObject::solid>},
    {"object_get_visible", Field<Objects, &CObject::visible>},
    {"object_get_depth", Field<Objects, &CObject::depth>},
    {"object_get_persistent", Field<Objects, &CObject::persistent>},
    {"object_get_mask", Field<Objects, &CObject::mask>},
    {"object_get_parent", Field<Objects, &CObject::parent>},
    {"object_is_ancestor", ObjectIsAncestor},
    {"room_name", Name<Rooms>},
    {"room_get_name", Name<Rooms>},
    {"room_exists", Exists<Rooms>},
};
}  // namespace

int32_t Resource_ObjectIsAncestor(int32_t ind1, int32_t ind2) {
  const CObject* o = Objects.Get(ind1);
  if (!o) return -1;
  // A parent chain that loops back on itself (a broken file) ends after as
  // many links as there are objects.
  int32_t parent = o->parent;
  for (int32_t links = 0; links <= Objects.Count() && Objects.Exists(parent); ++links) {
    if (parent == ind2) return 1;
    parent = Objects.Get(parent)->parent;
  }
  return 0;
}

TFunctionBindings Function_Resource_Bindings() { return kFunctions; }
