#include "platform/sdk/sdk_worker.h"

namespace platform::sdk {

Worker& SdkWorker() {
  // Never destroyed: a completion may still be on its way while the program exits.
  static Worker* worker = MakeWorker("app-sdk").release();
  return *worker;
}

}  // namespace platform::sdk
