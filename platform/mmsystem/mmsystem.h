#pragma once
// Compatibility: the wave sound service plays only images in memory
// (SND_MEMORY); there are no sound files, aliases or default sounds, so
// SND_NODEFAULT changes nothing. The MCI service knows one device type, the
// sequencer, and the commands open, play, stop and close.
#include "platform/mmsystem/mcierror.h"
#include "platform/windows/wintypes.h"

inline constexpr UINT SND_SYNC = 0x0000;
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002;
inline constexpr UINT SND_MEMORY = 0x0004;
inline constexpr UINT SND_LOOP = 0x0008;

// With SND_MEMORY, sound is a complete RIFF WAVE image; its RIFF header says
// how long it is. A null sound ends whatever plays. One sound at a time for
// the whole program: a new one ends the one that plays. The image is read
// while an asynchronous sound plays, so it must stay until the sound is
// stopped or replaced. The sound belongs to the current window system and
// ends with it; without one, nothing plays and the result is FALSE.
BOOL sndPlaySoundA(const char* sound, UINT flags);

// MM_MCINOTIFY (platform/windows/messages.h): wParam one of these, lParam the device id.
inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// On the window system's thread. The devices and their aliases belong to
// the current window system and close with it; without one,
// MCIERR_INTERNAL. Notifications requested with "notify" are posted to
// callback.
MCIERROR mciSendString(const char* command, char* returnString, UINT returnLength, HWND callback);
