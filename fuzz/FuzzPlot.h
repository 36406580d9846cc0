#pragma once
// What the plot's file targets share: a strip-chart plot with every object kind the library
// offers, and the fuzzer's input as a file, since the plot reads its files by name.

#include "plot/control/iPlot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Registers the plot's toolbar and data view (the application does so for its forms) the
// first time it is called.
void RegisterPlotKinds();

// Writes the input to a file in the process's scratch folder and returns its name; the targets
// save their copies beside it.
const std::string& InputAsFile(const std::uint8_t* data, std::size_t size);

// Whether a file's object counts ("LabelCount = 29385"), summed, stay within `budget`, a label
// counting as one and an object of any other kind (a channel, an axis, a legend, a table,
// each two to three times a label's work) as kObjectWeight. Loading is linear in them, and the benchmark
// counts its growth; under the sanitizers an object costs so much that a file of tens of
// thousands runs past the fuzzer's timeout without finding anything an input within the
// budget would not. A count the loader would refuse is within any budget: that refusal is
// worth fuzzing.
constexpr double kObjectWeight = 2.5;
bool ObjectCountsWithin(std::string_view text, double budget);

// Aborts the run when a failed load left the plot holding its repaints or its layout.
void ExpectPlotUnlocked(TiPlot& plot);

// Paints the plot at a small size into a bitmap, takes its snapshot and plays that into a
// small picture and stretched over a printer page, as the print preview and printing do.
void PaintAndPlaySnapshot(TiPlot& plot);
