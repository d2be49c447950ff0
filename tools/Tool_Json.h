// Reading the JSON of a project: values taken with the file and the way to
// them inside, so that every complaint names where it is.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "Tool_Project.h"

namespace ToolJson {

using json = nlohmann::json;

// A project that cannot be built; the message names the place.
struct TProjectError {
  std::string message;
};

// Where a value sits: the project file it came from and the way to it inside.
struct TAt {
  std::string file;
  std::string path;
  TAt Key(const std::string& k) const;
  TAt Index(size_t i) const { return {file, path + "[" + std::to_string(i) + "]"}; }
  std::string Text() const { return path.empty() ? file : file + ": " + path; }
};

// Throws the message, prefixed with where.
[[noreturn]] void Fail(const TAt& at, const std::string& message);

// A value with its place.
struct TNode {
  const json* j;
  TAt at;
  const json& operator*() const { return *j; }
  const json* operator->() const { return j; }
};

// "an integer", "text", "a list" and so on, for complaints.
std::string TypeName(const json& v);

// The child of an object, or nothing when it is missing or null.
std::optional<TNode> Child(const TNode& n, const char* key);
bool Has(const TNode& n, const char* key);

// Fails unless n is an object whose fields are all among the allowed.
void Keys(const TNode& n, std::span<const char* const> allowed);
void Keys(const TNode& n, std::initializer_list<const char*> allowed);

// A value of a kind, or a failure that says what was found instead.
int32_t AsInt(const TNode& n);
bool AsBool(const TNode& n);
double AsReal(const TNode& n);
std::string AsString(const TNode& n);  // as Windows-1252 bytes
int32_t AsColor(const TNode& n);       // "#RRGGBB" or a number
std::string NameList(const TNameTable& t);
int32_t AsEnum(const TNode& n, const TNameTable& table);  // a name of the table or a number
TNode AsList(const TNode& n);

// A field of an object, or def when it is missing or null.
int32_t Int(const TNode& n, const char* k, int32_t def);
bool Bool(const TNode& n, const char* k, bool def);
double Real(const TNode& n, const char* k, double def);
std::string Str(const TNode& n, const char* k, const std::string& def);
int32_t Color(const TNode& n, const char* k, int32_t def);
int32_t Enum(const TNode& n, const char* k, const TNameTable& t, int32_t def);

}  // namespace ToolJson
