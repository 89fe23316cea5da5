#include "platform/controls/accessible.h"

#include "platform/windows/windowsystemobject.h"

namespace {

struct AccessibleObservers {
    IAccessibleObserver* observer = nullptr;
};

}  // namespace

void SetAccessibleObserver(IAccessibleObserver* observer) { CurrentTable<AccessibleObservers>().observer = observer; }

void NotifyAccessible(IAccessible& object, TAccessibleChange change) {
    if (const AccessibleObservers* table = ExistingTable<AccessibleObservers>(); table && table->observer)
        table->observer->AccessibleChanged(object, change);
}
