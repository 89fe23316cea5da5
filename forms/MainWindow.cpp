#include "forms/MainWindow.h"

#include <cstdint>

#include "forms/GameWindow.h"
#include "forms/Sieger.h"
#include "platform/classes/classinfo.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/updown.h"
#include "platform/forms/application.h"
#include "platform/forms/messagebox.h"
#include "platform/system/sysutils.h"

TMainWnd* MainWnd = nullptr;

TMainWnd::TMainWnd(Classes::TComponent* Owner) : TForm(Owner) { ReadForm(); }

TMainWnd::~TMainWnd() = default;

const Classes::TClassInfo& TMainWnd::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TMainWnd, TForm>("TMainWnd")
        .Field("GroupBox1", &TMainWnd::GroupBox1)
        .Field("BitBtn1", &TMainWnd::BitBtn1)
        .Field("BitBtn2", &TMainWnd::BitBtn2)
        .Field("BitBtn3", &TMainWnd::BitBtn3)
        .Field("Panel1", &TMainWnd::Panel1)
        .Field("Image1", &TMainWnd::Image1)
        .Field("TrackBar1", &TMainWnd::TrackBar1)
        .Field("Label1", &TMainWnd::Label1)
        .Field("Edit1", &TMainWnd::Edit1)
        .Field("UpDown1", &TMainWnd::UpDown1)
        .Field("Label2", &TMainWnd::Label2)
        .Method("BitBtn1Click", &TMainWnd::BitBtn1Click)
        .Method("BitBtn3Click", &TMainWnd::BitBtn3Click)
        .Method("BitBtn2Click", &TMainWnd::BitBtn2Click)
        .Build();
    return info;
}

void TMainWnd::BitBtn1Click(System::TObject*) { Close(); }

void TMainWnd::BitBtn3Click(System::TObject*) {
    Application->MessageBox(
        "Der Flitzquast\n"
        "\n"
        "Ein kleines Schie\xDF" "spiel: Triff den Hamster, bevor er weiterflitzt!\n"
        "\n"
        "Programm, Bilder, Kl\xE4" "nge und Musik: das Flitzquast-Team",
        "Info \xFC" "ber ...", MB_ICONINFORMATION | MB_OK);
}

void TMainWnd::BitBtn2Click(System::TObject*) {
    Hide();
    TGameWnd* GameWnd = nullptr;
    TSiegerWnd* SiegerWnd = nullptr;
    const auto endGame = [&] {
        delete SiegerWnd;
        delete GameWnd;
        Show();
    };
    try {
        GameWnd = new TGameWnd(this);
        const std::int32_t Shots = UpDown1->Position();
        const std::int32_t Speed = TrackBar1->Position();
        const std::int32_t Hits = GameWnd->RunGame(Shots, Speed);
        SiegerWnd = new TSiegerWnd(this);
        SiegerWnd->Label2->SetCaption("Sch\xFCsse: " + System::IntToStr(Shots));
        SiegerWnd->Label3->SetCaption("Treffer: " + System::IntToStr(Hits));
        SiegerWnd->ShowModal();
    } catch (...) {
        // Back to the start dialog before the error box, so the player can
        // start again or end instead of facing no window at all.
        endGame();
        throw;
    }
    endGame();
}
