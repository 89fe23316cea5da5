#include "forms/Sieger.h"

#include "components/sound.h"
#include "platform/classes/classinfo.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"

TSiegerWnd::TSiegerWnd(Classes::TComponent* Owner) : TForm(Owner) { ReadForm(); }

TSiegerWnd::~TSiegerWnd() = default;

const Classes::TClassInfo& TSiegerWnd::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TSiegerWnd, TForm>("TSiegerWnd")
        .Field("Panel1", &TSiegerWnd::Panel1)
        .Field("BitBtn1", &TSiegerWnd::BitBtn1)
        .Field("Panel2", &TSiegerWnd::Panel2)
        .Field("Image1", &TSiegerWnd::Image1)
        .Field("Label1", &TSiegerWnd::Label1)
        .Field("Label2", &TSiegerWnd::Label2)
        .Field("Label3", &TSiegerWnd::Label3)
        .Field("WavePlay1", &TSiegerWnd::WavePlay1)
        .Method("FormActivate", &TSiegerWnd::FormActivate)
        .Build();
    return info;
}

void TSiegerWnd::FormActivate(System::TObject*) {
    WavePlay1->Open();
    WavePlay1->Play();
}
