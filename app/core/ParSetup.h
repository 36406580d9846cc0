#pragma once
// The PAR page: applying edited calibration coefficients and writing a three-column PAR
// device file from them.

struct THostContext;

void BPAR_ApplyClick(THostContext& ctx);
void BPar_DeviceClick(THostContext& ctx);
