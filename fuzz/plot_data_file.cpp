// Plot data files and logs of both forms (text columns and the compact binary form) read into
// a plot whose channels keep their points in two list styles, then written in both forms.
// Every cell of the input is also read by both readers of a file's numbers, the plain one and
// the general one, which must agree.

#include "fuzz/FuzzSupport.h"

#include "fuzz/FuzzPlot.h"
#include "platform/core/Conversions_p.h"
#include "plot/objects/iPlotChannel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// A text the plain reader takes is taken by the general reader with the same bits.
void ExpectNumberReadersAgree(std::string_view text)
{
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t stop = std::min(text.find_first_of("\t\r\n", start), text.size());
        const std::string_view cell = text.substr(start, stop - start);
        double plain = 0, general = 0;
        if (TryPlainFileFloat(cell, plain) &&
            (!TryGeneralFileFloat(cell, general) ||
             std::bit_cast<std::uint64_t>(plain) != std::bit_cast<std::uint64_t>(general)))
            std::abort();
        start = stop + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlatform();
    RegisterPlotKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ExpectNumberReadersAgree(AsText(data, size));
    const std::string& file = InputAsFile(data, size);
    TiPlot plot(nullptr);
    plot.AddChannel();
    plot.AddChannel();
    plot.GetChannel(1)->SetRingBufferSize(5);
    plot.GetChannel(2)->SetDataStyle(ipdsCompactInterval);
    ExpectingLibraryErrors([&] { plot.LoadDataFromFile(file); });
    ExpectPlotUnlocked(plot);
    plot.SaveDataToFile(file + ".text");
    plot.SetDataFileFormat(ipdffCompactInterval);
    plot.SaveDataToFile(file + ".compact");
    return 0;
}
