// The registry as games know it, kept in the per-user settings store: keys
// (paths of parts separated by backslashes) under four roots, each key
// holding named values that are strings or reals.
//
// The store is read once, on first use. Every change takes the store's lock,
// reads the file again (so that changes another running game made in the
// meantime are kept), applies the change and replaces the file atomically. A
// damaged store is reported once on standard error, kept aside under a new
// name and replaced by an empty one: nothing is silently lost.
//
// Letter case does not matter in key paths and value names, as games
// written on Windows expect; a key or value keeps the spelling it was first
// written with. Leading, trailing and doubled backslashes in a key path are
// ignored. All four roots live in this user's store: there is no machine-wide
// part on this system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TRegistryRoot : int32_t { CurrentUser, LocalMachine, ClassesRoot, Users };

// What game code's registry_set_root numbers mean: 1 local machine, 2 classes
// root, 3 users, anything else the current user.
TRegistryRoot Registry_RootFromNumber(int32_t n);

struct TRegistryValue {
  enum class Kind { Missing, String, Real };
  Kind kind = Kind::Missing;
  std::string text;
  double real = 0;

  static TRegistryValue String(std::string s) { return {Kind::String, std::move(s), 0}; }
  static TRegistryValue Real(double x) { return {Kind::Real, std::string(), x}; }
};

// Missing when the key or the value is not there, or the key path is not
// one a key can have (a part with a control character).
TRegistryValue Registry_Read(TRegistryRoot root, const std::string& key, const std::string& name);
// Whether a line of the store that did not read may have held the value (it
// names the value's key): a value that matters for safety is then taken at
// its safe setting.
bool Registry_MayBeDamaged(TRegistryRoot root, const std::string& key, const std::string& name);

// One change: the value to store, or Missing to remove it.
struct TRegistryChange {
  TRegistryRoot root = TRegistryRoot::CurrentUser;
  std::string key;
  std::string name;
  TRegistryValue value;
};
// Applies the changes together, in one replacement of the file. False when
// a key path cannot be a key (nothing changes then) or the store could not
// be written (the changes still hold for this run; the failure is noted once
// on standard error).
bool Registry_Write(const std::vector<TRegistryChange>& changes);
bool Registry_WriteString(TRegistryRoot root, const std::string& key, const std::string& name,
                          const std::string& text);
bool Registry_WriteReal(TRegistryRoot root, const std::string& key, const std::string& name, double value);

// Forgets what was read, so that the next use reads the store again: what a
// new run of the program sees (tests), or after Settings_SetPath.
void Registry_Forget();
