// A program stop: the one way out of the program other than the normal end.
// Thrown by the console (run-time error, break key, end of input, a
// terminating signal) and caught once, in main, where the terminal is
// restored and the exit status returned.
#pragma once

namespace zim {

struct ProgramStop {
  int status = 0;  // the exit status
  int signal = 0;  // nonzero: the signal that ended the program, raised again after restoring
};

}  // namespace zim
