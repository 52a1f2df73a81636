// A save is durable when the call returns: a process killed at any moment of a stream of saves
// leaves the previous file or the new one, readable, never a broken one.

#include "platform/save/SaveStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace rr {
namespace {

namespace fs = std::filesystem;

TEST(SaveDurabilityTest, AKillAtAnyMomentLeavesTheLastOrTheNextSave) {
    const fs::path dir = fs::temp_directory_path() / "rr-meta-durability";
    for (int round = 0; round < 12; ++round) {
        fs::remove_all(dir);
        int pipeFd[2];
        ASSERT_EQ(::pipe(pipeFd), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves 1, 2, 3, ... and reports each save once the call has returned.
            ::close(pipeFd[0]);
            SaveStore store(dir);
            for (int n = 1;; ++n) {
                store.save("qzTarnwickCoins", n);
                store.save("qzTarnwickLastLevel", n);
                if (::write(pipeFd[1], &n, sizeof n) != sizeof n) ::_exit(0);
            }
        }
        ::close(pipeFd[1]);
        // Kill it after a different number of completed saves each round.
        int last = 0, n = 0;
        const int target = 3 + round * 7;
        while (last < target && ::read(pipeFd[0], &n, sizeof n) == sizeof n) last = n;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Saves reported after `last` may have landed too before the kill.
        while (::read(pipeFd[0], &n, sizeof n) == sizeof n) last = n;
        ::close(pipeFd[0]);
        SaveStore after(dir);
        const auto coins = after.loadInt("qzTarnwickCoins");
        ASSERT_TRUE(coins.ok()) << "round " << round << ": the file must read back";
        EXPECT_GE(coins.value, last) << "a save that returned is on disk";
        EXPECT_LE(coins.value, last + 1) << "at most the save in progress landed as well";
        EXPECT_FALSE(fs::exists(dir / "qzdt.json.broken-1")) << "the file was never found broken";
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace rr
