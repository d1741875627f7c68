/*
 * Checks how block addresses map to buckets and takes one tracker from idle through tracking and
 * back. The blocks it releases come straight from malloc, not from the tracker.
 */
#include "core/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(MemoryTracker, BucketsOfBlockAddresses) {
  struct Case { std::uintptr_t p; std::uint32_t buckets, bucket; };
  // With 2048 buckets the expected bucket is 2048 minus the address's low eleven bits, wrapped to
  // 0: 0xFF gives 2048 - 255 = 1793. The rows with 1000 buckets do not follow this.
  const Case cases[] = {
      {0, 2048, 0},          {1, 2048, 2047},       {0xFF, 2048, 1793},        {0x100, 2048, 1792},
      {0x12345678, 2048, 392}, {0xFFFFFFFF, 2048, 1}, {0x7f0012345678, 2048, 392}, {0xFFFFFFFF, 1000, 401},
      {1, 1000, 679},
  };
  for (const auto& c : cases) EXPECT_EQ(cMemoryTracker::bucketOf(c.p, c.buckets), c.bucket) << std::hex << c.p;
}

// Every release frees its block whether tracking is on or off (the sanitizers
// report a leak or a double free otherwise); releasing null does nothing.
TEST(MemoryTracker, StartReleaseAndStop) {
  cMemoryTracker t;
  EXPECT_FALSE(t.tracking());
  t.deallocate(std::malloc(16), false);
  t.deallocate(nullptr, false);

  t.start();
  ASSERT_TRUE(t.tracking());
  EXPECT_EQ(t.bucketCount(), 2048u);
  ASSERT_EQ(t.report().size(), 1u);
  EXPECT_EQ(t.report()[0], "XMEMORY_MANAGER Report -------------------------------------------\n\n");
  for (int i = 0; i < 100; ++i) t.deallocate(std::malloc(static_cast<size_t>(i) * 7 + 1), i % 2 == 0);
  t.deallocate(nullptr, true);
  // The hundred blocks were not allocated through the tracker, so releasing them must not take the
  // counts below zero.
  EXPECT_EQ(t.liveCount(), 0u);
  EXPECT_EQ(t.liveBytes(), 0u);

  t.stop();
  EXPECT_FALSE(t.tracking());
  EXPECT_TRUE(t.report().empty());
  t.deallocate(std::malloc(8), true);
  EXPECT_FALSE(t.open(0, 0));
}
