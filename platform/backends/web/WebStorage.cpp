/*
 * Bridges C++ to the browser's localStorage and builds two users on top of it: a PreferenceStorage
 * that keeps one text under one key, and StoredLines, which keeps a capped list of lines inside
 * one text. Calls go down through Read, Write and Remove to small JavaScript functions that catch
 * what the browser throws; the reading and writing ones report it as null or 0. No text is cached
 * in C++, so each operation works on what the browser holds at that moment.
 */
#include "platform/backends/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

namespace {

// Returns a malloc'd UTF-8 copy of the stored text, or null.
// clang-format off
EM_JS(char*, plenara_web_storage_read, (const char* key), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
        // Counted in UTF-8 bytes rather than JavaScript characters, plus one for the terminator:
        // "é" is one character but needs 3 bytes here.
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, plenara_web_storage_write, (const char* key, const char* text, int length), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, plenara_web_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on

}  // namespace

namespace Platform::Web {

namespace WebStorage {

std::optional<std::string> Read(const std::string& key) {
    char* text = plenara_web_storage_read(key.c_str());
    if (!text) return std::nullopt;
    std::string copy(text);
    // The block came from _malloc on the JavaScript side, so it is released here once the string
    // has its own copy.
    std::free(text);
    return copy;
}

bool Write(const std::string& key, std::string_view text) {
    // UTF8ToString stops at a NUL, so the text is passed with its length.
    const std::string copy(text);
    return plenara_web_storage_write(key.c_str(), copy.c_str(), static_cast<int>(copy.size())) != 0;
}

void Remove(const std::string& key) { plenara_web_storage_remove(key.c_str()); }

namespace {

class LocalStoragePreferences : public PreferenceStorage {
public:
    explicit LocalStoragePreferences(std::string key) : key_(std::move(key)) {}
    std::string Name() const override { return "browser storage '" + key_ + "'"; }
    AtomicFile::ReadResult Read(std::size_t maxBytes) override {
        AtomicFile::ReadResult result;
        std::optional<std::string> text = WebStorage::Read(key_);
        if (!text) {
            // A key that was never set and storage that throws both arrive as nullopt, so both
            // count as Missing.
            result.failure = AtomicFile::Failure::Missing;
        } else if (text->size() > maxBytes) {
            result.failure = AtomicFile::Failure::TooLarge;
        } else {
            result.contents = std::move(*text);
        }
        return result;
    }
    AtomicFile::WriteResult Write(std::string_view text) override {
        AtomicFile::WriteResult result;
        if (!WebStorage::Write(key_, text)) result.failure = AtomicFile::Failure::Write;
        return result;
    }

private:
    std::string key_;
};

}  // namespace

std::unique_ptr<PreferenceStorage> PreferencesUnder(std::string key) {
    return std::make_unique<LocalStoragePreferences>(std::move(key));
}

}  // namespace WebStorage

StoredLines::StoredLines(std::string key, std::size_t maxLines) : key_(std::move(key)), maxLines_(maxLines) {}

bool StoredLines::Append(const std::string& line) {
    std::string text = WebStorage::Read(key_).value_or(std::string());
    text += line;
    text += '\n';
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    std::size_t cut = 0;
    // Drops whole lines from the front until the cap holds. With maxLines_ 2, "a\nb\n" plus "c"
    // gives 3 lines; cut moves to 2, just past the first newline, and "b\nc\n" is written.
    while (lines > maxLines_ && cut < text.size()) {
        cut = text.find('\n', cut) + 1;
        --lines;
    }
    return WebStorage::Write(key_, std::string_view(text).substr(cut));
}

std::size_t StoredLines::size() const {
    const std::string text = WebStorage::Read(key_).value_or(std::string());
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

}  // namespace Platform::Web
