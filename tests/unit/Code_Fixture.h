// A clean script-language world for the Code_* tests: one instance to run
// code with, scripts and objects on demand, and every reported error kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Script_Main.h"
#include "Files/Platform/Platform_Window.h"
#include "Files/Run/Run_Prepare.h"
#include "Files/Support/Support_Error.h"
#include "Files/Values/Variable_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Instance_Main.h"
#include "Files/World/Object_Main.h"
#include "Files/World/Option_Main.h"
#include "Files/World/Sprite_Main.h"
#include "Runner_Reset.h"

struct TReported {
  std::string message;
  bool fatal;
};

inline std::vector<TReported>& Reported() {
  static std::vector<TReported> list;
  return list;
}

class CodeTest : public ::testing::Test {
 protected:
  struct TOutcome {
    bool compiled = false;
    bool ok = false;
    RValue result;
    std::string error;  // the composed message of a failed compile or run
  };

  void SetUp() override {
    Platform_SetHeadless(true);
    Runtime_Reset();
    Options.displayErrors = false;
    Options.writeErrors = false;
    Reported().clear();
    Error_SetEcho([](const std::string& m, bool fatal) { Reported().push_back({m, fatal}); });
    self = Instance_Create(0);
  }

  void TearDown() override {
    Error_SetEcho(nullptr);
    Runtime_Reset();
  }

  // Compiles and runs a program with self as self and other.
  TOutcome Run(const std::string& text) { return RunWith(text, self, self); }

  TOutcome RunWith(const std::string& text, CInstance* s, CInstance* o) {
    TOutcome out;
    CCode code(text, false);
    out.compiled = code.Compile();
    if (!out.compiled) {
      out.error = ErrorState.message;
      return out;
    }
    out.ok = Code_Run(s, o, code, out.result);
    if (!out.ok) out.error = ErrorState.message;
    return out;
  }

  // The message of a failed compile, or "" when it compiles.
  std::string CompileError(const std::string& text, bool expression = false) {
    CCode code(text, expression);
    return code.Compile() ? std::string() : ErrorState.message;
  }

  // The value of an expression evaluated with self.
  RValue Value(const std::string& expression) {
    CCode code(expression, true);
    EXPECT_TRUE(code.Compile()) << expression << ": " << ErrorState.message;
    RValue v;
    EXPECT_TRUE(Code_Run(self, self, code, v)) << expression << ": " << ErrorState.message;
    return v;
  }

  void AddScript(const std::string& name, const std::string& text) {
    int i = Scripts.Count();
    Scripts.Resize(i + 1);
    Scripts.items[i] = std::make_unique<CScript>();
    Scripts.items[i]->text = text;
    Scripts.names[i] = name;
  }

  void AddObject(const std::string& name, int32_t parent = -1) {
    int i = Objects.Count();
    Objects.Resize(i + 1);
    Objects.items[i] = std::make_unique<CObject>();
    Objects.items[i]->parent = parent;
    Objects.names[i] = name;
  }

  // A user variable of an instance, as the list holds it.
  static bool UserVariable(CInstance* inst, const std::string& name, RValue& out, int32_t index = 0) {
    return inst->variables.Get(Variable_Id(name), index, out);
  }

  CInstance* self = nullptr;
};

// Temporarily binds a handler to a registered function name.
class CHandlerOverride {
 public:
  CHandlerOverride(const char* name, TBuiltinHandler handler) : name_(name) {
    int32_t i = Function_Find(name);
    saved_ = i >= 0 ? Function_Table()[i].handler : nullptr;
    Function_SetHandler(name, handler);
  }
  ~CHandlerOverride() { Function_SetHandler(name_, saved_); }

 private:
  const char* name_;
  TBuiltinHandler saved_;
};

inline RValue Real(double d) { return RValue(d); }
inline RValue Str(const char* s) { return RValue(s); }

inline bool SameValue(const RValue& a, const RValue& b) {
  return a.kind == b.kind && (a.IsString() ? a.str == b.str : a.real == b.real);
}

inline std::string Show(const RValue& v) {
  return v.IsString() ? "\"" + v.str + "\"" : std::to_string(v.real);
}
