#include "platform/controls/standardclasses.h"

#include "platform/classes/classregistry.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/timer.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/updown.h"

void RegisterStandardClasses() {
    Classes::RegisterClass<TBitBtn>();
    Classes::RegisterClass<TEdit>();
    Classes::RegisterClass<TGroupBox>();
    Classes::RegisterClass<TImage>();
    Classes::RegisterClass<TLabel>();
    Classes::RegisterClass<TPanel>();
    Classes::RegisterClass<TTimer>();
    Classes::RegisterClass<TTrackBar>();
    Classes::RegisterClass<TUpDown>();
}
