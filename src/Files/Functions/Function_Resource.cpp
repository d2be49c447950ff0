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

// Table is one of the accessor functions above; a missing index is left to the table's Name, which
// this file's handlers rely on to read "<undefined>".
template <auto Table>
void Name(BUILTIN_ARGS) {
  result.SetString(Table().Name(Int(args[0])));
}

// Exists is reported as real 1 or 0.
template <auto Table>
void Exists(BUILTIN_ARGS) {
  result.SetReal(Table().Exists(Int(args[0])) ? 1 : 0);
}

// A field of the resource as a real, -1 for a missing resource.
template <auto Table, auto Member>
void Field(BUILTIN_ARGS) {
  // Get gives null for an index with no resource, which selects the -1 below.
  const auto* r = Table().Get(Int(args[0]));
  // The member pointer reads the chosen field of that one resource; a bool field becomes 0 or 1.
  result.SetReal(r ? static_cast<double>(r->*Member) : -1);
}

// The image count comes from Count rather than a field, so it cannot use the Field template; a
// missing sprite gives -1.
void SpriteNumber(BUILTIN_ARGS) {
  const CSprite* s = Sprites.Get(Int(args[0]));
  result.SetReal(s ? s->Count() : -1);
}

// A missing script gives the empty string, not "<undefined>" and not -1.
void ScriptText(BUILTIN_ARGS) {
  const CScript* s = Scripts.Get(Int(args[0]));
  result.SetString(s ? s->text : std::string());
}

// The result type depends on the case: a string for an existing data file, real -1 for a missing
// one.
void DataFileName(BUILTIN_ARGS) {
  const CDataFile* f = DataFiles.Get(Int(args[0]));
  if (f)
    result.SetString(f->fileName);
  else
    result.SetReal(-1);
}

// Only the contents are dropped; the entry stays in the table, so datafile_exists still reports it
// and a later export writes nothing.
void DataFileDiscard(BUILTIN_ARGS) {
  if (CDataFile* f = DataFiles.Get(Int(args[0]))) f->data.reset();
}

// Writes the carried contents under the given name; nothing for a file whose
// contents were already dropped. Write failures are not reported, as at start.
void DataFileExport(BUILTIN_ARGS) {
  const CDataFile* f = DataFiles.Get(Int(args[0]));
  if (!f) return;
  const std::string& name = args[1].str;
  // The secure-mode test comes before any write, and a refusal is reported non-fatally with the
  // name the game asked for.
  if (SecureMode_Refuses(name)) {
    Error_ReportWithContext("In secure mode you cannot export a data file to " + name, false);
    return;
  }
  // The game's name is passed through File_NativePath before the save.
  if (f->data) f->data->SaveToFile(File_NativePath(name));
}

// The three outcomes of Resource_ObjectIsAncestor, -1, 0 and 1, reach the game as reals.
void ObjectIsAncestor(BUILTIN_ARGS) { result.SetReal(Resource_ObjectIsAncestor(Int(args[0]), Int(args[1]))); }

