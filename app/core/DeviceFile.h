#pragma once
// Device files (*.dev): the sensor name, the expected field count, the quantity and
// calibration of every column, and the sensor's parameters.

#include "platform/core/Types.h"

#include <cstdio>
#include <string>

struct THostContext;

// Reads an open device file into the column model. The model is only replaced when the
// whole file is valid; a failure leaves no device file loaded and, when the file gives a reason
// of its own, warns with it and with the failed file's name, `path`.
bool ParseDeviceFile(THostContext& ctx, std::FILE* file, const std::string& path);
// "Load Device File" and the "Select Device File" panel. A load that fails, the file's not
// opening included, warns once (the file's reason first, then the failed load) and leaves the
// window showing that no device file is loaded.
void LoadDeviceFileClick(THostContext& ctx);
