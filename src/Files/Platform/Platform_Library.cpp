// Shared libraries: finding a game's library under the names it was written
// with, loading it, and calling its functions through libffi.
#include "Platform_Library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <ffi.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "Platform_File.h"

namespace {
// The first bytes of an ELF file that tell whether this process can load it.
struct TElfIdentity {
  bool elf = false;
  unsigned char fileClass = 0, byteOrder = 0;
  uint16_t type = 0, machine = 0;
};

// Reads the identity from the header; e_type and e_machine sit at the same
// offsets in 32- and 64-bit files.
TElfIdentity ReadIdentity(const std::string& path, bool& windows) {
  TElfIdentity id;
  windows = false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return id;
  unsigned char head[20] = {};
  ssize_t got = read(fd, head, sizeof head);
  close(fd);
  if (got >= 2 && head[0] == 'M' && head[1] == 'Z') windows = true;
  if (got < static_cast<ssize_t>(sizeof head) || std::memcmp(head, ELFMAG, SELFMAG) != 0) return id;
  id.elf = true;
  id.fileClass = head[EI_CLASS];
  id.byteOrder = head[EI_DATA];
  auto half = [&](int at) {
    return static_cast<uint16_t>(id.byteOrder == ELFDATA2MSB ? (head[at] << 8) | head[at + 1]
                                                             : head[at] | (head[at + 1] << 8));
  };
  id.type = half(16);
  id.machine = half(18);
  return id;
}

// This program's own identity: a library must match it to be loadable.
const TElfIdentity& OwnIdentity() {
  static const TElfIdentity own = [] {
    bool windows = false;
    return ReadIdentity("/proc/self/exe", windows);
  }();
  return own;
}

// Why the file cannot be a library for this process; empty when it can.
std::string Unloadable(const std::string& path) {
  bool windows = false;
  TElfIdentity id = ReadIdentity(path, windows);
  if (windows) return "is a Windows library";
  if (!id.elf) return "is not a shared library";
  const TElfIdentity& own = OwnIdentity();
  if (own.elf &&
      (id.fileClass != own.fileClass || id.byteOrder != own.byteOrder || id.machine != own.machine))
    return "is built for another kind of processor";
  if (id.type != ET_DYN) return "is not a shared library";
  return {};
}

// The names a library is tried under: as written, then with its last
// extension (or none) made ".so".
std::vector<std::string> Variants(const std::string& name) {
  std::vector<std::string> names = {name};
  size_t base = name.find_last_of("/\\");
  base = base == std::string::npos ? 0 : base + 1;
  size_t dot = name.rfind('.');
  std::string so = (dot != std::string::npos && dot > base ? name.substr(0, dot) : name) + ".so";
  if (so != name) names.push_back(so);
  return names;
}

// Every successful load, so that a new game can start without them.
std::vector<void*>& Opened() {
  static std::vector<void*> opened;
  return opened;
}

TLibrary* Keep(void* handle) {
  Opened().push_back(handle);
  return static_cast<TLibrary*>(handle);
}

std::string LastLoadError() {
  const char* e = dlerror();
  return e ? e : "could not be loaded";
}
}  // namespace

TLibrary* Library_Load(const std::string& name, const std::vector<std::string>& folders,
                       std::string& problem) {
  problem.clear();
  if (name.empty()) {
    problem = "a library without a name cannot be loaded";
    return nullptr;
  }
  std::string written = name;
  for (char& c : written)
    if (c == '\\') c = '/';
  const bool absolute = written[0] == '/';
  const bool bare = written.find('/') == std::string::npos;

  std::vector<std::string> places;
  if (absolute) {
    places.push_back("");
  } else {
    for (const std::string& folder : folders) {
      std::string resolved = File_ResolvedPath(folder.empty() ? "." : folder);
      if (resolved.empty()) continue;
      if (std::find(places.begin(), places.end(), resolved) == places.end()) places.push_back(resolved);
    }
  }

  std::string found;  // "file: why" for every file that was there
  auto note = [&](const std::string& path, const std::string& why) {
    found += found.empty() ? "" : "; ";
    found += path + " " + why;
  };
  for (const std::string& place : places) {
    for (const std::string& variant : Variants(written)) {
      std::string path = File_NativePath(place.empty() ? variant : place + "/" + variant);
      if (!File_IsRegular(path)) continue;
      if (std::string why = Unloadable(path); !why.empty()) {
        note(path, why);
        continue;
      }
      if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return Keep(handle);
      note(path, "could not be loaded: " + LastLoadError());
    }
  }
  // The system's own search: its library folders, for bare names only.
  if (bare) {
    for (const std::string& variant : Variants(written)) {
      if (void* handle = dlopen(variant.c_str(), RTLD_NOW | RTLD_LOCAL)) return Keep(handle);
      std::string error = LastLoadError();
      if (error.find("No such file") == std::string::npos)
        note(variant, "(system) could not be loaded: " + error);
    }
  }

  std::string looked;
  for (const std::string& place : places) looked += (looked.empty() ? "" : ", ") + place;
  if (bare) looked += std::string(looked.empty() ? "" : ", ") + "the system's library folders";
  if (found.empty())
    problem = "no file for library \"" + name + "\" was found (looked in " + looked + ")";
  else
    problem = "library \"" + name + "\" could not be loaded: " + found;
  return nullptr;
}

void Library_UnloadAll() {
  std::vector<void*>& opened = Opened();
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) dlclose(*it);
  opened.clear();
}

