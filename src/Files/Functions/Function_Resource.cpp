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

// Each table is reached through a function, which a template argument may name.
TResourceTable<CBackground>& BackgroundsTable() { return Backgrounds; }
TResourceTable<CDataFile>& DataFilesTable() { return DataFiles; }
TResourceTable<CObject>& ObjectsTable() { return Objects; }
TResourceTable<CPath>& PathsTable() { return Paths; }
TResourceTable<CRoom>& RoomsTable() { return Rooms; }
TResourceTable<CScript>& ScriptsTable() { return Scripts; }
TResourceTable<CSprite>& SpritesTable() { return Sprites; }

template <auto Table>
void Name(BUILTIN_ARGS) {
  result.SetString(Table().Name(Int(args[0])));
}

template <auto Table>
void Exists(BUILTIN_ARGS) {
  result.SetReal(Table().Exists(Int(args[0])) ? 1 : 0);
}

// A field of the resource as a real, -1 for a missing resource.
template <auto Table, auto Member>
void Field(BUILTIN_ARGS) {
  const auto* r = Table().Get(Int(args[0]));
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
    {"sprite_name", Name<SpritesTable>},
    {"sprite_get_name", Name<SpritesTable>},
    {"sprite_exists", Exists<SpritesTable>},
    {"sprite_get_number", SpriteNumber},
    {"sprite_get_width", Field<SpritesTable, &CSprite::width>},
    {"sprite_get_height", Field<SpritesTable, &CSprite::height>},
    {"sprite_get_transparent", Field<SpritesTable, &CSprite::transparent>},
    {"sprite_get_xoffset", Field<SpritesTable, &CSprite::xOrigin>},
    {"sprite_get_yoffset", Field<SpritesTable, &CSprite::yOrigin>},
    {"sprite_get_bbox_left", Field<SpritesTable, &CSprite::bboxLeft>},
    {"sprite_get_bbox_right", Field<SpritesTable, &CSprite::bboxRight>},
    {"sprite_get_bbox_top", Field<SpritesTable, &CSprite::bboxTop>},
    {"sprite_get_bbox_bottom", Field<SpritesTable, &CSprite::bboxBottom>},
    {"sprite_get_precise", Field<SpritesTable, &CSprite::precise>},
    {"sprite_get_videomem", Field<SpritesTable, &CSprite::videoMemory>},
    {"sprite_get_loadonuse", Field<SpritesTable, &CSprite::loadOnUse>},
    {"background_name", Name<BackgroundsTable>},
    {"background_get_name", Name<BackgroundsTable>},
    {"background_exists", Exists<BackgroundsTable>},
    {"background_get_width", Field<BackgroundsTable, &CBackground::width>},
    {"background_get_height", Field<BackgroundsTable, &CBackground::height>},
    {"background_get_transparent", Field<BackgroundsTable, &CBackground::transparent>},
    {"background_get_videomem", Field<BackgroundsTable, &CBackground::videoMemory>},
    {"background_get_loadonuse", Field<BackgroundsTable, &CBackground::loadOnUse>},
    {"script_name", Name<ScriptsTable>},
    {"script_get_name", Name<ScriptsTable>},
    {"script_exists", Exists<ScriptsTable>},
    {"script_get_text", ScriptText},
    {"path_name", Name<PathsTable>},
    {"path_get_name", Name<PathsTable>},
    {"path_exists", Exists<PathsTable>},
    {"path_get_length", Field<PathsTable, &CPath::length>},
    {"path_get_kind", Field<PathsTable, &CPath::smooth>},
    {"path_get_end", Field<PathsTable, &CPath::endKind>},
    {"datafile_name", Name<DataFilesTable>},
    {"datafile_get_name", Name<DataFilesTable>},
    {"datafile_exists", Exists<DataFilesTable>},
    {"datafile_get_filename", DataFileName},
    {"datafile_discard", DataFileDiscard},
    {"datafile_export", DataFileExport},
    {"object_name", Name<ObjectsTable>},
    {"object_get_name", Name<ObjectsTable>},
    {"object_exists", Exists<ObjectsTable>},
    {"object_get_sprite", Field<ObjectsTable, &CObject::sprite>},
    {"object_get_solid", Field<ObjectsTable, &CObject::solid>},
    {"object_get_visible", Field<ObjectsTable, &CObject::visible>},
    {"object_get_depth", Field<ObjectsTable, &CObject::depth>},
    {"object_get_persistent", Field<ObjectsTable, &CObject::persistent>},
    {"object_get_mask", Field<ObjectsTable, &CObject::mask>},
    {"object_get_parent", Field<ObjectsTable, &CObject::parent>},
    {"object_is_ancestor", ObjectIsAncestor},
    {"room_name", Name<RoomsTable>},
    {"room_get_name", Name<RoomsTable>},
    {"room_exists", Exists<RoomsTable>},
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
