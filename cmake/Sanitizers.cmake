# Sanitizer builds: -DZIM_SANITIZE=address,undefined (any list that the
# compiler's -fsanitize= accepts) instruments every target, the tests
# included. Every report is fatal: nothing recovers and carries on.
set(ZIM_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined (empty: none)")

if(ZIM_SANITIZE)
  set(ZIM_SANITIZE_FLAGS -fsanitize=${ZIM_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_compile_options(${ZIM_SANITIZE_FLAGS})
  add_link_options(${ZIM_SANITIZE_FLAGS})
  # GCC's instrumentation makes -Wmaybe-uninitialized report code that is
  # fine in the plain build (here libstdc++'s std::function inside
  # std::regex); the plain builds keep the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  message(STATUS "zim: building with -fsanitize=${ZIM_SANITIZE}")
endif()
