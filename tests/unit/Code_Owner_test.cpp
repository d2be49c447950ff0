// Owners: self, other, all, noone, objects and instance ids, for reading,
// writing and the with statement.
#include <gtest/gtest.h>

#include "Code_Fixture.h"

namespace {
// Builds three objects, with obj_child's parent at index 0 (obj_parent), and makes self an
// instance of obj_other. Instances a, b and c are one of each, so self, a, b and c are the four
// live instances.
class CodeOwner : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    AddObject("obj_parent");    // 0
    AddObject("obj_child", 0);  // 1
    AddObject("obj_other");     // 2
    self->objectIndex = 2;
    a = Instance_Create(0);
    b = Instance_Create(1);
    c = Instance_Create(2);
  }

  // Returns -12345 when the variable was never set, so tests can tell "nothing stored" from any
  // stored value. Only the real part is read.
  double Get(CInstance* inst, const char* name) {
    RValue v;
    if (!UserVariable(inst, name, v)) return -12345;
    return v.real;
  }

  CInstance* a = nullptr;
  CInstance* b = nullptr;
  CInstance* c = nullptr;
};

TEST_F(CodeOwner, SelfAndOtherReadAndWriteTheirInstances) {
  CInstance* other = a;
  // a is passed as other. The unqualified v += 10 acts on self, so self.v becomes 11 and the
  // result is 11 + 2 = 13.
  TOutcome o = RunWith("self.v = 1; other.v = 2; v += 10; r = self.v + other.v", self, other);
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_EQ(Get(self, "v"), 11);
  EXPECT_EQ(Get(a, "v"), 2);
  EXPECT_TRUE(SameValue(o.result, Real(13)));
}

// A write through an object owner reaches every live instance of that object and of its
// descendants. A read takes the first live instance.
TEST_F(CodeOwner, ObjectOwnersReachDescendantsAndWritesGoToAll) {
  ASSERT_TRUE(Run("obj_parent.w = 5").ok);
  EXPECT_EQ(Get(a, "w"), 5);
  EXPECT_EQ(Get(b, "w"), 5);  // a child's instance is an instance of the parent
  EXPECT_EQ(Get(c, "w"), -12345);
  ASSERT_TRUE(Run("obj_child.w = 7").ok);
  EXPECT_EQ(Get(a, "w"), 5);
  EXPECT_EQ(Get(b, "w"), 7);
  // Reading takes the first live instance.
  EXPECT_TRUE(SameValue(Value("obj_parent.w"), Real(5)));
  // Marking a counts it as destroyed, so the read falls through to b and gives 7.
  a->marked = true;
  EXPECT_TRUE(SameValue(Value("obj_parent.w"), Real(7)));
  // all skips the marked a and reaches b, c and self.
  ASSERT_TRUE(Run("all.z = 3").ok);
  EXPECT_EQ(Get(a, "z"), -12345);  // destroyed instances are left alone
  EXPECT_EQ(Get(b, "z"), 3);
  EXPECT_EQ(Get(c, "z"), 3);
  EXPECT_EQ(Get(self, "z"), 3);
  EXPECT_TRUE(SameValue(Value("all.z"), Real(3)));
}

TEST_F(CodeOwner, InstanceIdsNooneAndMissingOwners) {
  std::string byId = "(" + std::to_string(c->id) + ").q = 4";
  ASSERT_TRUE(Run(byId).ok);
  EXPECT_EQ(Get(c, "q"), 4);
  // A missing instance: nothing is stored and the assignment succeeds.
  EXPECT_TRUE(Run("(100123).q = 5").ok);
  c->marked = true;
  // With c marked, writing by its id still succeeds but stores nothing, and reading by that id
  // fails.
  EXPECT_TRUE(Run(byId).ok);
  EXPECT_NE(Run("r = (" + std::to_string(c->id) + ").q").error.find("Unknown variable q"), std::string::npos);
  // noone and negative ids such as -8 refuse assignment. Reading through noone gives the
  // unknown-variable message instead.
  EXPECT_EQ(Run("noone.q = 5").error,
            "Error in code at line 1:\r   noone.q = 5\r\rat position 1: Cannot assign to the variable");
  EXPECT_NE(Run("r = noone.q").error.find("Unknown variable q"), std::string::npos);
  EXPECT_NE(Run("(-8).q = 1").error.find("Cannot assign to the variable"), std::string::npos);
  // Owners can be computed.
  ASSERT_TRUE(Run("o = " + std::to_string(b->id) + "; o.t = 9; r = o.t").ok);
  EXPECT_EQ(Get(b, "t"), 9);
}

// Inside with (all), other is the instance that ran the with. So n counts four visits, and seen
// holds self's id on every instance.
TEST_F(CodeOwner, WithVisitsEachLiveInstanceWithOtherAsTheCaller) {
  TOutcome o = Run("n = 0; with (all) { y2 = 1; other.n += 1; seen = other.id }");
  ASSERT_TRUE(o.ok) << o.error;
  for (CInstance* i : {self, a, b, c}) {
    EXPECT_EQ(Get(i, "y2"), 1);
    EXPECT_EQ(Get(i, "seen"), self->id);
  }
  EXPECT_EQ(Get(self, "n"), 4);
}

