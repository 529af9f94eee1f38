// Reads a fuzzer's bytes as a stream of small decisions. Past the end every read gives
// zero, so any input, however short, is a whole script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

  bool Empty() const { return _pos >= _size; }
  std::uint8_t Byte() { return _pos < _size ? _data[_pos++] : 0; }
  std::uint16_t Word() {
    const std::uint16_t lo = Byte();
    return static_cast<std::uint16_t>(lo | (Byte() << 8));
  }
  // A value in [0, n); n > 0.
  unsigned Pick(unsigned n) { return Byte() % n; }
  bool Flag() { return (Byte() & 1) != 0; }
  // Up to `maxLength` bytes, length first.
  std::string Text(std::size_t maxLength) {
    std::size_t length = Byte() % (maxLength + 1);
    std::string out;
    while (length-- > 0 && !Empty()) out.push_back(static_cast<char>(Byte()));
    return out;
  }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _pos = 0;
};

}  // namespace fuzzing
