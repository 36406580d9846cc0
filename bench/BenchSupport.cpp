/*
 * Helpers the benchmark files share: a seeded test signal, the live chart's point coordinates, PNG
 * saving and naming, a count of the process's memory, a wall-clock timer, and the loops that time
 * passes. RegisterPasses and RegisterPair wrap their makers in a lambda that builds fresh sides
 * for each run. That lambda hands the sides to TimePasses or TimePairs under manual time. Each
 * loop takes the seconds a pass answers as the iteration's time and calls Finish once after the
 * last pass. TimePairs also keeps each pair's seconds and reports their medians as counters.
 */
#include "bench/BenchSupport.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ImageCodecs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <random>
#include <unistd.h>

namespace {

// Takes its vector by value, so the sort leaves the caller's values in their order.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An odd count answers the middle value; an even count averages the two middle ones, so
    // {1,2,3,4} gives (2+3)/2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

std::vector<double> SignalValues(int count)
{
    std::vector<double> values(static_cast<std::size_t>(count));
    // The fixed seed makes every call with the same count answer the same values, so both sides
    // are fed identical data.
    std::mt19937 random(24);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (int i = 0; i < count; ++i)
        values[std::size_t(i)] = std::sin(i * 1e-5) + 0.3 * std::sin(i * 0.01) + noise(random);
    return values;
}

// Point 25000 at 10,000 points a second lies at X = 2.5 seconds.
double LiveX(long point) { return double(point) / kLivePointsPerSecond; }

double LiveY(int channel, long point) { return channel + 0.4 * std::sin(LiveX(point) * (channel + 1)); }

void SaveBitmapPNG(const TBitmap& bitmap, const std::string& path)
{
    const TBytes bytes = EncodePNG(bitmap, 6);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string FramePngName(const std::string& frame, const std::string& side)
{
    std::string png = "frame_" + frame + "_" + side + ".png";
    // A frame such as "1M/static" would otherwise name a path inside a subdirectory.
    std::replace(png.begin(), png.end(), '/', '_');
    return png;
}

long long MemoryInUse()
{
    long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The first field of statm is the process's total size in pages; a failed read counts it
        // as zero.
        if (std::fscanf(statm, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    // The heap's chunks in use, and every mapping but the heap's own (which holds freed
    // chunks the C library keeps for reuse).
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long long>(heap.uordblks) + pages * sysconf(_SC_PAGESIZE) - static_cast<long long>(heap.arena);
}

double SecondsOf(const std::function<void()>& work)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    work();
    clock_gettime(CLOCK_MONOTONIC, &end);
    // The nanosecond difference may be negative and still sums correctly: a start of 1.9 s and an
    // end of 2.1 s give 1 + (-0.8) = 0.2 seconds.
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
}

void TimePasses(benchmark::State& state, TTimedPasses& passes)
{
    for (auto _ : state) {
        const double seconds = passes.Pass();
        // A pass of zero seconds is accepted here, while a negative one ends the figure.
        if (seconds < 0) {
            state.SkipWithError("a pass did not do its work");
            break;
        }
        state.SetIterationTime(seconds);
    }
    // Runs even after an error ended the loop early, so a side's last work, such as saving a
    // picture, still happens.
    passes.Finish();
}

void TimePairs(benchmark::State& state, TTimedPasses& ours, TTimedPasses& other)
{
    std::vector<double> oursSeconds, otherSeconds, ratios;
    for (auto _ : state) {
        ours.Warm();
        const double oursPass = ours.Pass();
        other.Warm();
        const double otherPass = other.Pass();
        // Both passes must be positive because the ratio divides by the other side's pass.
        if (oursPass <= 0 || otherPass <= 0) {
            state.SkipWithError("a pass did not do its work");
            break;
        }
        // The benchmark's own time is the pair's sum, while the per-side figures come from the
        // counters below.
        state.SetIterationTime(oursPass + otherPass);
        oursSeconds.push_back(oursPass);
        otherSeconds.push_back(otherPass);
        ratios.push_back(oursPass / otherPass);
    }
    ours.Finish();
    other.Finish();
    state.counters["ours_ms"] = Median(oursSeconds) * 1e3;
    state.counters["other_ms"] = Median(otherSeconds) * 1e3;
    state.counters["ratio"] = Median(ratios);
}

benchmark::internal::Benchmark* RegisterPasses(const std::string& name, const TPassesMaker& make)
{
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [make](benchmark::State& state) {
                                            // The side lives only for this run and is destroyed
                                            // when the lambda returns.
                                            const std::unique_ptr<TTimedPasses> passes = make();
                                            TimePasses(state, *passes);
                                        })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

benchmark::internal::Benchmark* RegisterPair(const std::string& name, const TPassesMaker& makeOurs,
                                             const TPassesMaker& makeOther)
{
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [makeOurs, makeOther](benchmark::State& state) {
                                            const std::unique_ptr<TTimedPasses> ours = makeOurs();
                                            const std::unique_ptr<TTimedPasses> other = makeOther();
                                            TimePairs(state, *ours, *other);
                                        })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
