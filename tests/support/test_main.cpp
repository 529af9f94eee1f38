#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
#ifdef __EMSCRIPTEN__
  // Worker jobs still pending (a long video's end) would keep Node running until due.
  emscripten_force_exit(result);
#endif
  return result;
}
