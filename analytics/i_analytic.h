// One analytics back-end, and the parameter map the event catalogue hands to it:
// names with 32-bit integers, single-precision reals or texts, in the order added.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ZTracking {

using ParameterValue = std::variant<std::int32_t, float, std::string>;
using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

// The text form of a value ("3", "0.01", the text itself).
std::string ToText(const ParameterValue& value);

class IAnalytic {
 public:
  virtual ~IAnalytic() = default;
  virtual void Init() = 0;
  virtual void LogEvent(const std::string& eventName) = 0;
  virtual void LogEvent(const std::string& eventName, const Parameters& parameters) = 0;
};

}  // namespace ZTracking
