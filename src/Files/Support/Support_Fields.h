// A record's fields described once: each member with the name a project gives it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "Support_Stream.h"

// A number with the name a project writes for it.
struct TNamedValue {
  const char* name;
  int32_t value;
};

// A number that a project names from a list (and takes as a number too).
template <class R>
struct TNamedField {
  int32_t R::*member;
  std::span<const TNamedValue> names;
};

// The resources a number field can refer to; a project names them.
enum class TFieldRef { kSprite, kObject };

// A number that refers to a resource (-1 for none).
template <class R>
struct TRefField {
  int32_t R::*member;
  TFieldRef to;
};

// A colour held as a number; a project writes it as "#RRGGBB".
template <class R>
struct TColorField {
  int32_t R::*member;
};

// Code held as text; a project keeps long code in a file of its own whose
// name starts with file.
template <class R>
struct TCodeField {
  std::string R::*member;
  const char* file;
};

// One field of a record R. The file form holds a flag as a boolean, a
// number (named, a colour or not) as an integer, a real as a real and text
// or code as a string; the content fields (pictures, icons, sound data) are read and
// written by the record itself, in their place among the others, and kept
// as files in a project.
template <class R>
struct TField {
  using TContent = std::unique_ptr<CStream> R::*;
  const char* name;
  std::variant<bool R::*, int32_t R::*, double R::*, std::string R::*, TNamedField<R>, TRefField<R>,
               TColorField<R>, TCodeField<R>, TContent>
      member;
};

template <class R>
using TFields = std::span<const TField<R>>;

// Reads the fields of r in order; content(member) reads a content field.
template <class R, class C>
void Fields_Read(CStream& s, R& r, TFields<R> fields, C content) {
  for (const auto& f : fields) {
    if (auto b = std::get_if<bool R::*>(&f.member))
      r.** b = ReadBoolean(s);
    else if (auto i = std::get_if<int32_t R::*>(&f.member))
      r.** i = ReadInteger(s);
    else if (auto d = std::get_if<double R::*>(&f.member))
      r.** d = ReadReal(s);
    else if (auto t = std::get_if<std::string R::*>(&f.member))
      r.** t = ReadString(s);
    else if (auto e = std::get_if<TNamedField<R>>(&f.member))
      r.*e->member = ReadInteger(s);
    else if (auto x = std::get_if<TRefField<R>>(&f.member))
      r.*x->member = ReadInteger(s);
    else if (auto c = std::get_if<TColorField<R>>(&f.member))
      r.*c->member = ReadInteger(s);
    else if (auto g = std::get_if<TCodeField<R>>(&f.member))
      r.*g->member = ReadString(s);
    else
      content(std::get<typename TField<R>::TContent>(f.member));
  }
}

// Writes the fields of r in order; content(member) writes a content field.
template <class R, class C>
void Fields_Write(CStream& s, const R& r, TFields<R> fields, C content) {
  for (const auto& f : fields) {
    if (auto b = std::get_if<bool R::*>(&f.member))
      WriteBoolean(s, r.**b);
    else if (auto i = std::get_if<int32_t R::*>(&f.member))
      WriteInteger(s, r.**i);
    else if (auto d = std::get_if<double R::*>(&f.member))
      WriteReal(s, r.**d);
    else if (auto t = std::get_if<std::string R::*>(&f.member))
      WriteString(s, r.**t);
    else if (auto e = std::get_if<TNamedField<R>>(&f.member))
      WriteInteger(s, r.*e->member);
    else if (auto x = std::get_if<TRefField<R>>(&f.member))
      WriteInteger(s, r.*x->member);
    else if (auto c = std::get_if<TColorField<R>>(&f.member))
      WriteInteger(s, r.*c->member);
    else if (auto g = std::get_if<TCodeField<R>>(&f.member))
      WriteString(s, r.*g->member);
    else
      content(std::get<typename TField<R>::TContent>(f.member));
  }
}

// For records without content fields.
struct TNoContent {
  template <class M>
  void operator()(M) const {}
};

// The same fields with the one named moved to stand just before the one
// named before: for a project that names fields in an order of its own.
template <class R>
std::vector<TField<R>> Fields_Moved(TFields<R> fields, const char* moved, const char* before) {
  std::vector<TField<R>> out(fields.begin(), fields.end());
  auto at = [&](const char* name) {
    for (size_t i = 0; i < out.size(); ++i)
      if (std::string(out[i].name) == name) return i;
    return out.size();
  };
  size_t from = at(moved);
  if (from == out.size() || at(before) == out.size() || std::string(moved) == before) return out;
  TField<R> f = out[from];
  out.erase(out.begin() + from);
  out.insert(out.begin() + at(before), f);
  return out;
}
