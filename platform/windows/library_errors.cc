// zim.exe without the C++ runtime's old string type. The containers report
// a misuse (an index beyond the end, a size beyond the largest) through the
// runtime's std::__throw_* functions, and the runtime's own versions build
// their std::logic_error and std::runtime_error messages with a second,
// reference-counted string type whose code takes about 30 KB of zim.exe.
// These throw the same standard exceptions where those need no message,
// and otherwise a LibraryError with the same message (what()): nothing in
// zim throws them on purpose or catches them by type; the session's last
// resort (RunProgram) reports what() as before. Should the runtime's own
// definitions be needed for something else, the link fails on two
// definitions rather than going on quietly.
#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>

namespace {

class LibraryError : public std::exception {
 public:
  explicit LibraryError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

[[noreturn]] void Throw(const char* message) {
  throw LibraryError(message);
}

}  // namespace

namespace std {

void __throw_bad_exception() {
  throw bad_exception();
}
void __throw_bad_alloc() {
  throw bad_alloc();
}
void __throw_bad_array_new_length() {
  throw bad_array_new_length();
}
void __throw_bad_cast() {
  throw bad_cast();
}
void __throw_bad_typeid() {
  throw bad_typeid();
}
void __throw_logic_error(const char* message) {
  Throw(message);
}
void __throw_domain_error(const char* message) {
  Throw(message);
}
void __throw_invalid_argument(const char* message) {
  Throw(message);
}
void __throw_length_error(const char* message) {
  Throw(message);
}
void __throw_out_of_range(const char* message) {
  Throw(message);
}
void __throw_runtime_error(const char* message) {
  Throw(message);
}
void __throw_range_error(const char* message) {
  Throw(message);
}
void __throw_overflow_error(const char* message) {
  Throw(message);
}
void __throw_underflow_error(const char* message) {
  Throw(message);
}

// The containers' messages with numbers in them: "%s" and "%zu" filled in,
// "%%" a percent sign, as the runtime's version writes them.
void __throw_out_of_range_fmt(const char* format, ...) {
  std::string message;
  va_list arguments;
  va_start(arguments, format);
  for (const char* c = format; *c != '\0'; ++c) {
    if (c[0] == '%' && c[1] == 's') {
      message += va_arg(arguments, const char*);
      ++c;
    } else if (c[0] == '%' && c[1] == 'z' && c[2] == 'u') {
      message += std::to_string(va_arg(arguments, std::size_t));
      c += 2;
    } else if (c[0] == '%' && c[1] == '%') {
      message += '%';
      ++c;
    } else {
      message += *c;
    }
  }
  va_end(arguments);
  Throw(message.c_str());
}

}  // namespace std
