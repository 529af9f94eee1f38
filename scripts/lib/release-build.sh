# Sourced by the scripts that run release programs, from the project root: installs
# what is missing, configures the release preset and builds the targets named.
release_build() {
  ./scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target "$@"
}
