// Waiting for a golden screen in a tmux session.
//
#pragma once

#include <chrono>
#include <string>

#include "e2e/tmux_session.h"
#include "gtest/gtest.h"
#include "support/golden_screen.h"

namespace zim_e2e {

enum class CursorCheck { kCheck, kIgnore };

inline constexpr std::chrono::milliseconds kScreenTimeout{15000};

// Polls the session's screen until it matches the screen file `name`, or the
// timeout has passed; then fails with the side-by-side report.
::testing::AssertionResult ShowsScreen(TmuxSession& session, const std::string& name,
                                       CursorCheck cursor = CursorCheck::kCheck,
                                       std::chrono::milliseconds timeout = kScreenTimeout);

}  // namespace zim_e2e
