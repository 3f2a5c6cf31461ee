#pragma once
// The browser's persistent storage (localStorage) as whole texts under
// keys, through a small JS bridge: the preferences' text, and lines of text
// kept up to a cap (the analytics rows). localStorage writes are synchronous
// and survive a reload the moment they return.

#include "platform/services/Preferences.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Web {

namespace WebStorage {

// Nothing under the key, or storage switched off (private browsing).
std::optional<std::string> Read(const std::string& key);
// False when the browser refuses (quota, storage off).
bool Write(const std::string& key, std::string_view text);
void Remove(const std::string& key);

// The preferences kept under a key ("plenara.preferences").
std::unique_ptr<PreferenceStorage> PreferencesUnder(std::string key);

}  // namespace WebStorage

// Lines of text under a key, newest last; past `maxLines` the oldest go, so
// storage never fills up with them.
class StoredLines {
public:
    StoredLines(std::string key, std::size_t maxLines);
    // False when storage refused the write (the line is then lost).
    bool Append(const std::string& line);
    std::size_t size() const;
    std::string key() const { return key_; }

private:
    std::string key_;
    std::size_t maxLines_;
};

}  // namespace Platform::Web
