// The final pass.
#include "Code_FinalPass.h"

#include <unordered_set>

#include "Code_Operator.h"

namespace {
class CFinisher {
 public:
  bool failed = false;
  int32_t errorPosition = 0;
  std::string errorMessage;

  // Depth first, children before their parent, so a declaration only makes
  // the uses after it local.
  void Walk(RToken& n) {
    for (auto& c : n.children) {
      Walk(c);
      if (failed) return;
    }
    switch (n.kind) {
      case kNodeVar:
        // Each child of a var node carries a declared variable id in `index`. The set never
        // shrinks, so the declaration makes that id local for every node walked later, whatever
        // block it is in.
        for (const auto& c : n.children) locals_.insert(c.index);
        break;
      case kNodeVariable:
        Variable(n);
        break;
      case kNodeUnary:
        // Operator_Unary writes its result into the child's value, so Fold then lifts that value
        // into this node. An error is reported at the operand's position.
        if (n.children[0].kind == kNodeConstant) Fold(n, Operator_Unary(n.index, n.children[0].value), 0);
        break;
      case kNodeBinary:
        // Folds only when both operands are already constants. An error is placed at the right
        // operand (child 1), for example the zero of `1 div 0`.
        if (n.children[0].kind == kNodeConstant && n.children[1].kind == kNodeConstant)
          Fold(n, Operator_Binary(n.index, n.children[0].value, n.children[1].value), 1);
        break;
      default:
        break;
    }
  }

 private:
  // Records the error; Walk checks `failed` after each child, so the walk stops at the first
  // failure and only that error is kept.
  void Fail(int32_t position, const std::string& message) {
    failed = true;
    errorPosition = position;
    errorMessage = message;
  }

  void Variable(RToken& n) {
    RToken& owner = n.children[0];
    if (owner.kind != kNodeConstant) return;
    // An unqualified owner becomes the local owner when the id was declared earlier. This happens
    // even for indexed variables, which then stay kind 7.
    if (owner.value.IsReal() && owner.value.real == double(kOwnerUnqualified) && locals_.count(n.index))
      owner.value.real = kOwnerLocal;
    // Only a bare owner with no index expressions can be fixed at compile time.
    if (n.children.size() != 1) return;
    if (owner.value.IsString()) {
      // A string constant owner, as in `"a".x`, cannot name an instance.
      Fail(owner.position, "Left hand side must be a real value.");
      return;
    }
    n.kind = kNodeFixedVariable;
    // For example, an owner constant of -1.0 gives the fixed owner -1 (self).
    n.owner = Value_Round(owner.value.real);
    n.children.clear();
    n.height = 1;
  }

  // The operator has already left its result in the first child's value.
  void Fold(RToken& n, const char* error, size_t errorChild) {
    if (error) {
      Fail(n.children[errorChild].position, error);
      return;
    }
    // The value is moved out before `children.clear()` destroys the child that holds it.
    RValue v = std::move(n.children[0].value);
    n.kind = kNodeConstant;
    n.value = std::move(v);
    n.children.clear();
    n.height = 1;
  }

  // The ids of every variable named by a var node walked so far.
  std::unordered_set<int32_t> locals_;
};
}  // namespace

// Any nodes rewritten before a failure stay rewritten. The error outputs are written only when the
// walk fails.
bool Code_Finish(RToken& root, int32_t& errorPosition, std::string& errorMessage) {
  CFinisher f;
  f.Walk(root);
  if (!f.failed) return true;
  errorPosition = f.errorPosition;
  errorMessage = f.errorMessage;
  return false;
}
