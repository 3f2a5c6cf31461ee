#pragma once
// What each fuzzer feeds its input to: the level parser and builder, the
// scene and template loader, the input-script parser and the preferences
// reader. Each returns "" or the property its input broke; crashes, leaks and
// sanitizer reports speak for themselves. The libFuzzer programs
// (FuzzEntry.cpp) and the unit test that replays the regression files
// (FuzzRegressionTest.cpp) call the same functions.

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzTargets {

std::string Level(const std::uint8_t* data, std::size_t size);
// The input is a scene document, optionally followed by a line "----" and a
// template document that the scene can create by the name "Fuzz".
std::string Scene(const std::uint8_t* data, std::size_t size);
std::string InputScript(const std::uint8_t* data, std::size_t size);
std::string Preferences(const std::uint8_t* data, std::size_t size);

}  // namespace FuzzTargets
