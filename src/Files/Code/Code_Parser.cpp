// The parser.
#include "Code_Parser.h"

#include <algorithm>

#include "Code_Function.h"
#include "Code_Variable.h"

namespace {
// The one message for both nesting limits: statement and primary recursion deeper than
// kMaxParseNesting, and a tree taller than kMaxTreeHeight.
const char* const kTooDeep = "Code too deeply nested.";

// A recursive-descent parser over resolved tokens. It records only the first error. After that,
// each rule returns whatever partial node it has, and callers stop as soon as they see failed.
class CParser {
 public:
  explicit CParser(const RTokenList2& tokens) : t_(tokens) {}

  // Once set, failed stays true, and errorPosition and errorMessage keep the first failure,
  // because Fail ignores later calls.
  bool failed = false;
  int32_t errorPosition = 0;
  std::string errorMessage;

  // There are three program shapes. No tokens gives an empty-program node. A leading `{` makes
  // that block the whole program, so `{a=1} b=2` fails at b. Otherwise statements are gathered
  // into a block until the end token.
  void Program(RToken& root) {
    if (Kind() == kTokEnd) {
      root.kind = kNodeEmptyProgram;
      root.position = Pos();
      return;
    }
    if (Kind() == kTokBegin) {
      Block(root);
      if (!failed && Kind() != kTokEnd) Fail(Pos(), "Program ends before end of the code.");
      return;
    }
    root.kind = kNodeBlock;
    root.position = Pos();
    while (!failed && Kind() != kTokEnd) Adopt(root, Statement());
  }

  // An empty expression compiles to the constant 0.
  void ExpressionRoot(RToken& root) {
    if (Kind() == kTokEnd) {
      root.kind = kNodeConstant;
      root.value = RValue(0.0);
      root.position = Pos();
      return;
    }
    root = Expression();
  }

 private:
  int32_t Kind() const { return t_[p_].kind; }
  int32_t Pos() const { return t_[p_].position; }
  // The token list always ends with the end token; never step past it.
  void Advance() {
    // Stays on the last token, so Kind and Pos remain valid even when a rule keeps reading after
    // an error.
    if (p_ + 1 < t_.size()) ++p_;
  }
  bool Accept(int32_t kind) {
    if (Kind() != kind) return false;
    Advance();
    return true;
  }
  void Fail(int32_t position, const char* message) { Fail(position, std::string(message)); }
  void Fail(int32_t position, const std::string& message) {
    if (failed) return;
    failed = true;
    errorPosition = position;
    errorMessage = message;
  }
  // Does nothing once failed, so a rule that goes on after an error neither consumes tokens nor
  // checks anything.
  void Expect(int32_t kind, const char* message) {
    if (!failed && !Accept(kind)) Fail(Pos(), message);
  }

  RToken NewNode(int32_t kind, int32_t position) {
    RToken n;
    n.kind = kind;
    n.position = position;
    return n;
  }
  // Height is one more than the tallest child, so a leaf child of height h lifts the parent to at
  // least h+1. Going over kMaxTreeHeight records the error, but the child is still appended.
  void Adopt(RToken& parent, RToken&& child) {
    parent.height = std::max(parent.height, child.height + 1);
    if (parent.height > kMaxTreeHeight) Fail(child.position, kTooDeep);
    parent.children.push_back(std::move(child));
  }

  // Counts the recursion of the rules that can nest without bound.
  struct TNest {
    CParser& p;
    explicit TNest(CParser& parser) : p(parser) {
      if (++p.depth_ > kMaxParseNesting) p.Fail(p.Pos(), kTooDeep);
    }
    ~TNest() { --p.depth_; }
  };

  // ---- statements ----

  RToken Statement() {
    TNest nest(*this);
    // Skips the body once failed. Any number of trailing semicolons is swallowed after each
    // statement.
    RToken n = failed ? RToken() : StatementBody();
    while (!failed && Kind() == kTokSemicolon) Advance();
    return n;
  }

