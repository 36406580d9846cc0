#pragma once
// The two readers behind TryFileStrToFloat, apart so that a test can hold one against the
// other: the plain one takes the form nearly every number of a data file has, the general
// one every form a file's number may take.

#include <string_view>

// A text std::from_chars reads whole, starting with a digit or a "-" and a digit: digits with
// at most one ".", and an optional exponent. Answers false, leaving `value` alone, for any
// other text, also for a plain number beyond the range of doubles: the general reader
// decides those.
bool TryPlainFileFloat(std::string_view text, double& value);
// TryFileStrToFloat without its plain path.
bool TryGeneralFileFloat(std::string_view text, double& value);
