#include "platform/win32/cores.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace {

// The count follows the affinity mask, as `taskset` leaves it, not the
// machine's cores.
TEST(CoresTest, TheAffinityMaskBoundsTheCores) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  const unsigned all = zcwin32::UsableCores();
  EXPECT_GE(all, 1u);
  EXPECT_LE(all, static_cast<unsigned>(CPU_COUNT(&before)));
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(zcwin32::UsableCores(), 1u);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(zcwin32::UsableCores(), all);
}

}  // namespace
