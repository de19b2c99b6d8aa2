/*
 * Loads and saves profile files by path or by stream. readProfileFile refuses a directory first,
 * then opens the file in binary mode and hands the stream to readProfileStream, which reads the
 * text and parses it with the path as the source name. writeProfileFile writes beside the target
 * and renames over it. Failures come back as message strings, not exceptions.
 */
#include "model/ProfileFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace lark {

std::variant<Profile, std::string> readProfileStream(std::istream& stream, const std::string& source)
{
    std::string text;
    std::string error;
    if (!readProfileText(stream, source, text, error))
        return error;
    return readProfile(text, source);
}

std::string profilePathError(const std::string& path)
{
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing. Such a path reads
    // as no directory, so the empty result leaves the open below to report it.
    return std::filesystem::is_directory(path, ec) ? path + " is a directory; give a profile file"
                                                   : std::string();
}

std::variant<Profile, std::string> readProfileFile(const std::string& path)
{
    using Result = std::variant<Profile, std::string>;
    if (std::string error = profilePathError(path); !error.empty())
        return Result(std::in_place_index<1>, std::move(error));
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return Result(std::in_place_index<1>, "cannot read " + path + ": " + std::strerror(errno));
    return readProfileStream(stream, path);
}

std::string writeProfileFile(const std::string& path, const std::string& text)
{
    // Appended rather than concatenated: GCC 12 at -O3 reads a false overlap into the latter.
    std::string partial = path;
    partial += ".partial";
    {
        // trunc empties any .partial file an earlier run left, before the new text goes in.
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream << text;
        // Flushing before the check makes a failed buffered write show in the stream state here,
        // instead of going unseen when the stream closes at the end of the block.
        stream.flush();
        if (!stream) {
            const std::string reason = std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return "cannot write " + path + ": " + reason;
        }
    }
    std::error_code ec;
    // rename replaces a file already at path. The error_code form reports failure through ec
    // instead of throwing.
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return "cannot write " + path + ": " + ec.message();
    }
    return {};
}

}  // namespace lark
