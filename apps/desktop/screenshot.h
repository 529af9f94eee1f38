// Writes what the window shows as a PNG (rows from the top, RGBA).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Desktop {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace Desktop
