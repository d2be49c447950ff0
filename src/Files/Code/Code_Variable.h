// Variable names and ids: built-in variables keep their table position,
// user variables are numbered from 100000 in the order code first names them.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kFirstUserVariable = 100000;
constexpr int32_t kBuiltinVariableLimit = 10000;

// The built-in table first, then the user table (the name is registered
// when it is new). The same name always gets the same id for the run.
int32_t Variable_Id(const std::string& name);
// For messages: "<unknown built-in variable>" / "<unknown variable>" for ids
// outside the tables.
std::string Variable_Name(int32_t id);
// The number of user variable names registered so far.
int32_t Variable_UserCount();
