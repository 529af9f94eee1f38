// Stand-in for the social SDK's app events: Init, and app events with an optional
// value to sum and optional parameters, written to the local events file (event_log.h,
// sdk "facebook"). Safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::Facebook {

// A parameter's value as the app passes it: an integer, a real or a text.
using ParameterValue = std::variant<std::int32_t, float, std::string>;
using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

void Init();
bool IsInitialized();
void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                 const std::optional<Parameters>& parameters = std::nullopt);

}  // namespace platform::Facebook
