#pragma once
// The meter's command set: the set-up buttons and menu items of the main window, each
// sending its command byte for byte.

struct THostContext;

void BTStartClick(THostContext& ctx);
void BTStopClick(THostContext& ctx);
void BTStoreSetupClick(THostContext& ctx);
void BTGetSetupClick(THostContext& ctx);
void BTGetDandTClick(THostContext& ctx);
void BTGetDandT2Click(THostContext& ctx);  // the same; no control is bound to it
void BTLoggingClick(THostContext& ctx);
void BTAverageClick(THostContext& ctx);
void BTPacketClick(THostContext& ctx);
void BTSampleClick(THostContext& ctx);
void BTIntervalClick(THostContext& ctx);
void BTEraseClick(THostContext& ctx);
void BTSetDandTPCClick(THostContext& ctx);
void BTSetTimeClick(THostContext& ctx);
void BTSetDandTClick(THostContext& ctx);
void BTOpenClick(THostContext& ctx);
void BTCloseClick(THostContext& ctx);
void BTReloadClick(THostContext& ctx);
void BTAnalogRangeClick(THostContext& ctx);
void BTflscaleClick(THostContext& ctx);
void BTfloffsetClick(THostContext& ctx);
void BTCalClick(THostContext& ctx);
void BTSendTextClick(THostContext& ctx);
void EditSendTextKeyDown(THostContext& ctx, int key);
void EarlyCommandsClick(THostContext& ctx);
void CBAnalogRangeChange(THostContext& ctx);
void CBAnalogRange4Change(THostContext& ctx);
