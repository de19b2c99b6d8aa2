/*
 * Sends the text either to the given standard output stream or, for any other name, to the
 * platform's named-file writer, and turns a failure of either into one message naming where the
 * write went.
 */
#include "cli/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/PlatformOutput.h"

namespace lark::cli {

bool writeThrough(const std::string& name, std::string_view text, std::ostream& standardOutput,
                  std::string& error, bool& interrupted)
{
    interrupted = false;
    if (name.empty() || name == "-") {
        // Cleared first so that a nonzero errno after the write comes from it; when the stream
        // fails without setting one, the message says only that the write failed.
        errno = 0;
        standardOutput.write(text.data(), static_cast<std::streamsize>(text.size()));
        standardOutput.flush();
        if (standardOutput)
            return true;
        error = std::string("cannot write to standard output: ") +
                (errno ? std::strerror(errno) : "the write failed");
        return false;
    }
    std::string reason;
    const bool written = writeNamedFile(name, text, standardOutput, reason, interrupted);
    if (!written)
        error = "cannot write " + name + ": " + reason;
    return written;
}

}  // namespace lark::cli