// Each *_name and *_get_name pair shares one handler, so both give the same text for the same
// index.
constexpr TFunctionBinding kFunctions[] = {
    {"sprite_name", Name<SpritesTable>, "the name of sprite ind; <undefined> when none"},
    {"sprite_get_name", Name<SpritesTable>, "the name of sprite ind; <undefined> when none"},
    {"sprite_exists", Exists<SpritesTable>, "whether sprite ind exists"},
    {"sprite_get_number", SpriteNumber, "the number of images of sprite ind"},
    {"sprite_get_width", Field<SpritesTable, &CSprite::width>, "the width of sprite ind"},
    {"sprite_get_height", Field<SpritesTable, &CSprite::height>, "the height of sprite ind"},
    {"sprite_get_transparent", Field<SpritesTable, &CSprite::transparent>,
     "whether sprite ind is transparent"},
    {"sprite_get_xoffset", Field<SpritesTable, &CSprite::xOrigin>, "the x of the origin of sprite ind"},
    {"sprite_get_yoffset", Field<SpritesTable, &CSprite::yOrigin>, "the y of the origin of sprite ind"},
    {"sprite_get_bbox_left", Field<SpritesTable, &CSprite::bboxLeft>,
     "the left of the bounding box of sprite ind"},
    {"sprite_get_bbox_right", Field<SpritesTable, &CSprite::bboxRight>,
     "the right of the bounding box of sprite ind"},
    {"sprite_get_bbox_top", Field<SpritesTable, &CSprite::bboxTop>,
     "the top of the bounding box of sprite ind"},
    {"sprite_get_bbox_bottom", Field<SpritesTable, &CSprite::bboxBottom>,
     "the bottom of the bounding box of sprite ind"},
    {"sprite_get_precise", Field<SpritesTable, &CSprite::precise>,
     "whether sprite ind has precise collision masks"},
    {"sprite_get_videomem", Field<SpritesTable, &CSprite::videoMemory>,
     "whether sprite ind asks for video memory"},
    {"sprite_get_loadonuse", Field<SpritesTable, &CSprite::loadOnUse>,
     "whether sprite ind is loaded only when used"},
    {"background_name", Name<BackgroundsTable>, "the name of background ind; <undefined> when none"},
    {"background_get_name", Name<BackgroundsTable>, "the name of background ind; <undefined> when none"},
    {"background_exists", Exists<BackgroundsTable>, "whether background ind exists"},
    {"background_get_width", Field<BackgroundsTable, &CBackground::width>, "the width of background ind"},
    {"background_get_height", Field<BackgroundsTable, &CBackground::height>, "the height of background ind"},
    {"background_get_transparent", Field<BackgroundsTable, &CBackground::transparent>,
     "whether background ind is transparent"},
    {"background_get_videomem", Field<BackgroundsTable, &CBackground::videoMemory>,
     "whether background ind asks for video memory"},
    {"background_get_loadonuse", Field<BackgroundsTable, &CBackground::loadOnUse>,
     "whether background ind is loaded only when used"},
    {"script_name", Name<ScriptsTable>, "the name of script ind; <undefined> when none"},
    {"script_get_name", Name<ScriptsTable>, "the name of script ind; <undefined> when none"},
    {"script_exists", Exists<ScriptsTable>, "whether script ind exists"},
    {"script_get_text", ScriptText, "the code of script ind"},
    {"path_name", Name<PathsTable>, "the name of path ind; <undefined> when none"},
    {"path_get_name", Name<PathsTable>, "the name of path ind; <undefined> when none"},
    {"path_exists", Exists<PathsTable>, "whether path ind exists"},
    {"path_get_length", Field<PathsTable, &CPath::length>, "the length of path ind in pixels"},
    {"path_get_kind", Field<PathsTable, &CPath::smooth>,
     "the kind of path ind: 0 straight lines, 1 smooth curve"},
    {"path_get_end", Field<PathsTable, &CPath::endKind>,
     "what happens at the end of path ind: 0 stop, 1 jump to the start, 2 closed, 3 go back, 4 go on from "
     "there"},
    {"datafile_name", Name<DataFilesTable>, "the name of data file ind; <undefined> when none"},
    {"datafile_get_name", Name<DataFilesTable>, "the name of data file ind; <undefined> when none"},
    {"datafile_exists", Exists<DataFilesTable>, "whether data file ind exists"},
    {"datafile_get_filename", DataFileName, "the file name data file ind is written to"},
    {"datafile_discard", DataFileDiscard, "frees the contents of data file ind"},
    {"datafile_export", DataFileExport, "writes data file ind to the file fname"},
    {"object_name", Name<ObjectsTable>, "the name of object ind; <undefined> when none"},
    {"object_get_name", Name<ObjectsTable>, "the name of object ind; <undefined> when none"},
    {"object_exists", Exists<ObjectsTable>, "whether object ind exists"},
    {"object_get_sprite", Field<ObjectsTable, &CObject::sprite>, "the sprite of object ind"},
    {"object_get_solid", Field<ObjectsTable, &CObject::solid>, "whether object ind is solid"},
    {"object_get_visible", Field<ObjectsTable, &CObject::visible>, "whether object ind is visible"},
    {"object_get_depth", Field<ObjectsTable, &CObject::depth>, "the depth of object ind"},
    {"object_get_persistent", Field<ObjectsTable, &CObject::persistent>, "whether object ind is persistent"},
    {"object_get_mask", Field<ObjectsTable, &CObject::mask>, "the mask sprite of object ind"},
    {"object_get_parent", Field<ObjectsTable, &CObject::parent>, "the parent of object ind"},
    {"object_is_ancestor", ObjectIsAncestor, "whether ind2 is a parent, grandparent, ... of object ind1"},
    {"room_name", Name<RoomsTable>, "the name of room ind; <undefined> when none"},
    {"room_get_name", Name<RoomsTable>, "the name of room ind; <undefined> when none"},
    {"room_exists", Exists<RoomsTable>, "whether room ind exists"},
};
}  // namespace

// The test starts at ind1's parent, so an object is not its own ancestor. Example: A has parent B
// and B has parent C; asking (A, C) sees B, then C, and returns 1. A missing ind1 gives -1.
int32_t Resource_ObjectIsAncestor(int32_t ind1, int32_t ind2) {
  const CObject* o = Objects.Get(ind1);
  if (!o) return -1;
  // A parent chain that loops back on itself (a broken file) ends after as
  // many links as there are objects.
  int32_t parent = o->parent;
  // The walk also stops at the first parent index that names no object, which ends a normal chain
  // with a 0 result.
  for (int32_t links = 0; links <= Objects.Count() && Objects.Exists(parent); ++links) {
    if (parent == ind2) return 1;
    // The loop condition has just checked that parent exists, so Get returns a resource here.
    parent = Objects.Get(parent)->parent;
  }
  return 0;
}

// Hands out the static table from the anonymous namespace.
TFunctionBindings Function_Resource_Bindings() { return kFunctions; }
