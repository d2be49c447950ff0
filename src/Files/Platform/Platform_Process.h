// The running program: its command line, its own file and the stop signals;
// and the programs it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void Process_SetCommandLine(int argc, char** argv);
// Entry 0 is the program's own path; the game's parameters follow.
void Process_SetCommandLine(std::vector<std::string> args);
const std::vector<std::string>& Process_CommandLine();

// The value of an environment variable; empty when it is not set.
std::string Process_Environment(const std::string& name);

// The running program's own file; empty when it cannot be told.
std::string Process_ExecutablePath();

// Interrupt, terminate and hang-up signals (Ctrl-C in a terminal, closing
// it, `kill`) are taken by a thread of their own. The first asks the game to
// end at the next frame, so the run ends tidily and removes its temporary
// files. When the game has not ended within kStopGraceMs (stuck inside one
// step) or a second signal comes, the paths registered below are removed and
// the process exits at once with 128 + the signal number.
// Call before any other thread is started, so that all of them leave these
// signals to that thread.
// The same call takes the fault signals (segmentation and bus faults,
// arithmetic and illegal-instruction traps, abort), which code outside our
// control can raise, such as a native library a game calls into. These remove
// the registered paths at once from inside the handler, then end the process
// the way it would have ended without us: by the same signal, or through the
// handler that was there before (a sanitizer's report, say). The calling
// thread gets an alternate signal stack when it has none, so a fault from a
// stack overflow on that thread is handled too.
// Only the first call does anything.
constexpr int kStopGraceMs = 2000;
void Process_InstallStopSignals();
// True once after such a signal arrived.
bool Process_TakeStopRequest();
// Whether such a request is waiting, without taking it.
bool Process_StopRequested();
// Paths (files or whole directories) that an abrupt end removes; a path is
// forgotten once the run removed it itself. Links inside a directory are
// removed, never followed.
void Process_RemoveOnAbort(const std::string& path);
void Process_ForgetOnAbort(const std::string& path);

// ---- starting programs ----
// Never through a shell: the program is run directly with the arguments as
// they are, so no text a game passes is ever read as a command.

// Splits argument text into words the way programs written for Windows
// split their command line: blanks separate words, double quotes group
// them ("" inside quotes is a quote), and backslashes are plain except
// before a quote (2n backslashes and a quote: n backslashes and a grouping
// quote; 2n+1: n backslashes and a literal quote).
std::vector<std::string> Process_SplitArguments(const std::string& text);

// Starts the program with the arguments in the working directory. A name with
// a separator (either kind) is a path; a bare name is the file of that name
// in the working directory when there is one, else a program on PATH. The
// child starts with default signal handling and none of our open files.
// A handle above 0, or 0 when the program could not be started.
int64_t Process_Start(const std::string& program, const std::vector<std::string>& args);
// Waits at most the given time (real time, whatever clock the game runs on)
// for the started process to end. True once it has ended; its handle is then
// spent.
bool Process_WaitFor(int64_t handle, int64_t milliseconds);
// Opens a file or an address with the desktop's handler (xdg-open), without
// waiting. False when the opener could not be started.
bool Process_OpenWithDesktop(const std::string& target);
// Whether a program of that name would be started by Process_Start as a
// program (an executable file), rather than being a document to open.
bool Process_IsProgram(const std::string& program);
