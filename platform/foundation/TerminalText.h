#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text from outside (a server's answer, a stored record) made safe to print on a terminal: every
// C0 and C1 control character and DEL is written as an escape ("\x1b", "\u009b") and every byte
// that is not UTF-8 as "\xNN", so no answer can move the cursor, clear the screen or start a
// line of its own. With keepLineBreaks, line feeds and tabs stay (a multi-line document).
// Any thread.
std::string terminalText(std::string_view text, bool keepLineBreaks = false);

} // namespace platform
