// The registry in the per-user settings store. Each value is one entry of
// the store: "Root\key\path" TAB "value name" = "s:" text or "r:" number.
#include "Platform_Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "Platform_File.h"
#include "Platform_Settings.h"

namespace {

const char* const kRootNames[] = {"CurrentUser", "LocalMachine", "ClassesRoot", "Users"};

struct TRegistryState {
  bool loaded = false;
  // Folded entry name (letter case ignored) -> the entry name in the store.
  std::map<std::string, std::string> index;
  // Set once the store could not be written: from then on this run keeps
  // its values in memory only, and never reads the file over them.
  bool memoryOnly = false;
  // The lines of the store that did not read (folded), and those already
  // reported in this run.
  std::vector<std::string> damaged;
  std::vector<std::string> damageNoted;
};
TRegistryState g_registry;

std::string Fold(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The key path without empty parts; false when a part holds a control
// character, which no key name can.
bool NormalKey(const std::string& key, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < key.size()) {
    size_t j = key.find('\\', i);
    if (j == std::string::npos) j = key.size();
    if (j > i) {
      for (size_t k = i; k < j; ++k)
        if (static_cast<unsigned char>(key[k]) < 32) return false;
      if (!out.empty()) out += '\\';
      out.append(key, i, j - i);
    }
    i = j + 1;
  }
  return true;
}

bool EntryName(TRegistryRoot root, const std::string& key, const std::string& name, std::string& out) {
  std::string normal;
  if (!NormalKey(key, normal)) return false;
  out = std::string(kRootNames[static_cast<int>(root)]) + "\\" + normal + "\t" + name;
  return true;
}

std::string EncodeValue(const TRegistryValue& v) {
  if (v.kind == TRegistryValue::Kind::String) return "s:" + v.text;
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, v.real).ptr;
  return "r:" + std::string(buf, end);
}

bool DecodeValue(const std::string& stored, TRegistryValue& out) {
  if (stored.size() < 2 || stored[1] != ':') return false;
  std::string body = stored.substr(2);
  if (stored[0] == 's') {
    out = TRegistryValue::String(std::move(body));
    return true;
  }
  if (stored[0] != 'r') return false;
  double x = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), x);
  if (ec != std::errc() || end != body.data() + body.size()) return false;
  out = TRegistryValue::Real(x);
  return true;
}

// Whether an entry of the store is a registry value as written above.
bool WellFormed(const std::string& entry, const std::string& stored) {
  size_t tab = entry.find('\t');
  size_t slash = entry.find('\\');
  if (tab == std::string::npos || slash == std::string::npos || slash > tab) return false;
  std::string root = entry.substr(0, slash);
  bool known = false;
  for (const char* r : kRootNames) known = known || root == r;
  TRegistryValue v;
  return known && DecodeValue(stored, v);
}