// The tests trace like this. obj_parent visits a and b, giving k = 2, and never visits c. break
// stops after one visit, giving 1. continue skips the += 100 on each of the four visits, giving 4.
// exit ends the whole run, so k = 50 never executes and k stays 1.
TEST_F(CodeOwner, WithOverAnObjectAndBreakContinueExit) {
  ASSERT_TRUE(Run("k = 0; with (obj_parent) { other.k += 1; mark = 1 }").ok);
  EXPECT_EQ(Get(self, "k"), 2);
  EXPECT_EQ(Get(c, "mark"), -12345);
  ASSERT_TRUE(Run("k = 0; with (all) { other.k += 1; break }").ok);
  EXPECT_EQ(Get(self, "k"), 1);
  ASSERT_TRUE(Run("k = 0; with (all) { other.k += 1; continue; other.k += 100 }").ok);
  EXPECT_EQ(Get(self, "k"), 4);
  TOutcome e = Run("k = 0; with (all) { other.k += 1; exit } k = 50");
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(Get(self, "k"), 1);
  // In the single-instance forms break acts on the enclosing loop.
  ASSERT_TRUE(Run("k = 0; repeat 5 { k += 1; with (self) break }").ok);
  EXPECT_EQ(Get(self, "k"), 1);
}

// The run is given b as other, so with (other) writes p on b with self's id. In with (self), other
// becomes self, so p2 also holds self's id.
TEST_F(CodeOwner, WithSingleInstanceForms) {
  CInstance* other = b;
  ASSERT_TRUE(RunWith("with (other) { p = other.id }", self, other).ok);
  EXPECT_EQ(Get(b, "p"), self->id);
  ASSERT_TRUE(RunWith("with (self) { p2 = other.id }", self, other).ok);
  EXPECT_EQ(Get(self, "p2"), self->id);  // other becomes the self that ran the with
  ASSERT_TRUE(Run("with (" + std::to_string(a->id) + ") p3 = 1").ok);
  EXPECT_EQ(Get(a, "p3"), 1);
  // noone and an id with no instance run the body on nothing, so self gets no p4.
  EXPECT_TRUE(Run("with (noone) p4 = 1; with (100999) p4 = 1").ok);
  EXPECT_EQ(Get(self, "p4"), -12345);
  EXPECT_NE(Run("with (local) p5 = 1").error.find("Cannot use local in with statement."), std::string::npos);
  EXPECT_NE(Run("with (global) p5 = 1").error.find("Cannot use global in with statement."),
            std::string::npos);
  EXPECT_NE(Run("with ('x') p5 = 1").error.find("Object id expected"), std::string::npos);
}

// Replaces instance_create and instance_destroy for this test. create makes an instance of the
// object in args[2], and destroy marks the calling instance.
TEST_F(CodeOwner, WithSkipsInstancesCreatedOrDestroyedDuringIt) {
  CHandlerOverride create("instance_create",
                          [](CInstance*, CInstance*, int32_t, RValue& r, const RValue* args) {
                            r.SetReal(Instance_Create(static_cast<int32_t>(args[2].real))->id);
                          });
  CHandlerOverride destroy("instance_destroy", [](CInstance* s, CInstance*, int32_t, RValue&, const RValue*) {
    s->marked = true;
  });
  // Each visited instance makes a new one; the new ones are not visited.
  ASSERT_TRUE(Run("with (all) { instance_create(0, 0, 2); visited = 1 }").ok);
  // Four instances were visited and four were created, giving 8. The created ones sit at indexes 4
  // to 7, and none carries visited.
  EXPECT_EQ(Instance_Count(), 8);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(Get(Instance_At(i), "visited"), -12345);
  // An instance destroyed before its turn is skipped.
  std::string kill = "with (all) { if id == " + std::to_string(a->id) + " with (" + std::to_string(b->id) +
                     ") instance_destroy(); hit = 1 }";
  ASSERT_TRUE(Run(kill).ok);
  EXPECT_EQ(Get(a, "hit"), 1);
  EXPECT_EQ(Get(b, "hit"), -12345);
  EXPECT_EQ(Get(c, "hit"), 1);
}

TEST_F(CodeOwner, LocalsAndResultStayThoseOfTheRunningCode) {
  // A local declared before the with keeps counting across all four visits. The run's result is
  // the last assignment, even one made on another instance.
  TOutcome o = Run("var cnt; cnt = 0; with (all) cnt += 1; r = cnt");
  ASSERT_TRUE(o.ok) << o.error;
  EXPECT_TRUE(SameValue(o.result, Real(4)));
  TOutcome last = Run("with (obj_other) last = 'from with'");
  EXPECT_TRUE(SameValue(last.result, Str("from with")));
}
}  // namespace
