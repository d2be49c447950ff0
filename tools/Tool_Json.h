// Reading the JSON of a project: values taken with the file and the way to
// them inside, so that every complaint names where it is.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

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
std::string NameList(std::span<const TNamedValue> t);
int32_t AsEnum(const TNode& n, std::span<const TNamedValue> table);  // a name of the table or a number
TNode AsList(const TNode& n);

// A field of an object, or def when it is missing or null.
int32_t Int(const TNode& n, const char* k, int32_t def);
bool Bool(const TNode& n, const char* k, bool def);
double Real(const TNode& n, const char* k, double def);
std::string Str(const TNode& n, const char* k, const std::string& def);
int32_t Color(const TNode& n, const char* k, int32_t def);
int32_t Enum(const TNode& n, const char* k, std::span<const TNamedValue> t, int32_t def);

// The fields an object may have: the extra ones, then those of the record
// that are not content fields.
template <class R>
std::vector<const char*> FieldKeys(std::initializer_list<const char*> extra, TFields<R> fields,
                                   std::initializer_list<const char*> after = {}) {
  std::vector<const char*> keys(extra);
  for (const auto& f : fields)
    if (!std::holds_alternative<typename TField<R>::TContent>(f.member)) keys.push_back(f.name);
  keys.insert(keys.end(), after);
  return keys;
}

// The fields of a record that the object gives, in the record's order, each
// keeping the record's value when missing; other(name, field) takes a
// content field, and a reference or code when it can (else they are read
// as a number and as text).
template <class R, class C>
void Fields(const TNode& n, R& r, TFields<R> fields, C other) {
  for (const auto& f : fields) {
    const char* k = f.name;
    std::visit(TOverloaded{
                   [&](bool R::*m) { r.*m = Bool(n, k, r.*m); },
                   [&](int32_t R::*m) { r.*m = Int(n, k, r.*m); },
                   [&](double R::*m) { r.*m = Real(n, k, r.*m); },
                   [&](std::string R::*m) { r.*m = Str(n, k, r.*m); },
                   [&](const TNamedField<R>& e) { r.*e.member = Enum(n, k, e.names, r.*e.member); },
                   [&](const TColorField<R>& e) { r.*e.member = Color(n, k, r.*e.member); },
                   [&](const TCodeField<R>& e) {
                     if constexpr (std::is_invocable_v<C&, const char*, const TCodeField<R>&>)
                       other(k, e);
                     else
                       r.*e.member = Str(n, k, r.*e.member);
                   },
                   [&](const TRefField<R>& e) {
                     if constexpr (std::is_invocable_v<C&, const char*, const TRefField<R>&>)
                       other(k, e);
                     else
                       r.*e.member = Int(n, k, r.*e.member);
                   },
                   [&](typename TField<R>::TContent m) {
                     if constexpr (std::is_invocable_v<C&, const char*, typename TField<R>::TContent>)
                       other(k, m);
                   },
               },
               f.member);
  }
}

}  // namespace ToolJson
