/*
 * Keeps the list of back-ends and passes events to them in two phases: AddAnalytic fills the list,
 * Init closes it, and only then does LogEvent go through. ToText gives a parameter value as text.
 */
#include "analytics/tracking_helper.h"

#include <algorithm>

#include "util/errors.h"
#include "util/float_text.h"

namespace ZTracking {

std::string ToText(const ParameterValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return Utils::FloatToText(*f);
  // A further alternative in ParameterValue needs its own branch above, or std::get raises
  // std::bad_variant_access here.
  return std::get<std::string>(value);
}

void TrackingHelper::AddAnalytic(std::shared_ptr<IAnalytic> analytic) {
  if (_hasInit) throw Utils::InvalidOperationError("analytics back-ends are fixed once initialised");
  // Nulls are dropped so that the loops below can call through every pointer. Duplicates are found
  // by pointer, so two objects of one class both stay.
  if (!analytic || std::find(_analytics.begin(), _analytics.end(), analytic) != _analytics.end()) return;
  _analytics.push_back(std::move(analytic));
}

void TrackingHelper::Init() {
  if (_hasInit) return;
  for (const auto& analytic : _analytics) analytic->Init();
  // Set last, so a thread that sees true also sees initialised back-ends.
  _hasInit = true;
}

void TrackingHelper::LogEvent(const std::string& eventName) {
  if (!_hasInit) throw Utils::InvalidOperationError("analytics are not initialised");
  for (const auto& analytic : _analytics) analytic->LogEvent(eventName);
}

void TrackingHelper::LogEvent(const std::string& eventName, const Parameters& parameters) {
  if (!_hasInit) throw Utils::InvalidOperationError("analytics are not initialised");
  for (const auto& analytic : _analytics) analytic->LogEvent(eventName, parameters);
}

}  // namespace ZTracking
