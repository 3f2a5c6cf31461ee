/*
 * Checks how a log stamps, stores, limits and echoes its lines, and how raw bytes become printable
 * text. Lines enter through Info and Error and are read back through Lines or from what the echo
 * callback received. SetFrame affects only lines written after it, so its place among the writes
 * matters.
 */
#include "platform/services/Log.h"
#include "platform/services/PrintableText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::Log;
using Platform::LogLevel;
using Platform::LogLine;

TEST(LogTest, KeepsLinesInOrderWithLevelAndFrame) {
    Log log;
    log.Info("start");
    log.SetFrame(3);
    log.Error("boom");
    log.SetFrame(4);
    log.Info("after");

    ASSERT_EQ(log.Lines().size(), 3u);
    const std::vector<std::string> texts{log.Lines()[0].text, log.Lines()[1].text, log.Lines()[2].text};
    EXPECT_EQ(texts, (std::vector<std::string>{"start", "boom", "after"}));
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Normal);
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Normal);
    EXPECT_EQ(log.Lines()[0].frame, 0);
    EXPECT_EQ(log.Lines()[1].frame, 3);
    EXPECT_EQ(log.Lines()[2].frame, 4);
}

TEST(LogTest, CapacityDropsOldestCountsThemAndStillEchoesEverything) {
    Log log(3);
    std::vector<std::string> echoed;
    log.SetEcho([&](const LogLine& line) { echoed.push_back(line.text); });
    // Five lines go into room for three: 0 and 1 fall out, 2 to 4 stay, and the dropped count is
    // 2.
    for (int i = 0; i < 5; ++i) log.Info(std::to_string(i));

    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines().front().text, "2");
    EXPECT_EQ(log.Lines().back().text, "4");
    EXPECT_EQ(log.DroppedCount(), 2u);
    EXPECT_EQ(echoed, (std::vector<std::string>{"0", "1", "2", "3", "4"}));

    log.SetFrame(9);
    // Empties the lines and the dropped count but leaves the frame alone, so the next line still
    // carries 9.
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(log.DroppedCount(), 0u);
    log.Info("fresh");
    EXPECT_EQ(log.Lines().back().frame, 9);
}

TEST(LogTest, QuietByDefaultAndStderrEchoMarksErrors) {
    Log quiet;
    testing::internal::CaptureStderr();
    quiet.Error("unseen");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Log loud;
    loud.SetEcho(Log::EchoToStderr);
    testing::internal::CaptureStderr();
    loud.Info("hello");
    loud.Error("boom");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "hello\n[error] boom\n");
}

TEST(PrintableText, EscapesControlAndBrokenBytesKeepsUtf8) {
    // Valid printable UTF-8 passes through, and other bytes are escaped one by one: e2 86 lacks
    // its third byte, so both are shown. Backslashes are doubled to keep literal text distinct
    // from an escape.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text 0-9", "plain text 0-9"},
        {"tab\tnew\nline\r", "tab\\tnew\\nline\\r"},
        {"\x1b[2J bell\x07 nul" + std::string(1, '\0'), "\\x1b[2J bell\\x07 nul\\x00"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x92\x8e", "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x92\x8e"},
        {"cut \xe2\x86", "cut \\xe2\\x86"},
        {"lone \xff\xfe and overlong \xc0\xaf", "lone \\xff\\xfe and overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"C1 control \xc2\x85", "C1 control \\xc2\\x85"},
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(Platform::PrintableText(raw), shown) << shown;

    Platform::Log log;
    // Escaping happens on the way in, so the stored text is already printable.
    log.Error("bad byte \xff");
    EXPECT_EQ(log.Lines().back().text, "bad byte \\xff");
}
