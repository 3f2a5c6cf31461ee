// A fault is spelled for people in one place: the file, the line when there
// is one, and the message.

#include "platform/core/Fault.h"

#include <gtest/gtest.h>

namespace {

using Platform::Fault;

TEST(Fault, TextNamesTheFileAndTheLineWhenThereAreAny) {
    struct Case {
        Fault fault;
        bool failed;
        const char* text;
    };
    const Case cases[] = {
        {Fault(), false, ""},
        {Fault("no scene 7 in the build"), true, "no scene 7 in the build"},
        {Fault("sounds.json", "not valid JSON"), true, "sounds.json: not valid JSON"},
        {Fault("a.level", 12, "unknown word 'x'"), true, "a.level:12: unknown word 'x'"},
        {Fault("a.level", 0, "no goal"), true, "a.level:0: no goal"},  // line 0: the file as a whole
        {Fault("a.level", 3, ""), false, ""},                          // a place without a message is no fault
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.fault.Failed(), c.failed);
        EXPECT_EQ(static_cast<bool>(c.fault), c.failed);
        EXPECT_EQ(c.fault.Text(), c.text);
    }
}

}  // namespace
