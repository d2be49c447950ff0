// Wave and MIDI files made in memory for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit PCM wave file of the given interleaved samples.
inline std::vector<uint8_t> SoundTest_Wave(const std::vector<int16_t>& samples, int channels, int rate) {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
  };
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  text("RIFF");
  put32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(channels));
  put32(rate);
  put32(rate * channels * 2);
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  text("data");
  put32(dataBytes);
  for (int16_t s : samples) put16(static_cast<uint16_t>(s));
  return b;
}

// A one-track MIDI file: one note of `ticks` ticks at 480 ticks a beat,
// with a tempo event (microseconds a beat) first when tempo > 0.
inline std::vector<uint8_t> SoundTest_Midi(uint32_t ticks, uint32_t tempo) {
  std::vector<uint8_t> ev;
  auto vlq = [&](uint32_t n) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(n & 0x7F)};
    while (n >>= 7) bytes.insert(bytes.begin(), static_cast<uint8_t>((n & 0x7F) | 0x80));
    ev.insert(ev.end(), bytes.begin(), bytes.end());
  };
  if (tempo > 0) {
    vlq(0);
    ev.insert(ev.end(), {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16),
                         static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo)});
  }
  vlq(0);
  ev.insert(ev.end(), {0xC0, 0x00});  // a program
  vlq(0);
  ev.insert(ev.end(), {0x90, 60, 100});
  vlq(ticks);
  ev.insert(ev.end(), {60, 0});  // the note off, in running status
  vlq(0);
  ev.insert(ev.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  uint32_t n = static_cast<uint32_t>(ev.size());
  b.insert(b.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                     static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
  b.insert(b.end(), ev.begin(), ev.end());
  return b;
}
