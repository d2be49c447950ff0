// Shared libraries that games ship beside their game file, and calls into
// their functions with reals and strings.
//
// Games name their libraries as they would on Windows ("helper.dll",
// sometimes "libs\helper.dll"). A library is looked for in the given folders
// in order, then by the system's own search rules (bare names only); in each
// place the name as written is tried first, then the name with its last
// extension replaced by ".so". A file that is not a shared object for this
// machine (a Windows library shipped beside the native one, a library built
// for another processor) is passed over. Libraries are loaded with their
// symbols kept to themselves and stay loaded until the game's runtime is
// started afresh.
//
// Only entry points this service resolved by name can be called: a call goes
// through a prepared function, never through an address a caller hands in.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A loaded library (opaque).
struct TLibrary;

// Loads the library of that name. Null when nothing loads; problem then says
// in one line which files were found and why none could be loaded, or that
// none was found.
TLibrary* Library_Load(const std::string& name, const std::vector<std::string>& folders,
                       std::string& problem);

// Lets go of every library loaded so far, so that a game played next in this
// process finds them as a fresh process would. Nothing prepared from them may
// be called afterwards.
void Library_UnloadAll();

// How a value crosses into a library function: an 8-byte double, or a
// pointer to zero-terminated bytes.
enum class TLibraryKind : uint8_t { Real, String };
// The most arguments a prepared function can take.
constexpr int kLibraryMaxArguments = 12;

// One argument as the function receives it.
union TLibraryArgument {
  double real;
  const char* text;
};
// What a function gave back: a real, or a string (null when it returned
// none), as its result kind says.
struct TLibraryResult {
  double real = 0;
  const char* text = nullptr;
};

// An entry point with the way to call it (opaque).
struct TLibraryFunction;
// Resolves the exported function and prepares calls to it in the system's C
// convention: up to 4 arguments of any kinds, 5 to 12 reals only. Null when
// the name is not exported or the kinds are outside those limits.
std::shared_ptr<const TLibraryFunction> Library_Prepare(TLibrary* library, const std::string& symbol,
                                                        std::span<const TLibraryKind> arguments,
                                                        TLibraryKind result);
// Calls it with exactly as many arguments as it was prepared with, each of
// its prepared kind. A fault inside the library is not caught.
TLibraryResult Library_Call(const TLibraryFunction& function, const TLibraryArgument* arguments);
// The number of arguments it was prepared with.
int Library_ArgumentCount(const TLibraryFunction& function);
