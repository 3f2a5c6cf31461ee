#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// A write never touches the target in place: it goes to a temporary file next
// to it, which is flushed to disk and then renamed over the target, and the
// directory is flushed so the rename itself survives a power cut. A crash at
// any moment therefore leaves either the old complete file or the new complete
// file, never a mix. Failures come back as values, never as exceptions.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class AtomicFile {
public:
    enum class Failure {
        None,
        Missing,   // nothing at the path (not an error for most callers)
        NotAFile,  // a directory or other non-regular file is in the way
        Open,
        Read,
        TooLarge,
        CreateDirectory,
        CreateTemp,
        Write,
        Sync,
        Close,
        Rename,
        SyncDirectory,
        ReadOnly,     // the target has no write permission: it is left as it is
        LinkOutside,  // the target is a link to somewhere outside its folder
    };

    struct ReadResult {
        Failure failure = Failure::None;
        int errorCode = 0;  // errno of the failing call, 0 if not from the system
        std::string contents;
    };

    struct WriteResult {
        Failure failure = Failure::None;
        int errorCode = 0;
        bool Ok() const { return failure == Failure::None; }
    };

    // Reads the whole file, refusing anything larger than maxBytes and
    // anything that is not a regular file; never blocks on a FIFO or device.
    // Every loader of a file the game is given (content, preferences, input
    // scripts) reads through here, so none can hang on a FIFO or read a
    // device without end. The type and size are taken from the opened file,
    // so nothing can be swapped in between a check and the read; a link is
    // followed, and what it names must pass the same checks.
    static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);
    // Read for loaders: "" with the text in `contents`, or a one-line reason
    // ("not a regular file", "file larger than the limit of N bytes", ...).
    [[nodiscard]] static std::string ReadText(const std::filesystem::path& path, std::size_t maxBytes,
                                              std::string& contents);
    // Replaces the file's contents atomically, creating missing parent
    // directories. On failure the target is untouched and no temporary remains.
    // Only a regular file (or nothing) is replaced: a directory, FIFO, device
    // or socket in its place is refused, and so is a read-only file. A link is
    // followed only to a regular file inside the target's own folder; the
    // file it names is what gets replaced.
    static WriteResult Write(const std::filesystem::path& path, std::string_view contents);
    // What Write at `path` would replace, by the same rules, in `target`: the
    // path itself or the file a link there names. For files that are written
    // in place by others (a database), so they refuse the same links.
    static WriteResult WriteTarget(const std::filesystem::path& path, std::filesystem::path& target);
    // Where Write stages its data; a crash can leave it behind, and the next
    // Write simply overwrites it.
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
    // A short human-readable reason, e.g. "rename failed: Is a directory".
    static std::string Describe(Failure failure, int errorCode);
};

}  // namespace Platform
