#pragma once

// `--trace-screens`: from now on each screen shown (pushed, presented, chosen by a tab) prints a
// line on standard error, `varnello: screen pushed: CLASS "TITLE"` (a tab's choice: `screen tab
// selected (History): ...`; a page showing the server's version: `screen updated: ...`), and so
// does each spoken query's final transcript, `varnello: voice query heard: "TEXT"`, so tests and
// scripts can follow the application. Main thread.
void traceScreens();
