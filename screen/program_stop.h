// A program stop: the one way out of the program other than the normal end.
// Thrown by the console (a run-time error, the break key, the end of input)
// once its text is on the screen, and caught once, at the edge of the core,
// which then reports the session ended with this status.
#pragma once

namespace zim {

struct ProgramStop {
  int status = 0;  // the exit status
};

}  // namespace zim
