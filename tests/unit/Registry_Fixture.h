// A private per-user store for a test: XDG_DATA_HOME points into a scratch
// folder for the test's life, and the registry forgets what it read, so no
// test ever sees the real user's store or another test's values.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Files/Platform/Platform_Registry.h"
#include "Files/Platform/Platform_Settings.h"
#include "TestGame.h"

class TPrivateStore {
 public:
  TPrivateStore() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
      hadOld_ = true;
      old_ = old;
    }
    setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1);
    Settings_SetPath(Settings_DefaultPath());
    Registry_Forget();
  }
  ~TPrivateStore() {
    if (hadOld_)
      setenv("XDG_DATA_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    Settings_SetPath(Settings_DefaultPath());
    Registry_Forget();
  }
  TPrivateStore(const TPrivateStore&) = delete;
  TPrivateStore& operator=(const TPrivateStore&) = delete;

  // The store's file: <scratch>/data/tessaly/settings.txt.
  std::string File() const { return scratch_ / "data/tessaly/settings.txt"; }
  const TScratchDir& Scratch() const { return scratch_; }
  // What a new run of the program would see: the store read again from disk.
  static void NewRun() { Registry_Forget(); }

 private:
  TScratchDir scratch_;
  bool hadOld_ = false;
  std::string old_;
};
