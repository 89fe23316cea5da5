#pragma once
// A non-visual component that holds one wave sound in memory and plays it
// on request, from the program's resources or from a file.
#include <memory>

#include "platform/classes/component.h"
#include "platform/system/ansistring.h"

namespace Classes { class TMemoryStream; }

enum TSoundType : unsigned char { sndFile, sndResource };
enum TPlayMode : unsigned char { sndPlaySync, sndPlayAsync, sndLoop };

class TWavePlay : public Classes::TComponent {
public:
    explicit TWavePlay(Classes::TComponent* AOwner);
    ~TWavePlay() override;

    static const Classes::TClassInfo& ClassInfo();

    bool SoundOpen() const { return FSoundOpen; }
    const System::AnsiString& SoundName() const { return FSoundName; }
    TSoundType SoundType() const { return FSoundType; }
    TPlayMode PlayMode() const { return FPlayMode; }
    void SetPlayMode(TPlayMode mode) { FPlayMode = mode; }

    void ChangeSoundName(System::AnsiString Name);
    void ChangeSoundType(TSoundType Type);
    void OpenClose(bool Open);

    void Open();
    void Close();
    void Play();
    // Ends whatever wave sound the program plays, whichever player started it.
    void Stop();

private:
    bool LoadSound();

    System::AnsiString FSoundName;
    TSoundType FSoundType = sndFile;
    TPlayMode FPlayMode = sndPlayAsync;
    bool FSoundOpen = false;
    std::unique_ptr<Classes::TMemoryStream> FSoundStream;
};

namespace Sound {
// Puts TWavePlay on the component palette page "Meine Objekte".
void Register();
}  // namespace Sound
