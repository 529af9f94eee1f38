/*
 * Copies a neutral ad request field by field into the SDK's builder and returns the built request.
 */
#include "ads/admob_support.h"

namespace Framework::Service::Ads {

platform::MobileAds::AdRequest ToSdkRequest(const Framework::Model::Ads::IAdRequest& request) {
  platform::MobileAds::AdRequestBuilder builder;
  for (const std::string& keyword : request.Keywords()) builder.AddKeyword(keyword);
  for (const std::string& device : request.TestDevices()) builder.AddTestDevice(device);
  // The cast keeps the number, so both gender enums must use the same values.
  if (request.Gender()) builder.SetGender(static_cast<platform::MobileAds::Gender>(*request.Gender()));
  if (request.Birthday()) builder.SetBirthday(*request.Birthday());
  if (request.TagForChildDirectedTreatment()) builder.TagForChildDirectedTreatment(*request.TagForChildDirectedTreatment());
  return builder.Build();
}

}  // namespace Framework::Service::Ads
