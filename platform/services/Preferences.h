#pragma once
// The player's saved settings and progress: a small store of named 32-bit
// integers.
//
// Without storage (the headless default) it lives in memory only. Backed by a
// file, it loads once when opened and writes the whole store through
// AtomicFile after every change, so a crash or power cut leaves either the old
// or the new contents on disk, never a mix. The text is a JSON object of
// integers, e.g. {"LEVEL_COMPLETED": 7}. A backend without files (the
// browser) supplies a storage of its own that keeps the same text.
//
// Nothing here ever stops the game: a file that cannot be read or makes no
// sense is reported once and treated as empty (the next save replaces it), and
// a failed save is reported while the values stay in memory.

#include "platform/services/AtomicFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Platform {

// Where the store's text lives. Reads and writes replace the whole text;
// failures are values, described in the file's terms (AtomicFile).
class PreferenceStorage {
public:
    virtual ~PreferenceStorage() = default;
    // Names the storage in messages ("/home/.../preferences.json").
    virtual std::string Name() const = 0;
    // Failure::Missing when nothing was stored yet.
    virtual AtomicFile::ReadResult Read(std::size_t maxBytes) = 0;
    virtual AtomicFile::WriteResult Write(std::string_view text) = 0;
};

class Preferences {
public:
    using Reporter = std::function<void(const std::string&)>;

    // Anything larger is not a file this store wrote; refuse to load it.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    Preferences() = default;
    Preferences(std::filesystem::path file, Reporter reporter);

    // Where problems are described; the engine routes them to the error log.
    void SetReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    // Backs the store by the file, replacing whatever is in memory with its
    // contents. A missing file is a fresh start and is not reported.
    void Open(std::filesystem::path file);
    // The same with another kind of storage.
    void Open(std::unique_ptr<PreferenceStorage> storage);
    bool IsFileBacked() const { return storage_ != nullptr; }
    // The file's path; empty in memory or with a storage other than a file.
    const std::filesystem::path& Path() const { return path_; }

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store now (changes are written anyway; this retries after a
    // failure or repairs a bad file without changing anything). True when the
    // file now holds the store, or when there is no file.
    bool Save();
    // True while a change has not reached the file.
    bool HasUnsavedChanges() const { return unsaved_; }

    const std::map<std::string, int>& Values() const { return values_; }

private:
    void Load();
    void Changed();
    void Report(const std::string& message) const;
    std::string Serialize() const;

    std::map<std::string, int> values_;
    std::unique_ptr<PreferenceStorage> storage_;
    std::filesystem::path path_;
    Reporter reporter_;
    // One bit per AtomicFile::Failure already reported since the last good
    // save, so a broken disk does not flood the log with the same line.
    unsigned reportedWriteFailures_ = 0;
    bool unsaved_ = false;
};

}  // namespace Platform
