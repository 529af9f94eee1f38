# Settings of the web (Emscripten) build, included from the top CMakeLists.txt.

# Emscripten's clang finds no CMake packages under /usr, and -I/usr/include would pull
# glibc's headers into the wasm build: the header-only libraries come through a folder
# of symlinks instead, made here at configure time.
set(TESSARY_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${TESSARY_WEB_INCLUDE}")
foreach(lib nlohmann glm stb)
  if(NOT IS_DIRECTORY "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${TESSARY_WEB_INCLUDE}/${lib}" SYMBOLIC)
endforeach()
foreach(target nlohmann_json::nlohmann_json glm::glm)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE "${TESSARY_WEB_INCLUDE}")
endforeach()

# The game's errors are exceptions; Emscripten turns catching off unless asked.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Clang 14's libc++ has coroutines only in <experimental/coroutine> (platform/core/coro.h),
# and clang warns on every coroutine that this will end with LLVM 15.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Emscripten's JS optimizer needs acorn, which Debian's node-acorn installs outside
# Node's default module path.
set(TESSARY_NODE_PATH "/usr/share/nodejs" CACHE PATH "Node module folder holding acorn for Emscripten's linker")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${TESSARY_NODE_PATH}")

# The page is downloaded before it plays: optimise for size (a tenth smaller compressed
# than -O3, the frame time unchanged to a player).
string(REPLACE "-O3" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
# Link-time optimisation across the game's libraries: inlining and dead code across
# files, a smaller wasm.
add_compile_options(-flto)
add_link_options(-flto)
# libc++'s leaner std::function: a small callable is kept with one shared table of
# operations instead of a class of virtual functions per callable, which halves the
# code each stored lambda adds. The page is linked whole from these sources, so no
# std::function crosses to code built the other way.
add_compile_options(-D_LIBCPP_ABI_OPTIMIZED_FUNCTION)
