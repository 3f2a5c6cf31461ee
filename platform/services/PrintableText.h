#pragma once
// Text from files and users ends up in log lines and error messages. Control
// characters and bytes that are not UTF-8 would garble a terminal or break a
// JSON trace, so such bytes are written as \xNN (and \n, \r, \t, \\ as such);
// printable ASCII and well-formed UTF-8 stay as they are.

#include <string>
#include <string_view>

namespace Platform {

std::string PrintableText(std::string_view text);

}  // namespace Platform
