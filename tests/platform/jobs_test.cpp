/*
 * Exercises JobSystem::ParallelFor, which splits an index range into pieces and hands each to a
 * body together with a slot number. The caller works in slot 0 and worker threads take the slots
 * above it. Most tests pass a Coverage object as the body and then check that it saw each index
 * exactly once, for various worker counts, range lengths and grains. The rest pin down the edges:
 * empty ranges, ranges started inside a body, exceptions, and changing the number of workers
 * between ranges. Bodies run on several threads at once, so what they share is atomic unless the
 * test expects them to stay on the caller.
 */
#include "platform/jobs/jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// How many times each index of a range was handed to a body, and on which slots pieces ran.
struct Coverage {
    explicit Coverage(std::size_t count) : visits(count) {}
    void operator()(std::size_t begin, std::size_t end, int slot) {
        EXPECT_LT(begin, end) << "a piece is never empty";
        EXPECT_GE(slot, 0);
        EXPECT_LT(slot, JobSystem::kMostSlots);
        // Counting instead of setting a flag lets an index that is handed out twice show up as 2.
        for (std::size_t i = begin; i < end; ++i) visits[i].fetch_add(1);
        slots[static_cast<std::size_t>(slot)].fetch_add(1);
    }
    std::vector<std::atomic<int>> visits;
    // Atomics cannot be copied, so a Coverage cannot be either: ParallelFor has to run the
    // caller's own object, and the counts can be read from it afterwards.
    std::array<std::atomic<int>, JobSystem::kMostSlots> slots{};
};

// ASSERT leaves this helper at the first wrong index, which avoids a flood of failures, but the
// calling test goes on.
void ExpectEachOnce(const Coverage& c, const std::string& what) {
    for (std::size_t i = 0; i < c.visits.size(); ++i) ASSERT_EQ(c.visits[i].load(), 1) << what << ": index " << i;
}

TEST(Jobs, EveryIndexIsHandedOutExactlyOnce) {
    struct Case {
        int workers;
        std::size_t count, grain;
    };
    // The table covers no workers at all, ranges shorter than the number of threads, a grain of 0,
    // and a grain above the count. Others leave a short last piece: 1000 by 7 ends with 6 indices,
    // and 4097 by 64 with a single one.
    const Case cases[] = {{0, 1000, 7}, {3, 1, 1},    {3, 2, 1},    {3, 1000, 1}, {3, 1000, 7},
                          {3, 1000, 0}, {3, 999, 1000}, {4, 4097, 64}, {8, 100, 3}};
    for (const Case& c : cases) {
        JobSystem jobs;
        jobs.SetWorkers(c.workers);
        // Thread timing differs from run to run, so the same range is repeated to meet more
        // interleavings.
        for (int round = 0; round < 20; ++round) {
            Coverage coverage(c.count);
            jobs.ParallelFor(c.count, c.grain, coverage);
            ExpectEachOnce(coverage, std::to_string(c.workers) + " workers, " + std::to_string(c.count) + " by " +
                                         std::to_string(c.grain));
            // Slots at or above Slots() must stay untouched, as code that sizes per-slot state by
            // Slots() would otherwise be indexed past its end.
            for (int s = jobs.Slots(); s < JobSystem::kMostSlots; ++s) EXPECT_EQ(coverage.slots[s].load(), 0);
        }
    }
}

TEST(Jobs, AnEmptyRangeCallsNothing) {
    for (int workers : {0, 2}) {
        JobSystem jobs;
        jobs.SetWorkers(workers);
        int calls = 0;
        jobs.ParallelFor(0, 4, [&](std::size_t, std::size_t, int) { ++calls; });
        EXPECT_EQ(calls, 0);
    }
}

TEST(Jobs, WithoutWorkersTheCallerRunsTheWholeRangeInOnePiece) {
    JobSystem jobs;
    EXPECT_EQ(jobs.Workers(), 0);
    EXPECT_EQ(jobs.Slots(), 1);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> pieces;
    // Without workers the grain has no effect: [0, 50) arrives whole and not as seven pieces of up
    // to 8. Since the body runs on the caller, a plain vector is enough here.
    jobs.ParallelFor(50, 8, [&](std::size_t begin, std::size_t end, int slot) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(slot, 0);
        pieces.push_back(begin);
        pieces.push_back(end);
    });
    EXPECT_EQ(pieces, (std::vector<std::size_t>{0, 50}));
}

