#include "components/sound.h"

#include <cstddef>
#include <cstdint>

#include "platform/classes/classinfo.h"
#include "platform/classes/exceptions.h"
#include "platform/classes/filestream.h"
#include "platform/classes/memorystream.h"
#include "platform/classes/palette.h"
#include "platform/classes/resourcestream.h"
#include "platform/forms/application.h"
#include "platform/forms/messagebox.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/mmsystem/wave.h"
#include "platform/windows/resources.h"

TWavePlay::TWavePlay(Classes::TComponent* AOwner) : Classes::TComponent(AOwner) {}

TWavePlay::~TWavePlay() { OpenClose(false); }

const Classes::TClassInfo& TWavePlay::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TWavePlay, Classes::TComponent>("TWavePlay")
        .Property("SoundOpen", &TWavePlay::OpenClose)
        .Property("SoundName", &TWavePlay::ChangeSoundName)
        .Enum("SoundType", &TWavePlay::ChangeSoundType, {{"sndFile", sndFile}, {"sndResource", sndResource}})
        .Enum("PlayMode", &TWavePlay::FPlayMode,
              {{"sndPlaySync", sndPlaySync}, {"sndPlayAsync", sndPlayAsync}, {"sndLoop", sndLoop}})
        .Build();
    return info;
}

void TWavePlay::ChangeSoundName(System::AnsiString Name) {
    if (Name == FSoundName) return;
    FSoundName = Name;
    OpenClose(false);
}

void TWavePlay::ChangeSoundType(TSoundType Type) {
    if (Type == FSoundType) return;
    FSoundType = Type;
    OpenClose(false);
}

void TWavePlay::OpenClose(bool Open) {
    if (Open == FSoundOpen) return;
    if (!Open) {
        // The service may still read the image: stop it before releasing.
        sndPlaySoundA(nullptr, SND_MEMORY);
        FSoundStream.reset();
        FSoundOpen = false;
    } else {
        FSoundOpen = LoadSound();
    }
}

bool TWavePlay::LoadSound() {
    try {
        FSoundStream = std::make_unique<Classes::TMemoryStream>();
        if (FSoundType == sndResource) {
            Classes::TResourceStream resource(HInstance, FSoundName, "WAVEFILE");
            FSoundStream->LoadFromStream(&resource);
        } else {
            Classes::TFileStream file(FSoundName, Classes::fmOpenRead | Classes::fmShareDenyWrite);
            FSoundStream->LoadFromStream(&file);
        }
        // The service believes the sizes in the image: one that claims more
        // than was loaded would have it read past the copy.
        const auto* bytes = static_cast<const std::uint8_t*>(FSoundStream->Memory());
        if (!RiffSizesFit({bytes, static_cast<std::size_t>(FSoundStream->Size())}))
            throw Classes::EReadError("\"" + FSoundName + "\" is damaged: its sizes lie");
        return true;
    } catch (...) {
        Application->MessageBox("Der Sound kann nicht geladen werden!", "Fehler", MB_ICONERROR | MB_OK);
        FSoundStream.reset();
        return false;
    }
}

void TWavePlay::Open() { OpenClose(true); }

void TWavePlay::Close() { OpenClose(false); }

void TWavePlay::Play() {
    if (!FSoundOpen) return;
    UINT flags = 0;
    switch (FPlayMode) {
        case sndPlaySync: flags = SND_MEMORY; break;
        case sndPlayAsync: flags = SND_MEMORY | SND_ASYNC; break;
        case sndLoop: flags = SND_MEMORY | SND_ASYNC | SND_LOOP; break;
        default: return;
    }
    sndPlaySoundA(static_cast<const char*>(FSoundStream->Memory()), flags);
}

void TWavePlay::Stop() { sndPlaySoundA(nullptr, SND_MEMORY); }

namespace Sound {

void Register() { Classes::RegisterComponents("Meine Objekte", {Classes::ClassEntry<TWavePlay>()}); }

}  // namespace Sound
