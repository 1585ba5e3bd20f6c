// quorvel --serve with far fewer descriptors than participants: it goes on serving those
// it has, takes the waiting ones as others leave, and never aborts.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/test_participant.h"
#include "serve/headless_process.h"

namespace {

constexpr std::size_t kGreetingBytes = 12 + 20 + 2 * 80 * 200;

TEST(HeadlessDescriptors, ServesThroughRunningOutOfDescriptors) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers check memory through pipes of their own: in a process out of
  // descriptors they report faults that are not there.
  GTEST_SKIP() << "not under the sanitizers";
#endif
  CHeadlessProcess server;
  // Soft and hard alike, so that raising the soft limit gains nothing.
  server.Process().setChildProcessModifier([] {
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_NOFILE, &limit);
  });
  const unsigned port = server.Start({});
  ASSERT_NE(port, 0u);
  constexpr int kCount = 120;
  std::vector<std::unique_ptr<CTestParticipant>> crowd;
  for (int i = 0; i < kCount; ++i) crowd.push_back(std::make_unique<CTestParticipant>(port));
  auto greeted = [&] {
    return static_cast<int>(std::count_if(crowd.begin(), crowd.end(), [](const auto& p) {
      return p && p->Received().size() >= kGreetingBytes;
    }));
  };
  // Some are served; the others wait, as the system holds them, for a descriptor.
  ASSERT_TRUE(PumpUntil([&] { return greeted() >= 20; }, 20000));
  PumpBriefly();
  ASSERT_LT(greeted(), kCount);
  ASSERT_EQ(server.Process().state(), QProcess::Running);
  // The served still share the picture.
  std::vector<CTestParticipant*> served;
  for (const auto& p : crowd)
    if (p->Received().size() >= kGreetingBytes) served.push_back(p.get());
  const Bytes record = InsertRowRecord(3);
  served[0]->Send(record);
  ASSERT_TRUE(served[1]->WaitForReceived(kGreetingBytes + record.size()));
  // As the served leave, the waiting are taken in.
  for (auto& p : crowd)
    if (p->Received().size() >= kGreetingBytes) p.reset();
  crowd.erase(std::remove(crowd.begin(), crowd.end(), nullptr), crowd.end());
  const std::size_t waiting = crowd.size();
  EXPECT_TRUE(PumpUntil([&] { return greeted() >= std::min<int>(20, static_cast<int>(waiting)); }, 20000));
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

}  // namespace
