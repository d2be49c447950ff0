// The subcommands of the tool; each returns the process exit status.
#pragma once

#include <string>

int Tool_Build(int argc, char** argv);
int Tool_Unpack(int argc, char** argv);
int Tool_Info(int argc, char** argv);
int Tool_Play(int argc, char** argv);
int Tool_Exec(int argc, char** argv);
int Tool_Settings(int argc, char** argv);
int Tool_Pack(int argc, char** argv);
int Tool_Functions(int argc, char** argv);

// What `tessaly functions` writes for the names that match the wildcard
// pattern (* any text, ? one character, [a-z] and [!a-z] sets, \ escapes;
// empty: every name): the lines of the functions, variables and constants,
// or the Markdown document of docs/FUNCTIONS.md. Empty when nothing
// matches. The function libraries must be registered first.
std::string Tool_FunctionReference(const std::string& pattern, bool markdown);
bool Tool_WildcardMatch(const std::string& pattern, const std::string& text);
