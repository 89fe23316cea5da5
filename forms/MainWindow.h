#pragma once
// The start dialog: the number of shots, the speed, and the buttons that
// end the program, run a game and show the About box.
#include "platform/controls/form.h"

class TGroupBox;
class TBitBtn;
class TPanel;
class TImage;
class TTrackBar;
class TLabel;
class TEdit;
class TUpDown;

class TMainWnd : public TForm {
public:  // published
    TGroupBox* GroupBox1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TTrackBar* TrackBar1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* Label2 = nullptr;
    void BitBtn1Click(System::TObject* Sender);
    void BitBtn3Click(System::TObject* Sender);
    void BitBtn2Click(System::TObject* Sender);

public:
    explicit TMainWnd(Classes::TComponent* Owner);
    ~TMainWnd() override;

    static const Classes::TClassInfo& ClassInfo();
};

extern TMainWnd* MainWnd;
