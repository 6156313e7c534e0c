#pragma once
// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl-C, the terminal
// closed) ask the program to quit. The handler only notes the signal; the
// frame loop reads the note at the end of the frame under way and quits as
// the window's close button does: the quit notice, the last save, exit
// status 128 + the signal. A second such signal while that quit is still
// running (a final save waiting for a locked store) ends the program at
// once, by the signal's default action, after the log has written what it
// holds. A signal the program was started ignoring (nohup's SIGHUP) stays
// ignored. Crash signals are the log's (Log::installCrashFlush).

namespace eng {

// Installs the handlers; safe to call more than once.
void installQuitSignals();
// The first quit signal received since start, or 0.
int quitSignal();

}  // namespace eng