TEST(Jobs, WorkersShareTheRangeWithTheCallerAndEachSlotIsOneThread) {
    JobSystem jobs;
    jobs.SetWorkers(3);
    EXPECT_EQ(jobs.Slots(), 4);
    // A default-constructed thread id stands for no thread, so it marks a slot that nobody has
    // claimed yet.
    std::array<std::atomic<std::thread::id>, 4> owner{};
    std::atomic<bool> mixed{false};
    std::atomic<int> seen{0};
    // Pieces that wait for one another prove that several threads run at once.
    jobs.ParallelFor(4, 1, [&](std::size_t, std::size_t, int slot) {
        std::thread::id none{};
        const auto self = std::this_thread::get_id();
        // The first piece in a slot claims it. When the exchange fails, none is overwritten with
        // the present owner, and any owner other than this thread means the slot was shared.
        if (!owner[static_cast<std::size_t>(slot)].compare_exchange_strong(none, self) && none != self) mixed = true;
        // Each of the four pieces waits until all four have begun, so no thread can take two of
        // them. The test can end only if the three workers and the caller run together.
        seen.fetch_add(1);
        while (seen.load() < 4) std::this_thread::yield();
    });
    EXPECT_FALSE(mixed) << "a slot ran on two threads";
    EXPECT_EQ(owner[0].load(), std::this_thread::get_id()) << "the caller helps, in slot 0";
}

TEST(Jobs, ARangeStartedInsideABodyRunsWholeOnThatThreadInItsSlot) {
    JobSystem jobs;
    jobs.SetWorkers(3);
    constexpr std::size_t kOuter = 64, kInner = 33;
    std::vector<std::atomic<int>> visits(kOuter * kInner);
    std::atomic<int> wrongSlot{0};
    jobs.ParallelFor(kOuter, 1, [&](std::size_t begin, std::size_t end, int slot) {
        EXPECT_EQ(JobSystem::CurrentSlot(), slot);
        for (std::size_t o = begin; o < end; ++o) {
            const auto self = std::this_thread::get_id();
            // The inner range must stay on the thread and in the slot of the outer piece. Per-slot
            // scratch data therefore stays with one thread even when ranges are nested.
            jobs.ParallelFor(kInner, 4, [&](std::size_t b, std::size_t e, int inner) {
                if (inner != slot || std::this_thread::get_id() != self) wrongSlot.fetch_add(1);
                for (std::size_t i = b; i < e; ++i) visits[o * kInner + i].fetch_add(1);
            });
        }
    });
    EXPECT_EQ(wrongSlot.load(), 0);
    for (std::size_t i = 0; i < visits.size(); ++i) ASSERT_EQ(visits[i].load(), 1) << i;
    EXPECT_EQ(JobSystem::CurrentSlot(), 0) << "outside every range";
}

TEST(Jobs, AThrowingPieceStopsTheRestAndReachesTheCallerWithThePoolStillUsable) {
    for (int workers : {0, 3}) {
        JobSystem jobs;
        jobs.SetWorkers(workers);
        std::atomic<int> ran{0};
        // The piece is counted before it may throw. Without workers the whole range is one piece
        // starting at 0, so it throws at once and ran ends at 1.
        auto failing = [&](std::size_t begin, std::size_t, int) {
            ran.fetch_add(1);
            if (begin == 0) throw std::runtime_error("piece 0");
            // The pause keeps the other threads from draining 10000 pieces before the failure is
            // noticed.
            std::this_thread::sleep_for(std::chrono::microseconds(50));  // the failure comes long before the end
        };
        EXPECT_THROW(jobs.ParallelFor(10000, 1, failing), std::runtime_error) << workers << " workers";
        EXPECT_LT(ran.load(), 10000) << "pieces after the failure are skipped";
        Coverage coverage(500);
        jobs.ParallelFor(500, 3, coverage);
        ExpectEachOnce(coverage, "after a failure");
    }
}

TEST(Jobs, WorkersCanBeChangedBetweenRanges) {
    JobSystem jobs;
    // The order makes the pool shrink, grow and restart, and -3 must count as no workers.
    for (int workers : {2, 0, 5, -3, 1}) {
        jobs.SetWorkers(workers);
        EXPECT_EQ(jobs.Workers(), std::max(workers, 0));
        Coverage coverage(300);
        jobs.ParallelFor(300, 2, coverage);
        ExpectEachOnce(coverage, std::to_string(workers) + " workers");
    }
}

TEST(Jobs, AWorldHasOneJobSystemWithoutWorkersUntilTold) {
    World world;
    JobSystem& jobs = world.Get<JobSystem>();
    EXPECT_EQ(&jobs, &world.Get<JobSystem>());
    EXPECT_EQ(jobs.Workers(), 0);
}

}  // namespace
