/*
 * Loads one of three sample device files into the harness's host, parsed the same way a device
 * file the program loads is, then records its name as the device path. The sample bytes are read
 * once and kept for every later call.
 */
#include "fuzz/HostHarness.h"

#include "fuzz/FuzzSupport.h"

#include "app/core/DeviceFile.h"

#include <array>
#include <cstdlib>

void THostHarness::LoadSampleDevice(unsigned choice)
{
    static const std::array<std::string, 3> names{"fluorometer.dev", "backscatter.dev", "par.dev"};
    static const std::array<std::string, 3> files{SampleFile("resources/devices/" + names[0]),
                                                  SampleFile("resources/devices/" + names[1]),
                                                  SampleFile("resources/devices/" + names[2])};
    // The choice wraps around the three samples: 5 % 3 = 2 picks par.dev.
    const std::size_t i = choice % files.size();
    FilePtr file = OpenMemoryFile(files[i]);
    if (!ParseDeviceFile(Context(), file.get(), names[i]))
        std::abort();  // the samples are valid: a failure here is a fault of the harness
    State().DevicePath = names[i];
}
