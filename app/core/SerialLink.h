#pragma once
// The meter's serial port: opening by COM number, the rate, byte-wise writes, reads that
// never wait, and the port choice of the main window and the port dialog.

#include <cstddef>
#include <string_view>

struct THostContext;

void SetBaudIndex(THostContext& ctx, int rate);
void OpenCommPort(THostContext& ctx, int portNumber);
void CloseCommPort(THostContext& ctx);
void WriteComm(THostContext& ctx, std::string_view bytes);  // one write per byte
// What is buffered; a port whose meter went away is closed here, with one message.
std::size_t ReadComm(THostContext& ctx, char* buffer, std::size_t count);
// After the meter went away, opens the chosen port again (its failure reported as any failed
// open); false when it stays closed. True at once when nothing went away.
bool ReopenHungUpPort(THostContext& ctx);
void SendCommand(THostContext& ctx, std::string_view text);  // the text, then CR LF

// "CBHostPort" or "CBBaudRate" changed.
void CBHostPortChange(THostContext& ctx);
// The "Select COM Port" panel and the port dialog's OK button.
void PCOMPortClick(THostContext& ctx);
void SelectHPFormBTOKClick(THostContext& ctx);
