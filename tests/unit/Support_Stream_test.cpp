// The data stream: primitives, blocks and the descrambler.
#include "Files/Support/Support_Stream.h"

#include <gtest/gtest.h>

TEST(Stream, IntegerRoundTrip) {
  CStream s;
  WriteInteger(s, -5);
  s.Seek(0);
  EXPECT_EQ(ReadInteger(s), -5);
}
