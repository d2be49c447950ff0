// Reading the JSON of a project with complaints that name the place.
#include "Tool_Json.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ToolJson {

namespace {
// A key is plain when it is non-empty and uses only letters, digits and underscores.
bool IsPlainKey(const std::string& k) {
  if (k.empty()) return false;
  for (char c : k)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}
}  // namespace

TAt TAt::Key(const std::string& k) const {
  std::string step = IsPlainKey(k) ? k : "\"" + k + "\"";
  // A plain key joins with a dot and any other key is quoted in brackets: under "rooms[2]", "name"
  // gives rooms[2].name and "my room" gives rooms[2]["my room"]; at the root, the quoted key
  // stands on its own.
  return {file, path.empty() ? step : IsPlainKey(k) ? path + "." + step : path + "[" + step + "]"};
}

[[noreturn]] void Fail(const TAt& at, const std::string& message) {
  throw TProjectError{at.Text() + ": " + message};
}

std::string TypeName(const json& v) {
  // Integers are tested before the general number test so that they get the more precise name.
  if (v.is_number_integer()) return "an integer";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "text";
  if (v.is_boolean()) return "true/false";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "null";
}

// The child of an object, or nothing when it is missing or null.
std::optional<TNode> Child(const TNode& n, const char* key) {
  // A parent that is not an object yields nothing instead of failing; the caller's type checks
  // report that case.
  if (!n->is_object()) return std::nullopt;
  auto it = n->find(key);
  if (it == n->end() || it->is_null()) return std::nullopt;
  return TNode{&*it, n.at.Key(key)};
}
bool Has(const TNode& n, const char* key) { return Child(n, key).has_value(); }

void Keys(const TNode& n, std::span<const char* const> allowed) {
  if (!n->is_object()) Fail(n.at, "expected an object, found " + TypeName(*n));
  // The first unknown field fails, and the message lists every allowed name.
  for (auto it = n->begin(); it != n->end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (known) continue;
    std::string list;
    for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
    Fail(n.at.Key(it.key()), "unknown field (known fields: " + list + ")");
  }
}

void Keys(const TNode& n, std::initializer_list<const char*> allowed) {
  Keys(n, std::span<const char* const>(allowed.begin(), allowed.size()));
}

int32_t AsInt(const TNode& n) {
  const json& v = *n;
  // Unsigned values need their own branch because they can exceed int64; each branch falls through
  // to the out-of-range failure.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u <= uint64_t(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
  } else if (v.is_number_integer()) {
    int64_t x = v.get<int64_t>();
    if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(x);
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    // A real is accepted only when it is whole and in range, so 3.0 gives 3; 3.5, and any real out
    // of range, fail with the whole-number message.
    if (d == std::floor(d) && d >= std::numeric_limits<int32_t>::min() &&
        d <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(d);
    Fail(n.at, "expected a whole number, found " + v.dump());
  } else {
    Fail(n.at, "expected an integer, found " + TypeName(v));
  }
  Fail(n.at, "the number " + v.dump() + " is out of range");
}

bool AsBool(const TNode& n) {
  if (n->is_boolean()) return n->get<bool>();
  // The integers 0 and 1 are also accepted as false and true.
  if (n->is_number_integer() && (*n == 0 || *n == 1)) return *n == 1;
  Fail(n.at, "expected true or false, found " + TypeName(*n));
}

double AsReal(const TNode& n) {
  if (n->is_number()) return n->get<double>();
  if (n->is_string()) {
    std::string s = n->get<std::string>();
    // These three strings stand for values that JSON numbers cannot hold; any other text fails.
    if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<double>::infinity();
    if (s == "-inf") return -std::numeric_limits<double>::infinity();
  }
  Fail(n.at, "expected a number, found " + TypeName(*n));
}

std::string AsString(const TNode& n) {
  if (!n->is_string()) Fail(n.at, "expected text, found " + TypeName(*n));
  std::string bytes;
  uint32_t bad = 0;
  // The UTF-8 text is converted to single bytes, and the first character that cannot be converted
  // is named as U+XXXX.
  if (!Tool_FromUtf8(n->get<std::string>(), bytes, &bad)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", bad);
    Fail(n.at,
         std::string("the character ") + buf + " cannot be stored in the game (Windows-1252 text only)");
  }
  return bytes;
}

int32_t AsColor(const TNode& n) {
  if (n->is_string()) {
    int32_t c;
    // A string must parse as a colour; any other kind of value goes through AsInt and its checks.
    if (Tool_ParseColor(n->get<std::string>(), c)) return c;
    Fail(n.at, "expected a colour \"#RRGGBB\" or a number, found \"" + n->get<std::string>() + "\"");
  }
  return AsInt(n);
}

std::string NameList(std::span<const TNamedValue> t) {
  std::string s;
  for (const auto& e : t) s += (s.empty() ? "" : ", ") + std::string(e.name);
  return s;
}

int32_t AsEnum(const TNode& n, std::span<const TNamedValue> table) {
  if (n->is_string()) {
    int32_t v;
    // A name is looked up in the table, and an unknown name fails with the list of names; numbers
    // go through AsInt and are not checked against the table.
    if (Tool_ValueOf(table, n->get<std::string>(), v)) return v;
    Fail(n.at, "unknown value \"" + n->get<std::string>() +
                   "\" (expected a number or one of: " + NameList(table) + ")");
  }
  return AsInt(n);
}

int32_t Int(const TNode& n, const char* k, int32_t def) {
  // Only a missing or null field gives def; a field that is present but of the wrong kind still
  // fails.
  auto c = Child(n, k);
  return c ? AsInt(*c) : def;
}
bool Bool(const TNode& n, const char* k, bool def) {
  auto c = Child(n, k);
  return c ? AsBool(*c) : def;
}
double Real(const TNode& n, const char* k, double def) {
  auto c = Child(n, k);
  return c ? AsReal(*c) : def;
}
std::string Str(const TNode& n, const char* k, const std::string& def) {
  auto c = Child(n, k);
  return c ? AsString(*c) : def;
}
int32_t Color(const TNode& n, const char* k, int32_t def) {
  auto c = Child(n, k);
  return c ? AsColor(*c) : def;
}
int32_t Enum(const TNode& n, const char* k, std::span<const TNamedValue> t, int32_t def) {
  auto c = Child(n, k);
  return c ? AsEnum(*c, t) : def;
}

TNode AsList(const TNode& n) {
  // The node comes back unchanged once it is known to be an array, so it keeps its place for later
  // complaints.
  if (!n->is_array()) Fail(n.at, "expected a list, found " + TypeName(*n));
  return n;
}

}  // namespace ToolJson