  RToken StatementBody() {
    int32_t kind = Kind();
    int32_t start = Pos();
    switch (kind) {
      case kTokCall:
        return Call();
      case kTokBegin: {
        RToken n;
        Block(n);
        return n;
      }
      case kTokIf: {
        Advance();
        RToken n = NewNode(kNodeIf, Pos());
        Adopt(n, Expression());
        // `then` is optional. Because the inner Statement tries `else` first, an else binds to the
        // nearest if.
        Accept(kTokThen);
        if (failed) return n;
        Adopt(n, Statement());
        if (!failed && Accept(kTokElse)) Adopt(n, Statement());
        return n;
      }
      case kTokWhile: {
        Advance();
        RToken n = NewNode(kNodeWhile, Pos());
        Adopt(n, Expression());
        Accept(kTokDo);
        if (!failed) Adopt(n, Statement());
        return n;
      }
      // `do` statement `until` expression; the until keyword is required.
      case kTokDo: {
        Advance();
        RToken n = NewNode(kNodeDo, Pos());
        Adopt(n, Statement());
        Expect(kTokUntil, "Keyword until expected.");
        if (!failed) Adopt(n, Expression());
        return n;
      }
      // `for (init cond; step) body`. The init statement already swallows its own semicolons, the
      // loop swallows those after the condition, and the node ends up with four children: init,
      // condition, step and body.
      case kTokFor: {
        Advance();
        RToken n = NewNode(kNodeFor, Pos());
        Expect(kTokOpen, "Symbol ( expected.");
        if (!failed) Adopt(n, Statement());
        if (!failed) Adopt(n, Expression());
        while (!failed && Accept(kTokSemicolon)) {
        }
        if (!failed) Adopt(n, Statement());
        Expect(kTokClose, "Symbol ) expected.");
        if (!failed) Adopt(n, Statement());
        return n;
      }
      case kTokRepeat: {
        Advance();
        RToken n = NewNode(kNodeRepeat, Pos());
        Adopt(n, Expression());
        if (!failed) Adopt(n, Statement());
        return n;
      }
      // The node kind is the token code itself, and the node has no children.
      case kTokExit:
      case kTokBreak:
      case kTokContinue: {
        Advance();
        return NewNode(kind, Pos());
      }
      case kTokWith: {
        Advance();
        RToken n = NewNode(kNodeWith, Pos());
        Adopt(n, Expression());
        Accept(kTokDo);
        if (!failed) Adopt(n, Statement());
        return n;
      }
      case kTokReturn: {
        Advance();
        RToken n = NewNode(kNodeReturn, Pos());
        Adopt(n, Expression());
        return n;
      }
      // The switch body is a flat list of statements. `case` and `default` are ordinary statements
      // among them, so the switch node's children are the expression followed by that list.
      case kTokSwitch: {
        Advance();
        RToken n = NewNode(kNodeSwitch, Pos());
        Adopt(n, Expression());
        Expect(kTokBegin, "Symbol { expected.");
        while (!failed && Kind() != kTokEndBlock) {
          if (Kind() == kTokEnd) {
            Fail(Pos(), "Symbol } expected.");
            break;
          }
          Adopt(n, Statement());
        }
        // Consumes the closing `}`.
        if (!failed) Advance();
        return n;
      }
      // Holds only the case value; the statements that follow become siblings under the switch.
      case kTokCase: {
        Advance();
        RToken n = NewNode(kNodeCase, Pos());
        Adopt(n, Expression());
        Expect(kTokColon, "Symbol : expected.");
        return n;
      }
      case kTokDefault: {
        Advance();
        RToken n = NewNode(kNodeDefault, Pos());
        Expect(kTokColon, "Symbol : expected.");
        return n;
      }
      // Names may be separated by optional commas. `var` with no names gives a node with no
      // children. Each accepted name becomes an empty node carrying its variable id.
      case kTokVar: {
        Advance();
        RToken n = NewNode(kNodeVar, Pos());
        while (!failed && Kind() == kTokVariable) {
          // Ids below kFirstUserVariable are builtins and cannot be declared.
          if (t_[p_].index < kFirstUserVariable) {
            Fail(Pos(), "Cannot redeclare a builtin variable.");
            break;
          }
          RToken name = NewNode(kNodeEmpty, Pos());
          name.index = t_[p_].index;
          Adopt(n, std::move(name));
          Advance();
          Accept(kTokComma);
        }
        return n;
      }
      case kTokSemicolon: {
        Advance();
        return NewNode(kNodeEmpty, start);
      }
      // Reached when a statement is required but the code ran out, as in a trailing `if x`.
      case kTokEnd:
        Fail(start, "Unexpected end of code reached.");
        return RToken();
      default:
        return Assignment();
    }
  }