namespace {
using TDirectCall = TLibraryResult (*)(void (*)(), const TLibraryArgument*);

// Argument i of a call whose string places are the set bits of Mask.
template <unsigned Mask, size_t I>
using TArgument = std::conditional_t<((Mask >> I) & 1u) != 0, const char*, double>;

template <unsigned Mask, size_t I>
TArgument<Mask, I> Pass(const TLibraryArgument& a) {
  if constexpr (((Mask >> I) & 1u) != 0)
    return a.text;
  else
    return a.real;
}

template <typename R, unsigned Mask, size_t... I>
TLibraryResult CallTyped(void (*entry)(), const TLibraryArgument* a, std::index_sequence<I...>) {
  using TFunction = R (*)(TArgument<Mask, I>...);
  TLibraryResult out;
  if constexpr (std::is_same_v<R, double>)
    out.real = reinterpret_cast<TFunction>(entry)(Pass<Mask, I>(a[I])...);
  else
    out.text = reinterpret_cast<TFunction>(entry)(Pass<Mask, I>(a[I])...);
  return out;
}

template <typename R, size_t N, unsigned Mask>
TLibraryResult CallWith(void (*entry)(), const TLibraryArgument* a) {
  return CallTyped<R, Mask>(entry, a, std::make_index_sequence<N>());
}

// The typed calls of N arguments, one per kind combination.
template <typename R, size_t N, unsigned... Masks>
constexpr std::array<TDirectCall, sizeof...(Masks)> CallsOf(std::integer_sequence<unsigned, Masks...>) {
  return {CallWith<R, N, Masks>...};
}

template <typename R>
TDirectCall DirectOf(int count, unsigned mask) {
  static constexpr auto k0 = CallsOf<R, 0>(std::make_integer_sequence<unsigned, 1>());
  static constexpr auto k1 = CallsOf<R, 1>(std::make_integer_sequence<unsigned, 2>());
  static constexpr auto k2 = CallsOf<R, 2>(std::make_integer_sequence<unsigned, 4>());
  static constexpr auto k3 = CallsOf<R, 3>(std::make_integer_sequence<unsigned, 8>());
  static constexpr auto k4 = CallsOf<R, 4>(std::make_integer_sequence<unsigned, 16>());
  switch (count) {
    case 0:
      return k0[mask];
    case 1:
      return k1[mask];
    case 2:
      return k2[mask];
    case 3:
      return k3[mask];
    default:
      return k4[mask];
  }
}

TDirectCall DirectCall(int count, unsigned mask, TLibraryKind result) {
  return result == TLibraryKind::String ? DirectOf<const char*>(count, mask) : DirectOf<double>(count, mask);
}
}  // namespace

struct TLibraryFunction {
  ffi_cif cif{};
  std::array<ffi_type*, kLibraryMaxArguments> types{};
  void (*entry)() = nullptr;
  int count = 0;
  TLibraryKind result = TLibraryKind::Real;
  // Up to four arguments: called through a pointer of the function's own
  // type, the call libffi would make, without its general machinery.
  TDirectCall direct = nullptr;
};

std::shared_ptr<const TLibraryFunction> Library_Prepare(TLibrary* library, const std::string& symbol,
                                                        std::span<const TLibraryKind> arguments,
                                                        TLibraryKind result) {
  if (!library || arguments.size() > static_cast<size_t>(kLibraryMaxArguments)) return nullptr;
  if (arguments.size() > 4)
    for (TLibraryKind kind : arguments)
      if (kind != TLibraryKind::Real) return nullptr;
  dlerror();
  void* address = dlsym(static_cast<void*>(library), symbol.c_str());
  if (!address || dlerror() != nullptr) return nullptr;

  auto f = std::make_shared<TLibraryFunction>();
  f->count = static_cast<int>(arguments.size());
  f->result = result;
  for (int i = 0; i < f->count; ++i)
    f->types[i] = arguments[i] == TLibraryKind::String ? &ffi_type_pointer : &ffi_type_double;
  ffi_type* returns = result == TLibraryKind::String ? &ffi_type_pointer : &ffi_type_double;
  if (ffi_prep_cif(&f->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(f->count), returns, f->types.data()) !=
      FFI_OK)
    return nullptr;
  // An object address becomes a function address here and only here: the one
  // the dynamic loader gave for the exported name.
  f->entry = reinterpret_cast<void (*)()>(address);
  if (f->count <= 4) {
    unsigned mask = 0;
    for (int i = 0; i < f->count; ++i)
      if (arguments[i] == TLibraryKind::String) mask |= 1u << i;
    f->direct = DirectCall(f->count, mask, result);
  }
  return f;
}

TLibraryResult Library_Call(const TLibraryFunction& function, const TLibraryArgument* arguments) {
  if (function.direct) return function.direct(function.entry, arguments);
  // libffi takes the address of each argument's storage; a member of the
  // union lies at the union's own address.
  std::array<void*, kLibraryMaxArguments> values{};
  for (int i = 0; i < function.count; ++i) values[i] = const_cast<TLibraryArgument*>(&arguments[i]);
  union {
    ffi_arg word;
    double real;
    void* pointer;
  } returned{};
  ffi_call(const_cast<ffi_cif*>(&function.cif), function.entry, &returned, values.data());
  TLibraryResult out;
  if (function.result == TLibraryKind::String)
    out.text = static_cast<const char*>(returned.pointer);
  else
    out.real = returned.real;
  return out;
}

int Library_ArgumentCount(const TLibraryFunction& function) { return function.count; }
