// The live state of a room while it is played (or kept, when persistent):
// a copy of the room resource's settings plus its instances, tiles and
// per-object lists.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Instance_Class.h"
#include "Room_Class.h"

class CRoomState : public TRoomSettings {
 public:
  int32_t index = -1;  // the room resource this state was built from
  // Room list order: the order of every walk over all instances.
  std::vector<std::unique_ptr<CInstance>> instances;
  std::vector<TRoomTile> tiles;
  int32_t lastFoundTile = -1;
  // Per object index: the instances of exactly that object, and of that
  // object or any descendant; rebuilt after each removal pass.
  std::vector<std::vector<CInstance*>> exact;
  std::vector<std::vector<CInstance*>> family;
  // Instance lookup by id. After a change of object or the arrival of a
  // carried instance two entries share an id for a while (the old one is
  // marked); the map names the newer one.
  std::unordered_map<int32_t, CInstance*> byId;

  // Appends the instance to the room list, the per-object lists and the id
  // map; returns it.
  CInstance* Add(std::unique_ptr<CInstance> instance);
  // The instance with that id, marked or not; null when there is none.
  CInstance* Find(int32_t id) const;
  // Rebuilds the per-object lists and the id map from the instance list
  // (after instances were added or replaced directly, as loading does).
  void RebuildLists();
  // The removal pass: frees marked instances, keeps the others in order and
  // rebuilds the lists.
  void RemoveMarked();
  // The instances of exactly that object, or of it and its descendants;
  // null for an object without a list.
  const std::vector<CInstance*>* Exact(int32_t object) const;
  const std::vector<CInstance*>* Family(int32_t object) const;

  // The tile with that id: the last one found is tried first, then the
  // list, and the hit is remembered. Null when the room has no such tile.
  TRoomTile* FindTile(int32_t id);

  // Set when the depth sort moved instances; the per-object lists are then
  // rebuilt by the next removal pass even if nothing was removed.
  bool orderChanged = false;

 private:
  void AddToLists(CInstance* instance);
  void RebuildPerObjectLists();
};

// Copies every field of the room resource and its instances and tiles.
void RoomState_CopyFrom(CRoomState& state, const CRoom& room, int32_t index);
