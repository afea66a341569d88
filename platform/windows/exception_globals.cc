// zim.exe without a threads library for its exceptions. The C++ runtime
// keeps what it knows of the exceptions being handled (those caught, the
// count of those not yet caught) once per thread, and with this compiler
// it reaches that per-thread store through emulated thread-local storage,
// which links a whole POSIX threads library (about 22 KB of zim.exe). zim
// throws and catches on its main thread only (the pipe reader's and the
// control handler's threads throw nothing they would catch), so one store
// serves. Should the runtime's own definitions be needed for something
// else, the link fails on two definitions rather than going on quietly.
#include <cxxabi.h>

namespace {

// The store's layout as the C++ ABI gives it: the innermost caught
// exception, and the number of exceptions thrown and not yet caught.
struct ExceptionGlobals {
  void* caught_exceptions;
  unsigned int uncaught_exceptions;
};

ExceptionGlobals globals{nullptr, 0};

}  // namespace

namespace __cxxabiv1 {

extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept {
  return reinterpret_cast<__cxa_eh_globals*>(&globals);
}

extern "C" __cxa_eh_globals* __cxa_get_globals_fast() noexcept {
  return reinterpret_cast<__cxa_eh_globals*>(&globals);
}

}  // namespace __cxxabiv1
