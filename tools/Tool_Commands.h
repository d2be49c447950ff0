// The subcommands of the tool; each returns the process exit status.
#pragma once

int Tool_Build(int argc, char** argv);
int Tool_Unpack(int argc, char** argv);
int Tool_Info(int argc, char** argv);
int Tool_Play(int argc, char** argv);
int Tool_Exec(int argc, char** argv);
int Tool_Settings(int argc, char** argv);
