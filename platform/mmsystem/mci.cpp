// Compatibility: one device type, the sequencer, chosen by "type sequencer"
// or the extensions .mid and .rmi; time is always in milliseconds. "open"
// returns the new device id as text, like the classic service.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/mmsystem/audiodevice.h"
#include "platform/mmsystem/mcicommand.h"
#include "platform/mmsystem/midifile.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/mmsystem/observer.h"
#include "platform/mmsystem/sequencer.h"
#include "platform/system/regularfile.h"
#include "platform/system/sysutils.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystemobject.h"

namespace {

constexpr std::size_t kMaxFileBytes = 16 << 20;   // far beyond any MIDI piece

bool SameName(const std::string& a, const std::string& b) {
    return System::SameText(a, b);
}

bool HasSequencerExtension(const std::string& file) {
    const auto dot = file.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = file.substr(dot);
    return SameName(extension, ".mid") || SameName(extension, ".rmi");
}

// Only a regular file is read (regularfile.h); one too large for a piece is
// refused unread.
std::variant<std::vector<std::uint8_t>, MCIERROR> ReadMusicFile(const std::string& name) {
    const struct File {
        System::RegularFile opened;
        ~File() { if (opened.fd >= 0) ::close(opened.fd); }
    } file{System::OpenRegularFile(name)};
    if (file.opened.fd < 0) return MCIERR_FILE_NOT_FOUND;
    if (file.opened.size > static_cast<std::int64_t>(kMaxFileBytes)) return MCIERR_INVALID_FILE;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.opened.size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.opened.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return MCIERR_FILE_READ;
        if (n == 0) break;   // the file shrank since fstat
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

struct Device {
    UINT id = 0;
    std::string name;                   // the alias, or the file when none was given
    MidiFile file;
    Sequencer::Piece piece;
    // Under the audio lock:
    HWND notifyWindow = nullptr;        // a play's notification is pending
    std::uint32_t positionTick = 0;     // where a play without "from" starts
};

void Notify(HWND window, WPARAM reason, UINT id) {
    if (window) PostMessage(window, MM_MCINOTIFY, reason, static_cast<LPARAM>(id));
}

// The devices and aliases of one window system, made and ended with it.
class MciService {
public:
    ~MciService() {
        AudioLock lock(FDevice);
        for (auto& device : FDevices) FSequencer.Remove(device->piece);
    }

    MCIERROR Execute(const char* text, std::string& reply, HWND callback) {
        const auto parsed = ParseMciCommand(text);
        if (const auto* error = std::get_if<MCIERROR>(&parsed)) return *error;
        const MciCommand& command = std::get<MciCommand>(parsed);
        if (command.verb == MciCommand::Verb::Open) return Open(command, reply, callback);
        Device* device = Find(command.device);
        if (!device) return MCIERR_INVALID_DEVICE_NAME;
        switch (command.verb) {
        case MciCommand::Verb::Play: return Play(*device, command, callback);
        case MciCommand::Verb::Stop: return Stop(*device, command, callback);
        default: return Close(*device, command, callback);
        }
    }

private:
    Device* Find(const std::string& name) {
        for (auto& device : FDevices)
            if (SameName(device->name, name)) return device.get();
        return nullptr;
    }

    MCIERROR Open(const MciCommand& command, std::string& reply, HWND callback) {
        if (!command.type.empty() ? !SameName(command.type, "sequencer") : !HasSequencerExtension(command.device))
            return command.type.empty() ? MCIERR_EXTENSION_NOT_FOUND : MCIERR_INVALID_DEVICE_NAME;
        const std::string& name = command.alias.empty() ? command.device : command.alias;
        if (Find(name)) return command.alias.empty() ? MCIERR_DEVICE_OPEN : MCIERR_DUPLICATE_ALIAS;
        auto device = std::make_unique<Device>();
        {
            const auto bytes = ReadMusicFile(command.device);
            if (const auto* error = std::get_if<MCIERROR>(&bytes)) return *error;
            auto file = ReadMidiFile(std::get<std::vector<std::uint8_t>>(bytes));
            if (!file) return MCIERR_INVALID_FILE;
            device->file = std::move(*file);
        }
        if (!FSequencer.Prepare()) return MCIERR_SEQ_NOMIDIPRESENT;
        device->id = FNextId++;
        device->name = name;
        device->piece.smf = device->file.smf;
        device->piece.endTick = device->file.lastTick;
        Device* self = device.get();
        device->piece.ended = [self](bool played) {
            self->positionTick = played ? self->file.lastTick : self->piece.fromTick;
            Notify(std::exchange(self->notifyWindow, nullptr),
                   played ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_FAILURE, self->id);
        };
        {
            AudioLock lock(FDevice);
            FSequencer.Add(device->piece);
        }
        reply = std::to_string(device->id);
        if (command.notify) Notify(callback, MCI_NOTIFY_SUCCESSFUL, device->id);
        FDevices.push_back(std::move(device));
        return 0;
    }

    MCIERROR Play(Device& device, const MciCommand& command, HWND callback) {
        if (command.hasFrom && command.from > device.file.LengthMs()) return MCIERR_OUTOFRANGE;
        if (!FSequencer.Prepare()) return MCIERR_SEQ_NOMIDIPRESENT;
        AudioLock lock(FDevice);
        // A new play keeps the pending notification, as its end stays the
        // same; one that asks for its own supersedes it.
        if (command.notify) {
            Notify(std::exchange(device.notifyWindow, nullptr), MCI_NOTIFY_SUPERSEDED, device.id);
            device.notifyWindow = callback;
        }
        if (!command.hasFrom && device.piece.Wanted()) return 0;
        // Even a play from the end completes later, on the sequencer's clock.
        FSequencer.Start(device.piece, command.hasFrom ? device.file.TickAt(command.from) : device.positionTick);
        return 0;
    }

    MCIERROR Stop(Device& device, const MciCommand& command, HWND callback) {
        AudioLock lock(FDevice);
        if (device.piece.Wanted()) device.positionTick = FSequencer.Stop(device.piece);
        Notify(std::exchange(device.notifyWindow, nullptr), MCI_NOTIFY_ABORTED, device.id);
        if (command.notify) Notify(callback, MCI_NOTIFY_SUCCESSFUL, device.id);
        return 0;
    }

    MCIERROR Close(Device& device, const MciCommand& command, HWND callback) {
        const UINT id = device.id;
        {
            AudioLock lock(FDevice);
            FSequencer.Remove(device.piece);
            Notify(std::exchange(device.notifyWindow, nullptr), MCI_NOTIFY_ABORTED, id);
        }
        std::erase_if(FDevices, [&](const auto& d) { return d.get() == &device; });
        if (command.notify) Notify(callback, MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    }

    // Made first, the device outlives the sequencer, whose end still needs it.
    AudioDevice& FDevice = CurrentTable<AudioDevice>();
    Sequencer FSequencer{&FDevice};
    std::vector<std::unique_ptr<Device>> FDevices;
    UINT FNextId = 1;
};

}  // namespace

MCIERROR mciSendString(const char* command, char* returnString, UINT returnLength, HWND callback) {
    std::string reply;
    WindowSystem* system = WindowSystem::Current();
    MCIERROR result = system ? system->Table<MciService>().Execute(command, reply, callback) : MCIERR_INTERNAL;
    if (returnString && returnLength > 0) {
        if (reply.size() >= returnLength) {
            reply.clear();
            if (!result) result = MCIERR_PARAM_OVERFLOW;
        }
        std::memcpy(returnString, reply.c_str(), reply.size() + 1);
    }
    if (const auto* observer = ExistingTable<MultimediaObserver>(); observer && observer->onCommand)
        observer->onCommand(command, result);
    return result;
}