  // `{` statements `}`; also used for the program's own outer block.
  void Block(RToken& n) {
    Advance();
    n = NewNode(kNodeBlock, Pos());
    while (!failed && Kind() != kTokEndBlock) {
      if (Kind() == kTokEnd) {
        Fail(Pos(), "Symbol } expected.");
        return;
      }
      Adopt(n, Statement());
    }
    if (!failed) Advance();
  }

  // The target is parsed with Postfix, so qualified and indexed targets like `o.a[1]` work. The
  // operator token is accepted only within two token-code ranges and is stored as the node index.
  // The children are the target and then the value.
  RToken Assignment() {
    int32_t start = Pos();
    RToken target = Postfix();
    if (failed) return target;
    if (target.kind != kNodeVariable) {
      Fail(start, "Variable name expected.");
      return target;
    }
    int32_t op = Kind();
    bool isAssign = (op >= kTokAssign && op <= kTokDivAssign) || (op >= kTokOrAssign && op <= kTokXorAssign);
    if (!isAssign) {
      Fail(Pos(), "Assignment operator expected.");
      return target;
    }
    Advance();
    RToken n = NewNode(kNodeAssign, start);
    n.index = op;
    Adopt(n, std::move(target));
    Adopt(n, Expression());
    return n;
  }

  // ---- expressions ----

  template <class Next>
  RToken BinaryLevel(Next next, std::initializer_list<int32_t> ops) {
    RToken left = (this->*next)();
    for (;;) {
      if (failed) return left;
      int32_t op = Kind();
      if (std::find(ops.begin(), ops.end(), op) == ops.end()) return left;
      Advance();
      RToken n = NewNode(kNodeBinary, left.position);
      n.index = op;
      Adopt(n, std::move(left));
      Adopt(n, (this->*next)());
      left = std::move(n);
    }
  }

  // Precedence from loosest: logical, comparison, bitwise, shift, additive, multiplicative, then
  // postfix and unary. The three logical operators share one level and group left to right.
  RToken Expression() { return BinaryLevel(&CParser::Comparison, {kTokAnd, kTokOr, kTokXor}); }
  RToken Comparison() {
    // kTokAssign is listed here, so inside an expression `a = b` is a comparison. As a statement,
    // Postfix stops before `=` and Assignment takes it.
    return BinaryLevel(&CParser::Bitwise, {kTokAssign, kTokLess, kTokLessEqual, kTokEqual, kTokNotEqual,
                                           kTokGreaterEqual, kTokGreater});
  }
  RToken Bitwise() { return BinaryLevel(&CParser::Shift, {kTokBitOr, kTokBitAnd, kTokBitXor}); }
  RToken Shift() { return BinaryLevel(&CParser::Additive, {kTokShiftLeft, kTokShiftRight}); }
  RToken Additive() { return BinaryLevel(&CParser::Multiplicative, {kTokPlus, kTokMinus}); }
  RToken Multiplicative() {
    return BinaryLevel(&CParser::Postfix, {kTokTimes, kTokDivide, kTokDiv, kTokMod});
  }

  // In `a.b.c`, each `.` must be followed by a variable. The expression parsed so far replaces
  // that variable's placeholder owner in child 0.
  RToken Postfix() {
    RToken n = Primary();
    while (!failed && Kind() == kTokDot) {
      Advance();
      RToken owner = std::move(n);
      n = Variable();
      if (failed) return n;
      // The expression so far becomes the owner, in place of "unqualified".
      n.height = 1;
      // Height is recomputed from the index children and the new owner, since the placeholder's
      // height no longer counts.
      for (size_t i = 1; i < n.children.size(); ++i) n.height = std::max(n.height, n.children[i].height + 1);
      n.children[0] = std::move(owner);
      n.height = std::max(n.height, n.children[0].height + 1);
      if (n.height > kMaxTreeHeight) Fail(n.position, kTooDeep);
    }
    return n;
  }

