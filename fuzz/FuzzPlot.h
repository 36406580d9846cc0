#pragma once
// What the plot's file targets share: a strip-chart plot with every object kind the library
// offers, and the fuzzer's input as a file, since the plot reads its files by name.

#include "plot/control/iPlot.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Registers the plot's toolbar and data view (the application does so for its forms) the
// first time it is called.
void RegisterPlotKinds();

// Writes the input to a file in the process's scratch folder and returns its name; the targets
// save their copies beside it.
const std::string& InputAsFile(const std::uint8_t* data, std::size_t size);

// The most objects a fuzzed property file may count, to which a target lowers the plot's own
// limit (MaxFileObjects): a file beyond it meets the load's refusal, which is worth fuzzing, and
// is not passed over. Loading is linear in the objects, and the benchmark counts its growth;
// under the sanitizers an object costs so much that a file of tens of thousands runs past the
// fuzzer's timeout without finding anything a smaller one would not. Each limit is what the
// target's work per object (load, trial load, then save or paint) fits far inside the timeout,
// counted at the cost of the dearer kinds (a channel, an axis, a legend: two to three labels'
// work): a file at the limit takes about half a second on a quiet core, a tenth of the
// timeout, so that a machine busy with several builds at once still runs it in time.
constexpr int kFuzzObjectsLoadAndSave = 2500;
constexpr int kFuzzObjectsLoadAndPaint = 1200;

// Aborts the run when a failed load left the plot holding its repaints or its layout.
void ExpectPlotUnlocked(TiPlot& plot);

// Paints the plot at a small size into a bitmap, takes its snapshot and plays that into a
// small picture and stretched over a printer page, as the print preview and printing do.
void PaintAndPlaySnapshot(TiPlot& plot);
