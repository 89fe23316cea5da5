#pragma once
// Splits an MCI command string into its verb, device and flags. Keywords
// are matched without regard to case; names keep the case they were given.
#include <cstdint>
#include <string>
#include <variant>

#include "platform/mmsystem/mcierror.h"

struct MciCommand {
    enum class Verb { Open, Play, Stop, Close };
    Verb verb = Verb::Open;
    std::string device;         // open: the file (the element); else the device name or alias
    bool notify = false;
    std::string type;           // open: "type NAME", empty when not given
    std::string alias;          // open: "alias NAME", empty when not given
    bool hasFrom = false;       // play: "from N"
    std::uint32_t from = 0;
};

std::variant<MciCommand, MCIERROR> ParseMciCommand(const char* text);
