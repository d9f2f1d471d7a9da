// A writer process killed at random moments never leaves a key half-written or a write
// that had returned undone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/prefs/preference_store.hpp"

using namespace engine;

namespace {

// Long enough to span several database pages; its length and letter follow the number.
std::string TextFor(int i) {
  return std::string(static_cast<size_t>(3000 + (i % 3) * 2500), static_cast<char>('a' + i % 26)) + std::to_string(i);
}

// Runs in the child: continues the sequence from what the store holds, forever. After the
// last write of step i returns, i is reported on `ackFd`.
[[noreturn]] void WriteForever(const std::filesystem::path& file, int ackFd) {
  Log::SetEchoToStderr(false);
  PreferenceStore store;
  if (!store.Open(file)) _exit(3);
  for (int i = store.GetInt("b", 0) + 1;; ++i) {
    if (!store.SetInt("a", i) || !store.SetString("s", TextFor(i)) ||
        !store.SetFloat("f", static_cast<float>(i) * 0.5f) || !store.SetInt("b", i))
      _exit(4);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(5);
  }
}

int LastAcknowledged(int readFd, int previous) {
  int value = 0;
  int last = previous;
  while (read(readFd, &value, sizeof value) == sizeof value) last = value;
  return last;
}

// Forks a child that runs `writer` on `file` and lets it finish its first step, so that a slow
// disk still has every round kill a writer at work; then kills it at a random point of a later
// step. `acknowledged` becomes the last step the child reported.
void KillWriterMidStep(void (*writer)(const std::filesystem::path&, int), const std::filesystem::path& file,
                       std::mt19937& random, int& acknowledged) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    writer(file, fds[1]);
  }
  close(fds[1]);
  int first = 0;
  if (read(fds[0], &first, sizeof first) == sizeof first) acknowledged = std::max(acknowledged, first);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 60)(random)));
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
  acknowledged = LastAcknowledged(fds[0], acknowledged);
  close(fds[0]);
}

TEST(PreferenceStoreKill, EveryKeyHoldsItsOldOrNewValueAfterSigkill) {
  const auto folder = std::filesystem::temp_directory_path() / ("pluxo-prefs-kill-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "prefs.sqlite";
  std::mt19937 random(20261223u);
  int acknowledged = 0;

  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(KillWriterMidStep(WriteForever, file, random, acknowledged));

    PreferenceStore store;
    ASSERT_TRUE(store.Open(file)) << "the store was not usable after the kill";
    ASSERT_TRUE(store.IsIntact());
    const int a = store.GetInt("a", 0);
    const int b = store.GetInt("b", 0);
    // Writes go a, s, f, b: so b <= a <= b + 1, and s and f belong to b or to a.
    EXPECT_GE(b, acknowledged) << "a write that had returned was lost";
    EXPECT_TRUE(a == b || a == b + 1) << "a=" << a << " b=" << b;
    // Before the first complete step the old value of s and f is "absent".
    const bool oldIsAbsent = b == 0;
    if (a > 0) {
      const std::string s = store.GetString("s");
      EXPECT_TRUE(s == TextFor(a) || (oldIsAbsent ? !store.HasKey("s") : s == TextFor(b)))
          << "s is neither value " << a << " nor " << b;
      const float f = store.GetFloat("f");
      EXPECT_TRUE(f == static_cast<float>(a) * 0.5f ||
                  (oldIsAbsent ? !store.HasKey("f") : f == static_cast<float>(b) * 0.5f))
          << "f=" << f;
    }
  }
  EXPECT_GT(acknowledged, 0) << "the writer never completed a step";
  for (auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().find("broken") != std::string::npos) << entry.path();
  std::filesystem::remove_all(folder);
}

// Runs in the child: writes the keys of step i together, forever; reports i once that returned.
[[noreturn]] void WriteTogetherForever(const std::filesystem::path& file, int ackFd) {
  Log::SetEchoToStderr(false);
  PreferenceStore store;
  if (!store.Open(file)) _exit(3);
  for (int i = store.GetInt("b", 0) + 1;; ++i) {
    if (!store.SetAll({{"a", i}, {"s", TextFor(i)}, {"b", i}})) _exit(4);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(5);
  }
}

TEST(PreferenceStoreKill, KeysWrittenTogetherAreFoundTogetherAfterSigkill) {
  const auto folder = std::filesystem::temp_directory_path() / ("pluxo-prefs-kill-all-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "prefs.sqlite";
  std::mt19937 random(20261224u);
  int acknowledged = 0;

  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(KillWriterMidStep(WriteTogetherForever, file, random, acknowledged));

    PreferenceStore store;
    ASSERT_TRUE(store.Open(file)) << "the store was not usable after the kill";
    ASSERT_TRUE(store.IsIntact());
    const int b = store.GetInt("b", 0);
    EXPECT_GE(b, acknowledged) << "a transaction that had returned was lost";
    EXPECT_EQ(store.GetInt("a", 0), b) << "the keys of one step were split by the kill";
    if (b > 0) {
      EXPECT_EQ(store.GetString("s"), TextFor(b));
    }
  }
  EXPECT_GT(acknowledged, 0) << "the writer never completed a step";
  std::filesystem::remove_all(folder);
}

}  // namespace
