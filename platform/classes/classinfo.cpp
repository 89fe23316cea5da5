#include "classinfo.h"

#include "platform/system/sysutils.h"

namespace Classes {

bool SameText(const System::AnsiString& a, const System::AnsiString& b) { return System::SameText(a.str(), b.str()); }

template <class Entry>
TClassInfo::TFound<Entry> TClassInfo::Find(void* object, const System::AnsiString& name,
                                           std::vector<Entry> TClassInfo::*entries) const {
    for (const TClassInfo* info = this; info; info = info->FParent) {
        for (const Entry& entry : info->*entries)
            if (SameText(entry.Name, name)) return {&entry, object};
        if (info->FToParent) object = info->FToParent(object);
    }
    return {};
}

TClassInfo::TFound<TPropertyInfo> TClassInfo::FindProperty(void* object, const System::AnsiString& name) const {
    return Find(object, name, &TClassInfo::FProperties);
}

TClassInfo::TFound<TFieldInfo> TClassInfo::FindField(void* object, const System::AnsiString& name) const {
    return Find(object, name, &TClassInfo::FFields);
}

TClassInfo::TFound<TMethodInfo> TClassInfo::FindMethod(void* object, const System::AnsiString& name) const {
    return Find(object, name, &TClassInfo::FMethods);
}

namespace Detail {

void InvalidValue(const TPropertyValue& value) {
    switch (value.Type) {
    case vaIdent:
        throw EReadError("Invalid property value " + value.Text);
    case vaInt8:
    case vaInt16:
    case vaInt32:
        throw EReadError("Invalid property value " + System::IntToStr(value.Integer));
    default:
        throw EReadError("Invalid property value of type " + ValueTypeName(value.Type));
    }
}

void OutOfRange(std::int64_t value) {
    throw EReadError("Property value " + System::IntToStr(value) + " out of range");
}

void WrongClass(const System::AnsiString& componentName) {
    throw EReadError("Component " + componentName + " is of the wrong class");
}

void WrongSignature(const System::AnsiString& methodName) {
    throw EReadError("Method " + methodName + " does not match the event");
}

}  // namespace Detail

}  // namespace Classes
