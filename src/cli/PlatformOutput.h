#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "device/PollableHotplug.h"

// How larkctl's output reaches files and standard output on this platform; src/platform
// implements it.
namespace lark::cli {

// Writes `text` to the file `name` (never "-") the way writeThrough describes; false with the
// reason in `reason`. A name that leads back to standard output goes to `standardOutput`.
// `interrupted` is set when Ctrl+C or SIGTERM ended a wait for a reader (a FIFO's).
bool writeNamedFile(const std::string& name, std::string_view text, std::ostream& standardOutput,
                    std::string& reason, bool& interrupted);

enum class InputRead { Done, Failed, Interrupted };

// Reads at most `limit` bytes of the file `name` ("-": the standard input descriptor) into
// `text`, until its end. A wait for a writer or for more bytes ends when `stop` turns ready:
// Interrupted. Failed with the reason in `reason`.
InputRead readInput(const std::string& name, WaitHandle stop, std::size_t limit, std::string& text,
                    std::string& reason);

// Writes to the process's standard output descriptor: the count written, or -1 with errno set.
long writeStandardOutputDescriptor(const char* data, std::size_t size);

// A reader that goes away becomes an output error to report, not a signal that ends the program.
void reportLostReaders();

}  // namespace lark::cli