  RToken Primary() {
    TNest nest(*this);
    if (failed) return RToken();
    int32_t start = Pos();
    switch (Kind()) {
      case kTokConstant: {
        RToken n = NewNode(kNodeConstant, start);
        n.value = t_[p_].value;
        Advance();
        return n;
      }
      case kTokCall:
        return Call();
      case kTokVariable:
        return Variable();
      // Parentheses return the inner node itself, with no wrapper node.
      case kTokOpen: {
        Advance();
        RToken n = Expression();
        Expect(kTokClose, "Symbol ) expected.");
        return n;
      }
      // The operand is a Postfix, so `-a.b` negates a.b and `-a * b` is (-a) * b. Repeated
      // prefixes recurse through Primary and are counted by TNest.
      case kTokNot:
      case kTokPlus:
      case kTokMinus:
      case kTokBitNot: {
        RToken n = NewNode(kNodeUnary, start);
        n.index = Kind();
        Advance();
        Adopt(n, Postfix());
        return n;
      }
      default:
        Fail(start, "Unexpected symbol in expression.");
        return RToken();
    }
  }

  RToken Call() {
    int32_t start = Pos();
    if (Kind() != kTokCall) {
      Fail(start, "Function name expected.");
      return RToken();
    }
    RToken n = NewNode(kNodeCall, start);
    n.index = t_[p_].index;
    Advance();
    Expect(kTokOpen, "Symbol ( expected.");
    if (failed) return n;
    // `()` gives no children. After each argument only `)` or `,` may follow, so `f(a,)` fails at
    // `)` as an unexpected symbol.
    if (!Accept(kTokClose)) {
      for (;;) {
        if (Kind() == kTokEnd) {
          Fail(Pos(), "Symbol ) expected.");
          return n;
        }
        Adopt(n, Expression());
        if (failed) return n;
        if (Accept(kTokClose)) break;
        if (Kind() == kTokEnd) {
          Fail(Pos(), "Symbol ) expected.");
          return n;
        }
        if (!Accept(kTokComma)) {
          Fail(Pos(), "Symbol , or ) expected.");
          return n;
        }
      }
    }
    int32_t argc = static_cast<int32_t>(n.children.size());
    // Built-ins with a non-negative count must match it exactly. Scripts, and built-ins whose
    // count is negative, are held only to kMaxCallArguments. The error points at the `)` just
    // consumed.
    int32_t required = n.index < kScriptFunctionBase ? Function_ArgumentCount(n.index) : -1;
    if (argc > kMaxCallArguments || (required >= 0 && argc != required))
      Fail(t_[p_ - 1].position, "Wrong number of arguments to function or script.");
    return n;
  }

  RToken Variable() {
    int32_t start = Pos();
    if (Kind() != kTokVariable) {
      Fail(start, "Variable name expected.");
      return RToken();
    }
    RToken n = NewNode(kNodeVariable, start);
    n.index = t_[p_].index;
    // The owner child is a constant placeholder (kOwnerUnqualified) that Postfix may replace.
    RToken owner = NewNode(kNodeConstant, start);
    owner.value = RValue(double(kOwnerUnqualified));
    Adopt(n, std::move(owner));
    Advance();
    if (!Accept(kTokOpenSquare)) return n;
    // `a[]` is the same as plain `a`; `a[i,j]` gives the children owner, i and j, and a third
    // index fails.
    if (Accept(kTokCloseSquare)) return n;
    for (int count = 1;; ++count) {
      if (Kind() == kTokEnd) {
        Fail(Pos(), "Symbol ] expected.");
        return n;
      }
      if (count > 2) {
        Fail(Pos(), "Only 1- and 2-dimensional arrays are supported.");
        return n;
      }
      Adopt(n, Expression());
      if (failed) return n;
      if (Accept(kTokCloseSquare)) return n;
      if (Kind() == kTokEnd) {
        Fail(Pos(), "Symbol ] expected.");
        return n;
      }
      if (!Accept(kTokComma)) {
        Fail(Pos(), "Symbol , or ] expected.");
        return n;
      }
    }
  }

  // Only a reference is held, so the token list must outlive the parser.
  const RTokenList2& t_;
  size_t p_ = 0;
  int depth_ = 0;
};
}  // namespace

bool Code_Parse(const RTokenList2& tokens, bool expression, RToken& root, int32_t& errorPosition,
                std::string& errorMessage) {
  // root is reset first. An empty token list fails without touching errorPosition or errorMessage,
  // and root may hold a partial tree after any failure.
  root = RToken();
  if (tokens.empty()) return false;
  CParser parser(tokens);
  if (expression)
    parser.ExpressionRoot(root);
  else
    parser.Program(root);
  if (!parser.failed) return true;
  errorPosition = parser.errorPosition;
  errorMessage = parser.errorMessage;
  return false;
}
