/*
 * Checks the platform's background worker and its shared event. The worker tests post jobs from
 * the test's thread and poll with testwait::Until, because a job ends in its own time; state
 * shared with a job is therefore atomic or filled under a mutex. The event tests count calls while
 * handlers are added, removed and raised, also from inside a raise and from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/shared_event.h"
#include "platform/core/worker.h"
#include "support/wait.h"

using namespace platform;

namespace {

TEST(WorkerTest, JobsRunOffTheCallerInDueOrderThenPostingOrder) {
  auto worker = MakeWorker("test");
  std::mutex m;
  std::vector<int> order;
  std::atomic<bool> offCaller{true};
  const auto caller = std::this_thread::get_id();
  auto record = [&](int n) {
    return [&, n] {
      if (std::this_thread::get_id() == caller) offCaller = false;
      std::lock_guard lock(m);
      order.push_back(n);
    };
  };
  // Posted first but due 0.05 s later, so it has to come after 1 and 2, which have no delay and
  // show the posting order.
  worker->Post(record(3), 0.05);
  worker->Post(record(1));
  worker->Post(record(2));
  ASSERT_TRUE(testwait::Until([&] {
    std::lock_guard lock(m);
    return order.size() == 3;
  }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(offCaller);
}

TEST(WorkerTest, AFailingJobIsLoggedAndLaterJobsStillRun) {
  LogCapture log;
  auto worker = MakeWorker("failing");
  std::atomic<bool> ran{false};
  worker->Post([] { throw std::runtime_error("boom"); });
  worker->Post([&] { ran = true; });
  ASSERT_TRUE(testwait::Until([&] { return ran.load(); }));
  // The failing job was posted first, so its line is in the log once the second job has run.
  EXPECT_TRUE(log.Contains("worker failing: a job failed: boom"));
}

TEST(WorkerTest, DestroyingDropsJobsNotYetDueAndMayHappenInsideAJob) {
  std::atomic<bool> late{false};
  {
    auto worker = MakeWorker("dropping");
    worker->Post([&] { late = true; }, 10.0);
  }
  EXPECT_FALSE(late);

  // The last owner lets go inside the worker's own job.
  std::atomic<bool> posted{false}, done{false};
  auto* self = MakeWorker("self").release();
  // Deleting the worker while Post still runs on the other thread would free it under that call,
  // hence the wait for posted. done is set after the delete, so it shows that the destructor
  // returned on the worker's own thread.
  self->Post([&] {
    while (!posted) std::this_thread::yield();  // Post has returned on the test's thread
    EXPECT_TRUE(self->InWorker());
    delete self;
    done = true;
  });
  posted = true;
  ASSERT_TRUE(testwait::Until([&] { return done.load(); }));
}

struct Listener {
  std::atomic<int> calls{0};
  void Heard(int) { ++calls; }
};

TEST(SharedEventTest, AFreshHandlerForTheSameTargetAndOperationRemovesTheLatestEntry) {
  SharedEvent<int> event;
  Listener a, b;
  using H = SharedEvent<int>::Handler;
  // Two separate but equal entries for a: the first raise gives 2 calls, and after one removal the
  // next gives 2 + 1 = 3.
  event.Add(H::Of<&Listener::Heard>(&a));
  event.Add(H::Of<&Listener::Heard>(&a));
  event.Add(H::Of<&Listener::Heard>(&b));
  event.Invoke(1);
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(b.calls, 1);

  EXPECT_TRUE(event.Remove(H::Of<&Listener::Heard>(&a)));
  event.Invoke(1);
  EXPECT_EQ(a.calls, 3) << "one of the two entries stays";
  EXPECT_TRUE(event.Remove(H::Of<&Listener::Heard>(&a)));
  EXPECT_FALSE(event.Remove(H::Of<&Listener::Heard>(&a)));
  EXPECT_FALSE(event.Remove(H([](int) {}))) << "a plain callback has no identity";
  EXPECT_EQ(event.Count(), 1u);
}

TEST(SharedEventTest, AHandlerRemovedDuringARaiseIsNotCalledLaterInIt) {
  SharedEvent<> event;
  int second = 0;
  // Built with &second as its identity, because Remove does not find a plain callback.
  auto secondHandler = SharedEvent<>::Handler(&second, &second, [&] { ++second; });
  event.Add(SharedEvent<>::Handler([&] { event.Remove(secondHandler); }));
  event.Add(secondHandler);
  event.Invoke();
  EXPECT_EQ(second, 0);
}

TEST(SharedEventTest, HandlersChangeOnOneThreadWhileAnotherRaises) {
  SharedEvent<int> event;
  Listener listener;
  std::atomic<bool> stop{false};
  std::thread raiser([&] {
    while (!stop) event.Invoke(1);
  });
  using H = SharedEvent<int>::Handler;
  // The number of calls depends on timing and is not checked; each Remove must match its Add, so
  // the count ends at 0.
  for (int i = 0; i < 2000; ++i) {
    event.Add(H::Of<&Listener::Heard>(&listener));
    event.Remove(H::Of<&Listener::Heard>(&listener));
  }
  stop = true;
  raiser.join();
  EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
