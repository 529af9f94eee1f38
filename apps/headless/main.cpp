// Headless runner: plays the game without a window (soak runs, benchmarks, CI).
#include <cstdio>

int main() {
  std::puts("tessary headless runner: the game loop arrives with the gameplay screens");
  return 0;
}
