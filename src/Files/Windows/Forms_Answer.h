// Scripted answers for the runner's own windows: `tessaly play --answer FILE`
// answers them in the order they open, one line each, so that automated runs
// never wait for a player. When the script runs out, windows take their
// defaults (they are not shown once a script was given).
//
// Lines: "button N" (1-based, in the window's own button order), "text
// STRING", "number X", "color R G B", "file PATH", "menu N", "cancel".
// Empty lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <string>

enum class TAnswerKind { Button, Text, Number, Color, File, Menu, Cancel };

struct TAnswer {
  TAnswerKind kind = TAnswerKind::Cancel;
  int32_t number = 0;  // button, menu item
  double value = 0;    // number
  std::string text;    // text, file
  int32_t color = 0;   // 0x00BBGGRR
  int32_t line = 0;    // where it stood in the script
};

// Reads a script; false with a message naming the line when a line is not
// an answer (nothing is kept then).
bool Answers_Parse(const std::string& script, std::string& error);
bool Answers_Load(const std::string& path, std::string& error);
// True once a script was given, even when it has run out.
bool Answers_Given();
// The next answer; false when none is left.
bool Answers_Next(TAnswer& out);
// Forgets the script.
void Answers_Reset();
// The answer as its script line (messages).
std::string Answer_Text(const TAnswer& answer);
