#pragma once
// An event is a member std::function; a form description binds it to a
// published method of the form that owns the component.
#include <functional>

namespace System { class TObject; }

namespace Classes {

using TNotifyEvent = std::function<void(System::TObject* Sender)>;

}  // namespace Classes
