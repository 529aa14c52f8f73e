#pragma once

namespace CLI {
class App;
}

// `varnello page NAME [KEY=VALUE...] [--fetch]`: shows a page of the page map. The command ends
// the program's parse with its exit code: 0 shown, 1 unknown page, 2 failed.
void addPageCommand(CLI::App& app);
