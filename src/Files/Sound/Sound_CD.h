// CD audio by media-control command strings to the "cdaudio" device. This
// system has no such device: every command gets the empty reply, so every
// question answers as for a drive without a disc. The commands are still
// composed as they would be sent, through a sender that tests can replace.
#pragma once

#include <cstdint>
#include <string>

// Sends one command string and returns the reply (at most `limit`
// characters).
using TMediaCommand = std::string (*)(const std::string& command, size_t limit);
// Replaces the sender (null: the system's, which has no devices).
void CD_SetSender(TMediaCommand sender);
// The "MCI_command" function: any command, a reply of up to 255 characters.
std::string CD_Command(const std::string& command);

void CD_Init();
bool CD_Present();
int32_t CD_Number();
bool CD_Playing();
bool CD_Paused();
int32_t CD_Track();
int64_t CD_Length();
int64_t CD_TrackLength(int32_t n);
int64_t CD_Position();
int64_t CD_TrackPosition();
void CD_Play(int32_t first, int32_t last);
void CD_Stop();
void CD_Pause();
void CD_Resume();
void CD_SetPosition(int64_t ms);
void CD_SetTrackPosition(int64_t ms);
void CD_OpenDoor();
void CD_CloseDoor();
