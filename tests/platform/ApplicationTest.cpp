/*
 * Opens one URL before a handler is set and one after: both are recorded in call order, but
 * setting the handler replays nothing, so it gets just the second; Quit raises a flag.
 */
#include "platform/services/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::Application;

TEST(ApplicationTest, OpenURLRecordsInOrderAndForwardsToTheHandler) {
    Application app;
    app.OpenURL("https://example.org/a");
    std::vector<std::string> opened;
    app.SetURLHandler([&](const std::string& url) { opened.push_back(url); });
    app.OpenURL("https://example.org/b");

    EXPECT_EQ(app.OpenedURLs(), (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b"}));
    EXPECT_FALSE(app.quitRequested);
    app.Quit();
    EXPECT_TRUE(app.quitRequested);
}
