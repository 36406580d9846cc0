#pragma once
// Device files (*.dev): the sensor name, the expected field count, the quantity and
// calibration of every column, and the sensor's parameters.

#include "platform/core/Types.h"

#include <cstdio>
#include <string>

struct THostContext;

// Reads an open device file into the column model. The model is only replaced when the
// whole file is valid; a failure leaves no device file loaded.
bool ParseDeviceFile(THostContext& ctx, std::FILE* file);
// "Load Device File" and the "Select Device File" panel.
void LoadDeviceFileClick(THostContext& ctx);
