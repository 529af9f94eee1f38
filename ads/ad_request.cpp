/*
 * Fills the request held inside a builder, one value or entry per call, and returns the builder so
 * that calls can be chained. Setters overwrite, the two lists keep duplicates, and extras refuse a
 * second value for a name.
 */
#include "ads/ad_request.h"

#include "util/errors.h"

namespace Framework::Model::Ads {

IAdRequest::Builder& IAdRequest::Builder::AddKeyword(std::string keyword) {
  _request.keywords->push_back(std::move(keyword));
  return *this;
}

IAdRequest::Builder& IAdRequest::Builder::AddTestDevice(std::string deviceId) {
  _request.testDevices->push_back(std::move(deviceId));
  return *this;
}

IAdRequest::Builder& IAdRequest::Builder::SetBirthday(TimePoint birthday) {
  _request.birthday = birthday;
  return *this;
}

IAdRequest::Builder& IAdRequest::Builder::SetGender(IAdGender gender) {
  _request.gender = gender;
  return *this;
}

IAdRequest::Builder& IAdRequest::Builder::TagForChildDirectedTreatment(bool tagForChildDirectedTreatment) {
  _request.tagForChildDirectedTreatment = tagForChildDirectedTreatment;
  return *this;
}

IAdRequest::Builder& IAdRequest::Builder::AddExtra(const std::string& key, std::string value) {
  // emplace does not overwrite, so the first value is still in place when the exception is thrown.
  if (!_request.extras->emplace(key, std::move(value)).second) {
    throw Utils::InvalidOperationError("an extra named \"" + key + "\" was already added");
  }
  return *this;
}

}  // namespace Framework::Model::Ads
