// End to end under wine: the Windows console's own ways to end.
#include "e2e/e2e_fixture.h"

namespace zim_e2e {
namespace {

TEST_F(E2eTest, Placeholder) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(ShowsScreen(zim(), "title"));
}

}  // namespace
}  // namespace zim_e2e
