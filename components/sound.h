#pragma once
// A non-visual component that holds one wave sound in memory and plays it
// on request, from the program's resources or from a file. The program
// exports the marked operations for whoever builds on the component.
#include <memory>

#include "platform/classes/component.h"
#include "platform/system/ansistring.h"

namespace Classes { class TMemoryStream; }

enum TSoundType : unsigned char { sndFile, sndResource };
enum TPlayMode : unsigned char { sndPlaySync, sndPlayAsync, sndLoop };

class TWavePlay : public Classes::TComponent {
public:
    [[gnu::visibility("default")]] explicit TWavePlay(Classes::TComponent* AOwner);
    [[gnu::visibility("default")]] ~TWavePlay() override;

    static const Classes::TClassInfo& ClassInfo();

    bool SoundOpen() const { return FSoundOpen; }
    const System::AnsiString& SoundName() const { return FSoundName; }
    TSoundType SoundType() const { return FSoundType; }
    TPlayMode PlayMode() const { return FPlayMode; }
    void SetPlayMode(TPlayMode mode) { FPlayMode = mode; }

    [[gnu::visibility("default")]] void ChangeSoundName(System::AnsiString Name);
    [[gnu::visibility("default")]] void ChangeSoundType(TSoundType Type);
    [[gnu::visibility("default")]] void OpenClose(bool Open);

    [[gnu::visibility("default")]] void Open();
    [[gnu::visibility("default")]] void Close();
    [[gnu::visibility("default")]] void Play();
    // Ends whatever wave sound the program plays, whichever player started it.
    [[gnu::visibility("default")]] void Stop();

private:
    [[gnu::visibility("default")]] bool LoadSound();

    System::AnsiString FSoundName;
    TSoundType FSoundType = sndFile;
    TPlayMode FPlayMode = sndPlayAsync;
    bool FSoundOpen = false;
    std::unique_ptr<Classes::TMemoryStream> FSoundStream;
};

namespace Sound {
// Puts TWavePlay on the component palette page "Meine Objekte".
[[gnu::visibility("default")]] void Register();
}  // namespace Sound
