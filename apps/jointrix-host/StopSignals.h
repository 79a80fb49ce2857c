#pragma once

// A host stopped by Ctrl+C (SIGINT), kill (SIGTERM) or a closed terminal (SIGHUP) cleans up as
// one whose window was closed: the signal only ends the event loop, the host frees the tool,
// unloads the module and removes its runtime folder, and then ends by that same signal with its
// default action, so that its parent (a shell, a service manager) sees why it ended.
namespace stopsignals {

// Catches the three signals, each unless it was ignored when the program started (as nohup
// and a shell's background jobs leave them). First thing in main: a signal before the event
// loop runs is kept for it. A second one of the same kind ends the program at once.
void catchStops();

// Once the application exists: a caught signal ends every running event loop, now or as soon
// as one runs.
void quitEventLoopsOnStop();

// The signal that stopped the run, 0 while none did.
int caught();

// Ends the program by the caught signal with the signal's default action, standard streams
// flushed; returns when none was caught.
void endByCaught();

} // namespace stopsignals
