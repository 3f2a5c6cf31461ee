/*
 * Checks that the integer key-value store keeps its values across reopening, saves changes as they
 * are made, and copes with damaged contents, refused writes and unusual things standing at its
 * path. The fixture gives each test a scratch directory, and stores opened through it put their
 * failure messages into one shared list, so tests count messages as well as compare values.
 * Persistence is checked by changing one store and then opening a second on the same path. One
 * test replaces the file with a string-backed storage, running the same load and save steps
 * without a disk.
 */
#include "platform/services/AtomicFile.h"
#include "platform/services/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using Platform::AtomicFile;
using Platform::Preferences;
namespace fs = std::filesystem;

namespace {

// googletest builds a new fixture object for each test, so reports starts empty and nothing
// carries over. Within a test the list keeps growing across stores unless the test clears it.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& ch : name) {
            // Parameterised tests have slashes in their names, which would turn the directory name
            // into a nested path. "Junk/PreferencesCorruptFileTest" becomes
            // "Junk-PreferencesCorruptFileTest".
            if (ch == '/') ch = '-';
        }
        dir = fs::temp_directory_path() / ("plenara-" + name + "-" + std::to_string(::getpid()));
        // The process id keeps simultaneous runs apart, but ids are reused, so an earlier run may
        // have left a directory of this name. Stale files in it would upset the checks on
        // directory entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
    }

    void TearDown() override {
        std::error_code ec;
        // One test takes write permission away from the directory, and its entries could not be
        // removed without it. The error_code overloads keep a failed cleanup from throwing out of
        // the teardown.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Builds a new store from whatever is at the path now, so calling it again stands for a
    // restart of the program. The reporter captures the fixture, which outlives the stores that
    // tests create as locals.
    Preferences Open() {
        return Preferences(file, [this](const std::string& m) { reports.push_back(m); });
    }

    // Puts exact bytes on disk without going through the store. Binary mode and streaming a
    // std::string keep newlines and embedded NUL bytes as given.
    static void WriteRaw(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static std::string ReadRaw(const fs::path& path) {
        // Opening at the end makes tellg return the file size, which sizes the buffer before the
        // seek back to the start. The file must exist, since a failed tellg gives -1, which is no
        // usable length.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

    std::set<std::string> DirectoryEntries() const {
        std::set<std::string> names;
        // Lists direct children only, without descending, so a directory standing at the file's
        // path counts as the single name "prefs.json".
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> reports;
};

// Comparing the whole listing with this set catches a temporary left behind under whatever name it
// has.
const std::set<std::string> ONLY_THE_FILE{"prefs.json"};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveReopenAndNoTemporaryIsLeft) {
    {
        // The inner scope destroys this store before the second one opens, so the values read
        // later can only have come from disk.
        Preferences prefs = Open();
        prefs.SetInt("LEVEL_COMPLETED", 7);
        prefs.SetInt("lowest", std::numeric_limits<int>::min());
        prefs.SetInt("highest", std::numeric_limits<int>::max());
        prefs.SetInt("with \"quotes\" and spaces", -3);
        prefs.SetInt("caf\xc3\xa9", 1);
        prefs.SetInt("LEVEL_COMPLETED", 8);
        // Save was not called, so this holds only if the setters wrote their changes themselves.
        EXPECT_FALSE(prefs.HasUnsavedChanges());
    }
    const Preferences reopened = Open();
    EXPECT_EQ(reopened.GetInt("LEVEL_COMPLETED", -1), 8);
    EXPECT_EQ(reopened.GetInt("lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.GetInt("highest"), std::numeric_limits<int>::max());
    EXPECT_EQ(reopened.GetInt("with \"quotes\" and spaces"), -3);
    EXPECT_EQ(reopened.GetInt("caf\xc3\xa9"), 1);
    // Six calls set five distinct keys: the second write to LEVEL_COMPLETED replaces 7 with 8 and
    // adds no entry.
    EXPECT_EQ(reopened.Values().size(), 5u);
    EXPECT_FALSE(reopened.HasKey("missing"));
    EXPECT_EQ(reopened.GetInt("missing", 42), 42);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(DirectoryEntries(), ONLY_THE_FILE);

    // The file is plain JSON that other tools can read.
    const nlohmann::json onDisk = nlohmann::json::parse(ReadRaw(file));
    EXPECT_EQ(onDisk.at("LEVEL_COMPLETED"), 8);
}

TEST_F(PreferencesTest, ReadsAHandWrittenFileAndTreatsAMissingOneAsFresh) {
    const Preferences fresh = Open();
    EXPECT_TRUE(fresh.Values().empty());
    // Opening alone must not create the file; only a change does.
    EXPECT_FALSE(fs::exists(file));

    // The first three bytes are a UTF-8 byte order mark, which some editors put at the start of a
    // file; loading has to skip it. The two large numbers are the exact ends of the int range and
    // must still be accepted.
    WriteRaw(file, "\xef\xbb\xbf{ \"LEVEL_COMPLETED\": 7, \"big\": 2147483647, \"neg\": -2147483648 }");
    const Preferences prefs = Open();
    EXPECT_EQ(prefs.GetInt("LEVEL_COMPLETED"), 7);
    EXPECT_EQ(prefs.GetInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs.GetInt("neg"), std::numeric_limits<int>::min());
    EXPECT_TRUE(reports.empty());
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllPersist) {
    {
        Preferences prefs = Open();
        prefs.SetInt("A", 1);
        prefs.SetInt("B", 2);
        prefs.SetInt("C", 3);
        prefs.DeleteKey("B");
        // Deleting an absent key must neither disturb the other entries nor produce a report.
        prefs.DeleteKey("never-there");
    }
    {
        Preferences prefs = Open();
        EXPECT_EQ(prefs.Values(), (std::map<std::string, int>{{"A", 1}, {"C", 3}}));
        prefs.DeleteAll();
    }
    EXPECT_TRUE(Open().Values().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(PreferencesTest, MemoryOnlyStoreWritesNothing) {
    // A default-constructed store has no storage behind it. Save still returns true, as there is
    // nothing that could fail, and the directory stays empty.
    Preferences prefs;
    prefs.SetInt("A", 1);
    prefs.DeleteKey("A");
    prefs.SetInt("B", 2);
    EXPECT_FALSE(prefs.HasKey("A"));
    EXPECT_EQ(prefs.GetInt("B"), 2);
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsFileBacked());
    EXPECT_TRUE(DirectoryEntries().empty());
}

// A storage that is not a file (the browser's): it holds the text in a
// string and can be told to refuse writes, as a full browser storage does.
struct TextStorage : Platform::PreferenceStorage {
    // The state lives apart from the storage object because the store takes ownership of that
    // object. The test keeps its own pointer, so it can change refuse while a store is open and
    // hand the same text to a later store.
    struct Shared {
        std::optional<std::string> text;
        bool refuse = false;
        int writes = 0;
    };
    explicit TextStorage(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
    std::string Name() const override { return "test storage"; }
    AtomicFile::ReadResult Read(std::size_t maxBytes) override {
        AtomicFile::ReadResult r;
        if (!shared->text) {
            // Missing is how a storage says that nothing was saved yet; the store then starts
            // empty without reporting anything.
            r.failure = AtomicFile::Failure::Missing;
        } else if (shared->text->size() > maxBytes) {
            r.failure = AtomicFile::Failure::TooLarge;
        } else {
            r.contents = *shared->text;
        }
        return r;
    }
    AtomicFile::WriteResult Write(std::string_view text) override {
        AtomicFile::WriteResult r;
        // A refusal returns before the text is touched, so the last accepted text survives, as an
        // atomic write to a file would leave it.
        if (shared->refuse) {
            r.failure = AtomicFile::Failure::Write;
            return r;
        }
        shared->text = std::string(text);
        ++shared->writes;
        return r;
    }
    std::shared_ptr<Shared> shared;
};

TEST_F(PreferencesTest, AnotherStorageKeepsTheSameTextAndReportsItsFailuresOnce) {
    auto shared = std::make_shared<TextStorage::Shared>();
    {
        Preferences prefs;
        prefs.SetReporter([this](const std::string& m) { reports.push_back(m); });
        prefs.Open(std::make_unique<TextStorage>(shared));
        // Being file backed means having a storage of some kind, not a path: here it is true while
        // Path is empty.
        EXPECT_TRUE(prefs.IsFileBacked());
        EXPECT_TRUE(prefs.Path().empty());
        prefs.SetInt("LEVEL_COMPLETED", 7);
        EXPECT_EQ(shared->writes, 1);  // written at once, not at exit
        ASSERT_TRUE(shared->text);
        EXPECT_EQ(nlohmann::json::parse(*shared->text), nlohmann::json({{"LEVEL_COMPLETED", 7}}));

        shared->refuse = true;
        prefs.SetInt("AUDIO_MUTED", 1);
        prefs.SetInt("AUDIO_MUTED", 0);
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        // Both setters fail to write, but only the first failure is reported. The values stay in
        // memory as unsaved changes, and the later Save writes them once the storage accepts text
        // again.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("cannot save test storage"), std::string::npos) << reports[0];
        shared->refuse = false;
        EXPECT_TRUE(prefs.Save());
    }
    Preferences reopened;
    reopened.Open(std::make_unique<TextStorage>(shared));
    // AUDIO_MUTED was last set to 0, so comparing the whole map proves that a stored zero is kept
    // as an entry and not dropped as a default.
    EXPECT_EQ(reopened.Values(), (std::map<std::string, int>{{"AUDIO_MUTED", 0}, {"LEVEL_COMPLETED", 7}}));

    shared->text = "{\"A\": 1.5}";
    reports.clear();
    Preferences corrupt;
    corrupt.SetReporter([this](const std::string& m) { reports.push_back(m); });
    corrupt.Open(std::make_unique<TextStorage>(shared));
    EXPECT_TRUE(corrupt.Values().empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("test storage is corrupt"), std::string::npos) << reports[0];
}

struct CorruptCase {
    const char* name;
    std::string bytes;
};

// googletest finds this through argument-dependent lookup and uses it to show a parameter. Case
// names stay readable where the raw bytes would not be.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PreferencesCorruptFileTest : public PreferencesTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PreferencesCorruptFileTest, ReadsAsEmptyReportsOnceAndNextSetRepairs) {
    WriteRaw(file, GetParam().bytes);
    {
        Preferences prefs = Open();
        EXPECT_TRUE(prefs.Values().empty());
        EXPECT_FALSE(prefs.HasKey("A"));
        EXPECT_EQ(prefs.GetInt("A", -1), -1);
        ASSERT_EQ(reports.size(), 1u);
        prefs.SetInt("B", 2);
        // The count stays at one because this save succeeds: the damaged file is replaced by one
        // holding only B, and the next open has nothing to complain about.
        EXPECT_EQ(reports.size(), 1u);
    }
    const Preferences repaired = Open();
    EXPECT_EQ(repaired.Values(), (std::map<std::string, int>{{"B", 2}}));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(DirectoryEntries(), ONLY_THE_FILE);
}

// One bad entry rejects the whole file: MixedGoodAndBad must not yield A. The integer cases sit
// just outside the range, as 2147483648 is one above the largest int, and 7.0 is refused for being
// a float despite its whole value. Binary passes its length of 12 because the string would
// otherwise end at the leading NUL. TooLarge is valid JSON of MAX_FILE_BYTES + 8 bytes, so only
// its size can reject it. The names become test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Junk, PreferencesCorruptFileTest,
    ::testing::Values(
        CorruptCase{"Empty", ""}, CorruptCase{"OpenBrace", "{"}, CorruptCase{"Truncated", "{\n  \"A\": 1,\n  \"B\": 2"},
        CorruptCase{"Binary", std::string("\x00\xff\xfe\x01{\"A\":1}\x00", 12)},
        CorruptCase{"InvalidUtf8Key", "{\"A\": 1, \"\xff\xfe\": 2}"}, CorruptCase{"TrailingGarbage", "{\"A\": 1} x"},
        CorruptCase{"Array", "[1, 2]"}, CorruptCase{"BareNumber", "7"}, CorruptCase{"Float", "{\"A\": 1.5}"},
        CorruptCase{"WholeFloat", "{\"A\": 7.0}"}, CorruptCase{"String", "{\"A\": \"7\"}"},
        CorruptCase{"Bool", "{\"A\": true}"}, CorruptCase{"Null", "{\"A\": null}"},
        CorruptCase{"Nested", "{\"A\": {\"B\": 1}}"}, CorruptCase{"MixedGoodAndBad", "{\"A\": 1, \"C\": \"x\"}"},
        CorruptCase{"AboveInt32", "{\"A\": 2147483648}"}, CorruptCase{"BelowInt32", "{\"A\": -2147483649}"},
        CorruptCase{"HugeUnsigned", "{\"A\": 18446744073709551615}"},
        CorruptCase{"TooLarge", "{\"A\": 1" + std::string(Preferences::MAX_FILE_BYTES, ' ') + "}"}),
    [](const ::testing::TestParamInfo<CorruptCase>& param) { return std::string(param.param.name); });

TEST_F(PreferencesTest, LeftoverTemporaryFromAnInterruptedSaveIsIgnored) {
    {
        Preferences prefs = Open();
        prefs.SetInt("A", 1);
        prefs.SetInt("B", 2);
    }
    // A crash before the rename leaves a partial or even complete temporary;
    // the last complete file is what counts.
    for (const std::string& leftover : {std::string("{\n  \"A\": 5,\n  \"B"), std::string("{\"A\": 9}")}) {
        WriteRaw(AtomicFile::TempPathFor(file), leftover);
        const Preferences prefs = Open();
        EXPECT_EQ(prefs.Values(), (std::map<std::string, int>{{"A", 1}, {"B", 2}}));
        // Nothing is saved inside the loop, so the temporary can only have been removed by opening
        // the store.
        EXPECT_EQ(DirectoryEntries(), ONLY_THE_FILE);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(PreferencesTest, TruncatedTargetNeverYieldsAPartialStore) {
    {
        Preferences prefs = Open();
        prefs.SetInt("A", 1);
        prefs.SetInt("B", 2);
        prefs.SetInt("C", 3);
    }
    const std::string full = ReadRaw(file);
    for (std::size_t length = 0; length < full.size(); ++length) {
        // Trailing whitespace after the closing brace is not damage.
        if (full.find_first_not_of(" \n", length) == std::string::npos) break;
        reports.clear();
        WriteRaw(file, full.substr(0, length));
        const Preferences prefs = Open();
        EXPECT_TRUE(prefs.Values().empty()) << "cut at " << length;
        // This includes length 0: an existing but empty file counts as damage and is reported,
        // unlike a missing one.
        EXPECT_EQ(reports.size(), 1u) << "cut at " << length;
    }
}

TEST_F(PreferencesTest, WriteInterruptedByAFullDiskKeepsTheOldFile) {
    {
        Preferences prefs = Open();
        prefs.SetInt("A", 1);
    }
    const std::string before = ReadRaw(file);

    // Capping the file size makes the next save fail part-way through its
    // data, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. Ignored, it lets
    // the write fail with an error that the store can handle.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = saved;
    // Eight bytes of room let the write begin, but the first new key alone is 39 characters long,
    // so the new contents cannot fit.
    capped.rlim_cur = static_cast<rlim_t>(before.size() + 8);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);

    Preferences prefs = Open();
    prefs.SetInt("A_MUCH_LONGER_KEY_THAN_THE_LIMIT_ALLOWS", 2);
    prefs.SetInt("ANOTHER_LONG_KEY_THAT_ALSO_CANNOT_FIT", 3);
    const bool savedWhileCapped = prefs.Save();

    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are restored before the checks, since the limit covers the whole process
    // and could also cut short a test log written to a file.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(savedWhileCapped);
    // Two setters and one Save failed, yet there is one message.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.GetInt("ANOTHER_LONG_KEY_THAT_ALSO_CANNOT_FIT"), 3);
    EXPECT_EQ(ReadRaw(file), before);
    EXPECT_EQ(DirectoryEntries(), ONLY_THE_FILE);

    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Open().Values().size(), 3u);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PreferencesTest, UnwritableLocationIsReportedOnceAndValuesStayInMemory) {
    WriteRaw(dir / "blocker", "a file where a directory should be");
    // With a regular file as its parent, this path can neither exist nor be created. Opening
    // treats that as a missing file and stays silent, so the first report comes from the first
    // save.
    file = dir / "blocker" / "prefs.json";
    Preferences prefs = Open();
    EXPECT_TRUE(reports.empty());

    prefs.SetInt("A", 1);
    prefs.SetInt("B", 2);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(prefs.GetInt("A"), 1);
    EXPECT_EQ(prefs.GetInt("B"), 2);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
}

TEST_F(PreferencesTest, DirectoryInPlaceOfTheFileIsReportedAndLeftAlone) {
    fs::create_directories(file / "inner");
    Preferences prefs = Open();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(prefs.Values().empty());

    prefs.SetInt("A", 1);
    prefs.SetInt("A", 2);
    // Read and save failures are counted separately, so the earlier read report does not silence
    // the first failed save. The second setter adds nothing.
    EXPECT_EQ(reports.size(), 2u);  // one for the read, one for the first failed save
    EXPECT_EQ(prefs.GetInt("A"), 2);
    EXPECT_TRUE(fs::is_directory(file / "inner"));
    EXPECT_EQ(DirectoryEntries(), ONLY_THE_FILE);

    // Once the way is clear the pending values land, and a later failure is
    // news again.
    fs::remove_all(file);
    // A successful save also rearms the reporting, which is why the failure provoked below brings
    // the count from two to three.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Open().GetInt("A"), 2);
    fs::remove(file);
    fs::create_directories(file / "inner");
    prefs.SetInt("A", 3);
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(PreferencesTest, PermissionProblemsAreReportedNotFatal) {
    // The superuser may read and write regardless of mode bits, so the failures expected below
    // would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    {
        Preferences prefs = Open();
        prefs.SetInt("A", 1);
    }
    fs::permissions(file, fs::perms::none);
    Preferences unreadable = Open();
    EXPECT_TRUE(unreadable.Values().empty());
    EXPECT_EQ(reports.size(), 1u);

    // Without write permission on the directory, no temporary can be created in it or renamed over
    // the target. TearDown gives the permission back.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    unreadable.SetInt("B", 2);
    unreadable.SetInt("C", 3);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(unreadable.GetInt("C"), 3);
}

// A save replaces a regular file or creates a missing one, and nothing else:
// what stands at the path is left exactly as it was and the failure is named.
TEST_F(PreferencesTest, SavesRefuseWhatIsNotARegularFileOfTheirOwn) {
    // This is a sibling of the scratch directory, so that a link to it really leaves the folder.
    // TearDown does not cover it, hence the removal at the end.
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
    fs::create_directories(outside);
    WriteRaw(outside / "victim", "not ours");
    struct Case {
        const char* name;
        // ASSERT macros return from the enclosing function without a value, so they can be used in
        // these lambdas only because the lambdas return void.
        std::function<void()> plant;
        const char* reason;
    };
    // The read-only case has to stay last, because the check after the loop reads the file that it
    // leaves behind. The fifo has no writer, and a plain blocking open for reading would wait for
    // one, so the store must get past it without hanging.
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"link out of the folder", [&] { fs::create_symlink(outside / "victim", file); },
         "a link to outside its folder"},
        {"read-only file",
         [&] {
             WriteRaw(file, "{\"A\": 7}\n");
             fs::permissions(file, fs::perms::owner_read);
         },
         "the file is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(file, ec);
        reports.clear();
        c.plant();
        // symlink_status looks at the link itself. A status that followed it would describe the
        // victim file and miss a link replaced by a regular file.
        const fs::file_status before = fs::symlink_status(file);
        Preferences prefs = Open();
        prefs.SetInt("A", 1);
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(fs::symlink_status(file).type(), before.type());
        EXPECT_EQ(prefs.GetInt("A"), 1);
        ASSERT_FALSE(reports.empty());
        // Opening may already have reported a read problem, so the reason for the refused save is
        // looked for in the last message.
        EXPECT_NE(reports.back().find(c.reason), std::string::npos) << reports.back();
        EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(file)));
    }
    EXPECT_EQ(ReadRaw(file), "{\"A\": 7}\n");
    EXPECT_EQ(ReadRaw(outside / "victim"), "not ours");
    fs::remove_all(outside);
}

TEST_F(PreferencesTest, ALinkInsideTheFolderIsFollowedAndStaysALink) {
    fs::create_directories(dir / "real");
    // The link's target does not exist yet, so the first save has to create it through the link.
    fs::create_symlink(dir / "real" / "store.json", file);
    {
        Preferences prefs = Open();
        prefs.SetInt("A", 3);
        EXPECT_TRUE(prefs.Save());
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Open().GetInt("A"), 3);
    // A temporary planted as a link is replaced, never written through.
    WriteRaw(dir / "elsewhere", "keep");
    // The temporary belongs beside the resolved target in "real", not beside the link. Writing
    // through this planted link would overwrite "keep".
    fs::create_symlink(dir / "elsewhere", AtomicFile::TempPathFor(dir / "real" / "store.json"));
    Preferences prefs = Open();
    prefs.SetInt("A", 4);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(ReadRaw(dir / "elsewhere"), "keep");
    EXPECT_EQ(Open().GetInt("A"), 4);
    // The streamed part is evaluated only when the check fails, and then reports has a first
    // element.
    EXPECT_TRUE(reports.empty()) << reports.front();
}
