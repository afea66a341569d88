// The terminal program runs every end-to-end session.
#include "e2e/e2e_fixture.h"

namespace zim_e2e {

const char* SessionNotRunHere(const ::testing::TestInfo&) {
  return nullptr;
}

}  // namespace zim_e2e
