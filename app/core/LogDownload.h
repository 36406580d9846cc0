#pragma once
// Download of the meter's internal log: everything the meter sends after "$get" goes to a
// file, up to the read that holds the end mark "etx" or until the line stays silent.

struct THostContext;

constexpr int kLogChunk = 499;
constexpr int kSilenceTicks = 60;

void BTGetDataClick(THostContext& ctx);
void ReceiveLogChunk(THostContext& ctx);
void CheckReceiveSilence(THostContext& ctx);
void BitBtnCancelClick(THostContext& ctx);
