#pragma once
// The most memory the process held while some work ran, above what it held before, for a test
// or a benchmark figure that holds a long job to the memory of a short one. The system's peak
// (VmHWM) is set back to the present first, through /proc/self/clear_refs.

#include <fstream>
#include <functional>
#include <string>

// In kilobytes; negative where the system does not tell the peak or let it be set back.
inline long long PeakGrowthKb(const std::function<void()>& work)
{
    const auto status = [](const std::string& field) {
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(field + ":"))
                return std::stoll(line.substr(field.size() + 1));
        return -1LL;
    };
    if (!(std::ofstream("/proc/self/clear_refs") << "5"))
        return -1;
    const long long before = status("VmRSS");
    work();
    const long long peak = status("VmHWM");
    return before < 0 || peak < 0 ? -1 : peak - before;
}
