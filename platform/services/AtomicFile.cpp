#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace Platform {

namespace {

using Failure = AtomicFile::Failure;

AtomicFile::WriteResult WriteFailure(Failure failure, int errorCode) { return {failure, errorCode}; }

AtomicFile::ReadResult ReadFailure(Failure failure, int errorCode) { return {failure, errorCode, {}}; }

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = ::open(path, flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// Returns 0 on success or the errno of the failed write. A write that makes
// no progress counts as a full disk rather than looping forever.
int WriteAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Reads at most limit + 1 bytes, so the caller can tell "exactly at the
// limit" from "over it" even when the file grows while it is read. Returns 0
// or the errno of the failed read.
int ReadAll(int fd, std::size_t limit, std::string& out) {
    char buffer[4096];
    while (out.size() <= limit) {
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - out.size());
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return 0;
}

bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// Where a save to `path` may write: the path itself, or the file a link there
// names when that lies inside the link's folder. Anything that is not a
// regular file or nothing at all is refused, and so is a read-only file.
AtomicFile::WriteResult SaveTarget(const std::filesystem::path& path, std::filesystem::path& target) {
    constexpr int MAX_LINKS = 8;
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::canonical(path.parent_path().empty() ? "." : path.parent_path(), ec);
    if (ec) return WriteFailure(Failure::Open, ec.value());
    target = path;
    struct stat info {};
    for (int links = 0;; ++links) {
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) return {};
            return WriteFailure(Failure::Open, errno);
        }
        if (!S_ISLNK(info.st_mode)) break;
        std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec || links == MAX_LINKS) return WriteFailure(Failure::LinkOutside, 0);
        if (next.is_relative()) next = target.parent_path() / next;
        next = std::filesystem::weakly_canonical(next, ec);
        if (ec || !Inside(folder, next.parent_path())) return WriteFailure(Failure::LinkOutside, 0);
        target = next;
    }
    if (!S_ISREG(info.st_mode)) return WriteFailure(Failure::NotAFile, 0);
    // The superuser passes every access check, so the permission bits decide.
    const bool writable = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(target.c_str(), W_OK) == 0;
    if (!writable) return WriteFailure(Failure::ReadOnly, 0);
    return {};
}

// Writes and flushes the temporary file; on failure it has been removed.
AtomicFile::WriteResult WriteTemp(const std::filesystem::path& temp, std::string_view contents) {
    // A leftover temporary (or anything planted at its name) goes first; the
    // new one is created afresh and never through a link.
    ::unlink(temp.c_str());
    const int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return WriteFailure(Failure::CreateTemp, errno);
    Failure failure = Failure::None;
    int error = WriteAll(fd, contents);
    if (error != 0) failure = Failure::Write;
    if (failure == Failure::None && ::fsync(fd) != 0) {
        failure = Failure::Sync;
        error = errno;
    }
    // Some file systems report deferred write errors only at close.
    if (::close(fd) != 0 && failure == Failure::None) {
        failure = Failure::Close;
        error = errno;
    }
    if (failure != Failure::None) ::unlink(temp.c_str());
    return WriteFailure(failure, error);
}

// Makes a completed rename durable. File systems that cannot flush a
// directory say EINVAL; there is nothing more to do on those.
AtomicFile::WriteResult SyncDirectory(const std::filesystem::path& directory) {
    const std::string name = directory.empty() ? std::string(".") : directory.string();
    const int fd = OpenRetrying(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return WriteFailure(Failure::SyncDirectory, errno);
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) error = errno;
    ::close(fd);
    if (error != 0) return WriteFailure(Failure::SyncDirectory, error);
    return {};
}

const char* StageName(Failure failure) {
    switch (failure) {
        case Failure::None:
            return "no error";
        case Failure::Missing:
            return "file not found";
        case Failure::NotAFile:
            return "not a regular file";
        case Failure::Open:
            return "open failed";
        case Failure::Read:
            return "read failed";
        case Failure::TooLarge:
            return "file too large";
        case Failure::CreateDirectory:
            return "cannot create directory";
        case Failure::CreateTemp:
            return "cannot create temporary file";
        case Failure::Write:
            return "write failed";
        case Failure::Sync:
            return "flush to disk failed";
        case Failure::Close:
            return "close failed";
        case Failure::Rename:
            return "rename failed";
        case Failure::SyncDirectory:
            return "directory flush failed";
        case Failure::ReadOnly:
            return "the file is read-only";
        case Failure::LinkOutside:
            return "a link to outside its folder";
    }
    return "unknown failure";
}

}  // namespace

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    // Non-blocking, so that a FIFO or a device named by mistake can never
    // stall the open; the type is checked on the open file, not by name first.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A file where a folder on the way should be means nothing is there either.
        if (error == ENOENT || error == ENOTDIR) return ReadFailure(Failure::Missing, 0);
        return ReadFailure(Failure::Open, error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadFailure(Failure::NotAFile, 0);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return ReadFailure(Failure::TooLarge, 0);
    }
    ReadResult result;
    const int error = ReadAll(fd, maxBytes, result.contents);
    ::close(fd);
    if (error != 0) return ReadFailure(Failure::Read, error);
    if (result.contents.size() > maxBytes) return ReadFailure(Failure::TooLarge, 0);
    return result;
}

std::string AtomicFile::ReadText(const std::filesystem::path& path, std::size_t maxBytes, std::string& contents) {
    ReadResult read = Read(path, maxBytes);
    switch (read.failure) {
        case Failure::None:
            contents = std::move(read.contents);
            return {};
        case Failure::Missing:
            return "cannot open file (no such file)";
        case Failure::TooLarge:
            return "file larger than the limit of " + std::to_string(maxBytes) + " bytes";
        default:
            return Describe(read.failure, read.errorCode);
    }
}

AtomicFile::WriteResult AtomicFile::Write(const std::filesystem::path& requested, std::string_view contents) {
    std::error_code ec;
    if (!requested.parent_path().empty()) std::filesystem::create_directories(requested.parent_path(), ec);
    if (ec) return WriteFailure(Failure::CreateDirectory, ec.value());

    std::filesystem::path path;
    const WriteResult allowed = SaveTarget(requested, path);
    if (!allowed.Ok()) return allowed;
    const std::filesystem::path directory = path.parent_path();
    const std::filesystem::path temp = TempPathFor(path);
    const WriteResult staged = WriteTemp(temp, contents);
    if (!staged.Ok()) return staged;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return WriteFailure(Failure::Rename, error);
    }
    return SyncDirectory(directory);
}

AtomicFile::WriteResult AtomicFile::WriteTarget(const std::filesystem::path& path, std::filesystem::path& target) {
    return SaveTarget(path, target);
}

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

std::string AtomicFile::Describe(Failure failure, int errorCode) {
    std::string text = StageName(failure);
    if (errorCode != 0) text += std::string(": ") + std::strerror(errorCode);
    return text;
}

}  // namespace Platform
