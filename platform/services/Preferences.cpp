/*
 * Holds the values in a sorted map and mirrors them as JSON text through a storage object, which
 * for files is a thin wrapper around AtomicFile. Opening replaces the storage and loads once,
 * accepting the text as a whole or starting empty. A change updates the map, then passes through
 * Changed to Save, which writes the full text again. The unsaved flag ties these together: it
 * stays set after a failed write, so a later call that changes nothing still tries again.
 */
#include "platform/services/Preferences.h"

#include "platform/services/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace Platform {

namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, int>;

struct Parsed {
    Values values;
    std::string problem;  // empty when the text was a valid store
};

// The JSON library stores non-negative literals as unsigned and negative ones as signed, so each
// form gets its own range check before narrowing. 2147483647 passes, 2147483648 gives nullopt, and
// so does 7.0, which is parsed as a float.
std::optional<int> AsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// All or nothing: one value that is not a 32-bit integer (a float, a string,
// a number out of range) makes the whole file untrustworthy. Salvaging the
// rest would be guesswork about what the damaged file meant.
Parsed Parse(const std::string& text) {
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return {{}, "not valid JSON"};
    if (!root.is_object()) return {{}, "not a JSON object"};
    Parsed parsed;
    for (const auto& [key, value] : root.items()) {
        const std::optional<int> number = AsInt32(value);
        if (!number) return {{}, "value of \"" + key + "\" is not a 32-bit integer"};
        parsed.values.emplace(key, *number);
    }
    return parsed;
}

// Gives each kind of failure its own bit, so a kind with value 3 maps to 8. The enum values must
// stay below the width of unsigned.
unsigned FailureBit(AtomicFile::Failure failure) { return 1u << static_cast<unsigned>(failure); }

class FileStorage : public PreferenceStorage {
public:
    explicit FileStorage(std::filesystem::path path) : path_(std::move(path)) {}
    std::string Name() const override { return path_.string(); }
    AtomicFile::ReadResult Read(std::size_t maxBytes) override {
        // A temporary left by an interrupted save is never newer than a
        // complete target worth trusting; drop it so it cannot linger.
        std::error_code ec;
        const std::filesystem::path temp = AtomicFile::TempPathFor(path_);
        // The error_code overloads keep a failed check or removal from throwing; the read goes
        // ahead either way.
        if (std::filesystem::is_regular_file(temp, ec)) std::filesystem::remove(temp, ec);
        return AtomicFile::Read(path_, maxBytes);
    }
    AtomicFile::WriteResult Write(std::string_view text) override { return AtomicFile::Write(path_, text); }

private:
    std::filesystem::path path_;
};

}  // namespace

// The reporter is set before opening, because the load inside Open may already have a problem to
// report.
Preferences::Preferences(std::filesystem::path file, Reporter reporter) : reporter_(std::move(reporter)) {
    Open(std::move(file));
}

void Preferences::Open(std::filesystem::path file) {
    Open(std::make_unique<FileStorage>(file));
    // Must come after the other Open, which clears path_.
    path_ = std::move(file);
}

void Preferences::Open(std::unique_ptr<PreferenceStorage> storage) {
    storage_ = std::move(storage);
    path_.clear();
    // New storage starts with no failures reported, so its first failed save is described even if
    // the previous storage failed the same way.
    reportedWriteFailures_ = 0;
    Load();
}

void Preferences::Load() {
    // Clearing first means each early return below leaves an empty, unchanged store.
    values_.clear();
    unsaved_ = false;
    if (!storage_) return;
    const AtomicFile::ReadResult read = storage_->Read(MAX_FILE_BYTES);
    if (read.failure == AtomicFile::Failure::Missing) return;
    if (read.failure != AtomicFile::Failure::None) {
        Report("preferences: cannot read " + storage_->Name() + " (" +
               AtomicFile::Describe(read.failure, read.errorCode) + "); starting empty");
        return;
    }
    Parsed parsed = Parse(read.contents);
    if (!parsed.problem.empty()) {
        Report("preferences: " + storage_->Name() + " is corrupt (" + parsed.problem + "); starting empty");
        return;
    }
    values_ = std::move(parsed.values);
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    return it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
    const auto [it, inserted] = values_.try_emplace(key, value);
    // Setting the value already held costs no write, unless an earlier save failed; then the call
    // serves as a retry. A new key gets past this test even when its value is 0.
    if (!inserted && it->second == value && !unsaved_) return;
    it->second = value;
    Changed();
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key writes only when an earlier change is still waiting to be saved.
    if (values_.erase(key) == 0 && !unsaved_) return;
    Changed();
}

void Preferences::DeleteAll() {
    if (values_.empty() && !unsaved_) return;
    values_.clear();
    Changed();
}

void Preferences::Changed() {
    unsaved_ = true;
    Save();
}

bool Preferences::Save() {
    // Without storage there is nothing to fall behind, so the change counts as saved.
    if (!IsFileBacked()) {
        unsaved_ = false;
        return true;
    }
    const AtomicFile::WriteResult result = storage_->Write(Serialize());
    if (result.Ok()) {
        unsaved_ = false;
        reportedWriteFailures_ = 0;
        return true;
    }
    unsaved_ = true;
    const unsigned bit = FailureBit(result.failure);
    // Each kind of failure is reported once until a save succeeds, which resets the bits; a
    // different kind is still reported in between.
    if ((reportedWriteFailures_ & bit) == 0) {
        reportedWriteFailures_ |= bit;
        Report("preferences: cannot save " + storage_->Name() + " (" +
               AtomicFile::Describe(result.failure, result.errorCode) + "); keeping the values in memory");
    }
    return false;
}

// Keys are written as UTF-8; a key that is not valid UTF-8 has its bad bytes
// replaced rather than failing the whole save.
std::string Preferences::Serialize() const {
    // Starting from an explicit object makes an empty store come out as {}; a default Json would
    // be null, which Parse rejects.
    Json root = Json::object();
    for (const auto& [key, value] : values_) root[key] = value;
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void Preferences::Report(const std::string& message) const {
    if (reporter_) reporter_(message);
}

}  // namespace Platform
