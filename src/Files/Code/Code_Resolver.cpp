// Name resolution.
#include "Code_Resolver.h"

#include "Code_Constant.h"
#include "Code_Function.h"
#include "Code_Main.h"
#include "Code_Variable.h"
#include "Script_Main.h"

// Built-ins take precedence over a script of the same name. A script's code is kScriptFunctionBase
// plus its index.
int32_t Code_FindFunction(const std::string& name) {
  int32_t f = Function_Find(name);
  if (f >= 0) return f;
  int32_t s = Scripts.Find(name);
  return s >= 0 ? kScriptFunctionBase + s : -1;
}

// Emits exactly one token per input, in order and with the same positions. On an unknown function
// it stops and leaves out partly filled.
bool Code_Resolve(const RTokenList1& in, RTokenList2& out, int32_t& errorPosition,
                  std::string& errorMessage) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const RToken1& t = in[i];
    RToken2 r;
    r.kind = t.kind;
    r.position = t.position;
    switch (t.kind) {
      case kTokName:
        // A name counts as a call only when the next token is `(`, and this is checked before
        // constants, so `pi(` is looked up as a function.
        if (i + 1 < in.size() && in[i + 1].kind == kTokOpen) {
          r.kind = kTokCall;
          r.index = Code_FindFunction(t.text);
          if (r.index < 0) {
            errorPosition = t.position;
            errorMessage = "Unknown function or script: " + t.text;
            return false;
          }
        } else if (Constant_Find(t.text, r.value)) {
          r.kind = kTokConstant;
        } else {
          r.kind = kTokVariable;
          r.index = Variable_Id(t.text);
        }
        break;
      case kTokNumber:
        r.kind = kTokConstant;
        r.value = RValue(Code_NumberValue(t.text));
        break;
      case kTokString:
        r.kind = kTokConstant;
        r.value = RValue(t.text);
        break;
      default:
        break;
    }
    out.push_back(std::move(r));
  }
  return true;
}
