// The program's own allocation operators. Built without the sanitizers (which
// keep new and delete to themselves), with memory.cpp compiled in.
#include "core/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

TEST(AllocationOperators, AreOurs) { EXPECT_TRUE(vsk::ownAllocationOperators()); }

TEST(AllocationOperators, AllocateAndReleaseInAnyMix) {
  memoryTracker().start();
  ASSERT_TRUE(memoryTracker().tracking());
  std::vector<std::unique_ptr<std::string>> strings;
  for (int i = 0; i < 1000; ++i) strings.push_back(std::make_unique<std::string>(static_cast<size_t>(i), 'x'));
  strings.clear();
  int* one = new int(5);
  int* many = new int[100]();
  EXPECT_EQ(*one + many[99], 5);
  delete one;
  delete[] many;
  void* zero1 = ::operator new(0);
  void* zero2 = ::operator new[](0);
  EXPECT_NE(zero1, nullptr);
  EXPECT_NE(zero1, zero2);
  ::operator delete(zero1);
  ::operator delete[](zero2);
  delete static_cast<int*>(nullptr);
  delete[] static_cast<int*>(nullptr);
  memoryTracker().stop();
  delete new int(1);
}

// The ordinary form throws on exhaustion; the nothrow form gives null.
TEST(AllocationOperators, ExhaustionThrowsOrGivesNull) {
  volatile std::size_t huge = SIZE_MAX / 2;
  EXPECT_THROW(static_cast<void>(::operator new(huge)), std::bad_alloc);
  EXPECT_THROW(static_cast<void>(::operator new[](huge)), std::bad_alloc);
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](huge, std::nothrow), nullptr);

  static int calls;
  calls = 0;
  std::set_new_handler([] {
    ++calls;
    std::set_new_handler(nullptr);
  });
  EXPECT_THROW(static_cast<void>(::operator new(huge)), std::bad_alloc);
  EXPECT_EQ(calls, 1);
}