// Holds the store's lock file while it lives, so that two running games do
// not replace each other's changes. Without a lock (no place for the store,
// or a folder that cannot be written) the work goes on unguarded.
class TStoreLock {
 public:
  explicit TStoreLock(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~TStoreLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  TStoreLock(const TStoreLock&) = delete;
  TStoreLock& operator=(const TStoreLock&) = delete;

 private:
  int fd_ = -1;
};

// Keeps a damaged store under the first free name beside it and starts empty.
// The first free name beside the store for a damaged one ("" when none is).
std::string DamagedName() {
  for (int n = 1; n < 1000; ++n) {
    std::string candidate = Settings_Path() + ".damaged-" + std::to_string(n);
    if (!File_PathTaken(candidate)) return candidate;
  }
  return std::string();
}

void SetAside(const std::string& problem) {
  const std::string& path = Settings_Path();
  std::string kept = DamagedName();
  bool moved = !kept.empty() && std::rename(path.c_str(), kept.c_str()) == 0;
  if (moved)
    std::fprintf(stderr, "tessaly: %s It was kept as %s; an empty store takes its place.\n", problem.c_str(),
                 kept.c_str());
  else
    std::fprintf(stderr, "tessaly: %s It could not be moved aside; an empty store is used for this run.\n",
                 problem.c_str());
  Settings_Clear();
}

// Keeps a copy of a store with damaged lines under the first free name
// beside it, once for each damage this run sees; the lines that read stay in
// use, and the next write leaves the damaged ones out.
void KeepCopy(const std::string& problem, const std::vector<std::string>& damaged) {
  if (damaged == g_registry.damageNoted) return;
  g_registry.damageNoted = damaged;
  const std::string& path = Settings_Path();
  std::string kept = DamagedName();
  std::vector<uint8_t> bytes;
  bool copied = !kept.empty() && File_ReadAll(path, bytes) && File_WriteReplacing(kept, bytes);
  if (copied)
    std::fprintf(stderr, "tessaly: %s A copy was kept as %s; the lines that read correctly are used.\n",
                 problem.c_str(), kept.c_str());
  else
    std::fprintf(stderr, "tessaly: %s No copy could be kept; the lines that read correctly are used.\n",
                 problem.c_str());
}

void BuildIndex() {
  g_registry.index.clear();
  for (const auto& [entry, stored] : Settings_All()) g_registry.index.emplace(Fold(entry), entry);
}

// Reads the file into the store (the caller holds the lock).
void ReadStore() {
  std::string error;
  std::vector<std::string> damaged;
  if (Settings_Path().empty()) {
    Settings_Clear();
  } else if (!Settings_Load(error, &damaged) && damaged.empty()) {
    SetAside(error);  // not readable at all
  } else {
    // Entries that are no registry value are damage too; they are left out.
    std::vector<std::string> bad;
    for (const auto& [entry, stored] : Settings_All())
      if (!WellFormed(entry, stored)) bad.push_back(entry);
    for (const std::string& entry : bad) {
      damaged.push_back(entry + "=" + Settings_Get(entry));
      Settings_Remove(entry);
    }
    if (error.empty() && !bad.empty())
      error = "The settings file " + Settings_Path() + " holds an entry that is no registry value.";
    if (!damaged.empty()) KeepCopy(error, damaged);
  }
  g_registry.damaged.clear();
  for (const std::string& line : damaged) g_registry.damaged.push_back(Fold(line));
  BuildIndex();
  g_registry.loaded = true;
}

void EnsureLoaded() {
  if (g_registry.loaded) return;
  // No store yet reads as an empty one; reading alone makes no files.
  if (!Settings_Path().empty() && !File_PathTaken(Settings_Path())) {
    Settings_Clear();
    BuildIndex();
    g_registry.loaded = true;
    return;
  }
  TStoreLock lock(Settings_Path());
  ReadStore();
}

void Apply(const TRegistryChange& change, const std::string& entry) {
  std::string folded = Fold(entry);
  auto it = g_registry.index.find(folded);
  if (change.value.kind == TRegistryValue::Kind::Missing) {
    if (it == g_registry.index.end()) return;
    Settings_Remove(it->second);
    g_registry.index.erase(it);
    return;
  }
  // An existing value keeps the spelling it was first written with.
  if (it == g_registry.index.end()) it = g_registry.index.emplace(folded, entry).first;
  Settings_Set(it->second, EncodeValue(change.value));
}

}  // namespace

TRegistryRoot Registry_RootFromNumber(int32_t n) {
  switch (n) {
    case 1:
      return TRegistryRoot::LocalMachine;
    case 2:
      return TRegistryRoot::ClassesRoot;
    case 3:
      return TRegistryRoot::Users;
    default:
      return TRegistryRoot::CurrentUser;
  }
}

bool Registry_MayBeDamaged(TRegistryRoot root, const std::string& key, const std::string& name) {
  std::string entry;
  if (!EntryName(root, key, name, entry)) return false;
  EnsureLoaded();
  // The key path is the part a damaged line most likely still shows.
  std::string path = Fold(entry.substr(entry.find('\\') + 1, entry.find('\t') - entry.find('\\') - 1));
  for (const std::string& line : g_registry.damaged)
    if (line.find(path) != std::string::npos) return true;
  return false;
}

TRegistryValue Registry_Read(TRegistryRoot root, const std::string& key, const std::string& name) {
  std::string entry;
  if (!EntryName(root, key, name, entry)) return TRegistryValue();
  EnsureLoaded();
  auto it = g_registry.index.find(Fold(entry));
  TRegistryValue value;
  if (it != g_registry.index.end()) DecodeValue(Settings_Get(it->second), value);
  return value;
}

bool Registry_Write(const std::vector<TRegistryChange>& changes) {
  std::vector<std::string> entries(changes.size());
  for (size_t i = 0; i < changes.size(); ++i)
    if (!EntryName(changes[i].root, changes[i].key, changes[i].name, entries[i])) return false;
  const std::string& path = Settings_Path();
  TStoreLock lock(path);
  // What other games wrote since we last looked stays.
  if (path.empty() || g_registry.memoryOnly)
    EnsureLoaded();
  else
    ReadStore();
  for (size_t i = 0; i < changes.size(); ++i) Apply(changes[i], entries[i]);
  std::string error;
  if (path.empty() || !Settings_Save(error)) {
    if (!g_registry.memoryOnly) {
      if (error.empty()) error = "No place for the settings: neither XDG_DATA_HOME nor HOME is set.";
      std::fprintf(stderr, "tessaly: %s Registry changes last only for this run.\n", error.c_str());
    }
    g_registry.memoryOnly = true;
    return false;
  }
  return true;
}

bool Registry_WriteString(TRegistryRoot root, const std::string& key, const std::string& name,
                          const std::string& text) {
  return Registry_Write({{root, key, name, TRegistryValue::String(text)}});
}

bool Registry_WriteReal(TRegistryRoot root, const std::string& key, const std::string& name, double value) {
  return Registry_Write({{root, key, name, TRegistryValue::Real(value)}});
}

void Registry_Forget() {
  g_registry = TRegistryState();
  Settings_Clear();
}
