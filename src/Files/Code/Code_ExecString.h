// Code that the script language compiles and runs on its own account:
// execute_string, execute_file, the library initialisation code, and the
// language's own built-in functions.
#pragma once

#include <string>

#include "../Values/Value_RValue.h"
#include "Code_Function.h"

// Compiles the text as a program and runs it with run-and-report; a text
// that does not compile is reported (not fatal) as heading + message. The
// result receives the code's result (real 0 when it did not compile).
bool Code_ExecuteText(const std::string& text, const std::string& heading, CInstance* self, CInstance* other,
                      RValue& result);
// Reads a file of code as execute_file does: each line followed by a
// single carriage return. False when it cannot be read.
bool Code_ReadCodeFile(const std::string& path, std::string& text);

// Compiles and runs every non-empty library initialisation text once with a
// temporary instance; a compile error is fatal. False after a failure.
bool LibraryInit_Run();

// Where show_debug_message sends its text (standard output by default).
using TDebugMessageSink = void (*)(const std::string& text);
void Code_SetDebugMessageSink(TDebugMessageSink sink);

// The language's own functions: execute_string, execute_file and
// show_debug_message. The registry binds them as soon as it exists, so code
// can use them before the other libraries are bound.
TFunctionBindings Code_ExecuteBindings();
