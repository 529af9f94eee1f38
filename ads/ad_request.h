// A network-neutral ad request and its builder. Build() hands the builder's keyword,
// test-device and extras collections to the request it makes (shared, not copied) and
// copies the three optional values.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_types.h"

namespace Framework::Model::Ads {

// Copying a request copies the pointers to its collections, not their contents, so copies see each
// other's later additions. A moved-from request is left with null pointers, and its collection
// accessors must not be called.
class IAdRequest {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using TextList = std::vector<std::string>;
  using TextMap = std::map<std::string, std::string>;
  class Builder;

  const TextList& TestDevices() const { return *testDevices; }
  const TextList& Keywords() const { return *keywords; }
  // An empty optional means the value was not set, which differs from an explicit Unknown gender
  // or a false child tag.
  const std::optional<TimePoint>& Birthday() const { return birthday; }
  const std::optional<IAdGender>& Gender() const { return gender; }
  const std::optional<bool>& TagForChildDirectedTreatment() const { return tagForChildDirectedTreatment; }
  const TextMap& Extras() const { return *extras; }

 private:
  // Allocated together with the object, so the accessors can dereference without a test.
  std::shared_ptr<TextList> testDevices = std::make_shared<TextList>();
  std::shared_ptr<TextList> keywords = std::make_shared<TextList>();
  std::optional<TimePoint> birthday;
  std::optional<IAdGender> gender;
  std::optional<bool> tagForChildDirectedTreatment;
  std::shared_ptr<TextMap> extras = std::make_shared<TextMap>();
};

class IAdRequest::Builder {
 public:
  const TextList& TestDevices() const { return *_request.testDevices; }
  const TextList& Keywords() const { return *_request.keywords; }
  const std::optional<TimePoint>& Birthday() const { return _request.birthday; }
  const std::optional<IAdGender>& Gender() const { return _request.gender; }
  const std::optional<bool>& ChildDirectedTreatmentTag() const { return _request.tagForChildDirectedTreatment; }
  const TextMap& Extras() const { return *_request.extras; }

  Builder& AddKeyword(std::string keyword);
  Builder& AddTestDevice(std::string deviceId);
  Builder& SetBirthday(TimePoint birthday);
  Builder& SetGender(IAdGender gender);
  Builder& TagForChildDirectedTreatment(bool tagForChildDirectedTreatment);
  // Raises Utils::InvalidOperationError when an extra of that name exists already.
  Builder& AddExtra(const std::string& key, std::string value);
  // AddKeyword on the same builder after this call also changes the request already returned,
  // while SetGender does not, since the optionals are copied by value. An independent second
  // request needs a new builder.
  IAdRequest Build() const { return _request; }

 private:
  IAdRequest _request;
};

}  // namespace Framework::Model::Ads
