// Reading a form description of n components and freeing it: every insertion and removal tells
// each owned component, so the total grows with the square of n; a cost per notice that grew
// with n as well would show as the cube. The figure is taken at two sizes; the table compares
// them.

#include "bench/BenchSupport.h"

#include "platform/core/Component.h"
#include "platform/core/FormDescription.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string FormOf(int components)
{
    std::string text = "TComponent Root {\n";
    for (int i = 0; i < components; ++i)
        text += "  TComponent C" + std::to_string(i) + " { Tag = 1 }\n";
    return text + "}\n";
}

}  // namespace

// The read and the freeing happen here and nowhere else, so that callgrind can count the
// instructions of exactly this call (scripts/bench.sh: --toggle-collect). Answers the number
// of components the form made.
[[gnu::noinline]] int ReadAndFreeFormOurs(const std::string& text)
{
    std::unique_ptr<TComponent> root(CreateComponentFromText(text, nullptr));
    return root->ComponentCount();
}

namespace {

void ReadAndFreeForm(benchmark::State& state, int components)
{
    const std::string text = FormOf(components);
    for (auto _ : state)
        if (ReadAndFreeFormOurs(text) != components)
            state.SkipWithError("the form did not make its components");
}

const bool g_registered = [] {
    for (int components : {2000, 4000})
        benchmark::RegisterBenchmark(("form/" + std::to_string(components) + "/ours").c_str(),
                                     [components](benchmark::State& s) { ReadAndFreeForm(s, components); })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

bool CountFormReadAndFree(int components) { return ReadAndFreeFormOurs(FormOf(components)) == components; }
