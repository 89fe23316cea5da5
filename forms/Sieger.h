#pragma once
// The results dialog: the shots chosen and the hits scored, with a victory sound.
#include "platform/controls/form.h"

class TPanel;
class TBitBtn;
class TImage;
class TLabel;
class TWavePlay;

class TSiegerWnd : public TForm {
public:  // published
    TPanel* Panel1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TPanel* Panel2 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TWavePlay* WavePlay1 = nullptr;
    void FormActivate(System::TObject* Sender);

public:
    explicit TSiegerWnd(Classes::TComponent* Owner);
    ~TSiegerWnd() override;

    static const Classes::TClassInfo& ClassInfo();
};
