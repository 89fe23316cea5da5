#include "reader.h"

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

#include "classinfo.h"
#include "classregistry.h"
#include "component.h"
#include "exceptions.h"
#include "platform/system/sysutils.h"
#include "platform/windows/resources.h"
#include "resourcestream.h"
#include "stream.h"

namespace Classes {

namespace {

// Deeper nesting than any form needs; it keeps damaged input off the stack's end.
constexpr int MaxDepth = 64;

System::AnsiString UpperCase(const System::AnsiString& text) {
    std::string s = text.str();
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return System::AnsiString(std::move(s));
}

}  // namespace

class TReader final : public TReadContext {
public:
    TReader(TStream& stream, TComponent* root) : FStream(stream), FRoot(root) {}

    void ReadRoot();

    void AddFixup(const System::AnsiString& componentName, std::function<void(TComponent*)> resolve) override {
        FFixups.push_back({componentName, FWhere, std::move(resolve)});
    }
    std::any BindMethod(const System::AnsiString& methodName) override;

private:
    struct TFixup {
        System::AnsiString Name;
        System::AnsiString Where;
        std::function<void(TComponent*)> Resolve;
    };

    void ReadBytes(void* buffer, std::int64_t count);
    unsigned char ReadByte();
    std::int64_t ReadSigned(int bytes);
    System::AnsiString ReadShortString();
    System::AnsiString ReadCounted(std::int64_t length);
    TPropertyValue ReadValue();

    void ReadProperties(TComponent* component, const TRegisteredClass& entry);
    void ReadProperty(const TRegisteredClass& entry, void* object, const System::AnsiString& path);
    void ReadChildren(TComponent* parent, int depth);
    void ReadComponent(TComponent* parent, int depth);
    void ReadRecordHeader(System::AnsiString& className, System::AnsiString& objectName);
    static void BeginLoading(TComponent* component) { component->FComponentState << csLoading << csReading; }

    TStream& FStream;
    TComponent* FRoot;
    const TRegisteredClass* FRootClass = nullptr;
    std::vector<TComponent*> FCreated;
    std::vector<TFixup> FFixups;
    System::AnsiString FWhere;   // "Component.Property" being read, for messages
    std::vector<unsigned char> FBinary;
};

void TReader::ReadBytes(void* buffer, std::int64_t count) {
    if (count > 0 && FStream.Read(buffer, count) != count) throw EReadError("Unexpected end of form description");
}

unsigned char TReader::ReadByte() {
    unsigned char byte = 0;
    ReadBytes(&byte, 1);
    return byte;
}

std::int64_t TReader::ReadSigned(int bytes) {
    unsigned char raw[4] = {};
    ReadBytes(raw, bytes);
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | raw[i];
    switch (bytes) {
    case 1: return static_cast<std::int8_t>(value);
    case 2: return static_cast<std::int16_t>(value);
    default: return static_cast<std::int32_t>(value);
    }
}

System::AnsiString TReader::ReadCounted(std::int64_t length) {
    if (length < 0 || length > FStream.Size() - FStream.Position())
        throw EReadError("Length " + System::IntToStr(length) + " runs past the end of the form description");
    std::string text(static_cast<std::size_t>(length), '\0');
    ReadBytes(text.data(), length);
    return System::AnsiString(std::move(text));
}

System::AnsiString TReader::ReadShortString() { return ReadCounted(ReadByte()); }

TPropertyValue TReader::ReadValue() {
    TPropertyValue value;
    const unsigned char type = ReadByte();
    value.Type = static_cast<TValueType>(type);
    switch (type) {
    case vaInt8: value.Integer = ReadSigned(1); break;
    case vaInt16: value.Integer = ReadSigned(2); break;
    case vaInt32: value.Integer = ReadSigned(4); break;
    case vaString:
    case vaIdent: value.Text = ReadShortString(); break;
    case vaLString: value.Text = ReadCounted(ReadSigned(4)); break;
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaSet:
        for (System::AnsiString element = ReadShortString(); !element.IsEmpty(); element = ReadShortString())
            value.Elements.push_back(std::move(element));
        break;
    case vaBinary: {
        const std::int64_t length = ReadSigned(4);
        if (length < 0 || length > FStream.Size() - FStream.Position())
            throw EReadError("Binary length " + System::IntToStr(length) + " runs past the end of the form description");
        FBinary.resize(static_cast<std::size_t>(length));
        ReadBytes(FBinary.data(), length);
        value.Bytes = TBytesView(FBinary.data(), FBinary.size());
        break;
    }
    default:
        throw EReadError("Unsupported value type " + ValueTypeName(type));
    }
    return value;
}

void TReader::ReadProperty(const TRegisteredClass& entry, void* object, const System::AnsiString& path) {
    const TClassInfo* info = entry.Info;
    const std::string& text = path.str();
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const System::AnsiString name(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        const auto found = info->FindProperty(object, name);
        if (!found.Info) throw EReadError("Property " + name + " does not exist");
        if (dot == std::string::npos) {
            if (!found.Info->Write) throw EReadError("Property " + name + " takes no value of its own");
            found.Info->Write(found.Object, ReadValue(), *this);
            return;
        }
        if (!found.Info->Nested) throw EReadError("Property " + name + " has no sub-properties");
        object = found.Info->GetNested(found.Object);
        if (!object) throw EReadError("Property " + name + " is not available");
        info = found.Info->Nested;
        start = dot + 1;
    }
}

void TReader::ReadProperties(TComponent* component, const TRegisteredClass& entry) {
    void* object = entry.Object(component);
    for (System::AnsiString path = ReadShortString(); !path.IsEmpty(); path = ReadShortString()) {
        FWhere = component->Name() + "." + path;
        try {
            ReadProperty(entry, object, path);
        } catch (const System::Exception& e) {
            throw EReadError("Error reading " + FWhere + ": " + e.Message());
        }
    }
}

void TReader::ReadRecordHeader(System::AnsiString& className, System::AnsiString& objectName) {
    const std::int64_t start = FStream.Position();
    if ((ReadByte() & 0xF0) == 0xF0) throw EReadError("Inherited or inline object records are not supported");
    FStream.SetPosition(start);
    className = ReadShortString();
    objectName = ReadShortString();
}

void TReader::ReadComponent(TComponent* parent, int depth) {
    if (depth > MaxDepth) throw EReadError("Objects nested too deeply");
    System::AnsiString className, objectName;
    ReadRecordHeader(className, objectName);
    const TRegisteredClass& entry = FindClass(className);
    TComponent* component = entry.Create(FRoot);
    try {
        BeginLoading(component);
        component->SetName(objectName);
    } catch (const EComponentError& e) {
        delete component;
        throw EReadError(e.Message());
    }
    FCreated.push_back(component);
    component->SetParentComponent(parent);
    ReadProperties(component, entry);
    ReadChildren(component, depth + 1);
}

void TReader::ReadChildren(TComponent* parent, int depth) {
    for (;;) {
        const std::int64_t start = FStream.Position();
        if (ReadByte() == 0) return;
        FStream.SetPosition(start);
        ReadComponent(parent, depth);
    }
}

std::any TReader::BindMethod(const System::AnsiString& methodName) {
    const auto found = FRootClass->Info->FindMethod(FRootClass->Object(FRoot), methodName);
    if (!found.Info) throw EReadError("Method " + methodName + " does not exist in " + FRootClass->Info->Name());
    return found.Info->Bind(found.Object);
}

void TReader::ReadRoot() {
    char signature[4] = {};
    ReadBytes(signature, sizeof signature);
    if (!std::equal(signature, signature + 4, FilerSignature)) throw EReadError("Invalid stream format");

    System::AnsiString className, objectName;
    ReadRecordHeader(className, objectName);
    if (!SameText(className, FRoot->ClassName()))
        throw EReadError("The form description is of class " + className + ", not " + FRoot->ClassName());
    FRootClass = &FindClass(className);
    if (FRootClass->Info->Type() != typeid(*FRoot))
        throw EReadError("Class " + className + " is registered for another type");
    try {
        FRoot->SetName(objectName);
    } catch (const EComponentError& e) {
        throw EReadError(e.Message());
    }
    BeginLoading(FRoot);
    ReadProperties(FRoot, *FRootClass);
    ReadChildren(FRoot, 1);

    void* rootObject = FRootClass->Object(FRoot);
    for (TComponent* component : FCreated) {
        if (component->Name().IsEmpty()) continue;
        const auto field = FRootClass->Info->FindField(rootObject, component->Name());
        const System::AnsiString fieldName = FRootClass->Info->Name() + "." + component->Name();
        if (!field.Info) throw EReadError("Field " + fieldName + " does not exist");
        if (!field.Info->Assign(field.Object, component))
            throw EReadError("Field " + fieldName + " does not fit " + component->ClassName());
    }
    for (const TFixup& fixup : FFixups) {
        TComponent* target = SameText(fixup.Name, FRoot->Name()) ? FRoot : FRoot->FindComponent(fixup.Name);
        if (!target) throw EReadError("Error reading " + fixup.Where + ": component " + fixup.Name + " not found");
        try {
            fixup.Resolve(target);
        } catch (const System::Exception& e) {
            throw EReadError("Error reading " + fixup.Where + ": " + e.Message());
        }
    }
    FRoot->FComponentState >> csReading;
    for (TComponent* component : FCreated) component->FComponentState >> csReading;
    for (TComponent* component : FCreated) component->Loaded();
    FRoot->Loaded();
}

void ReadRootComponent(TStream& stream, TComponent* root) {
    TReader reader(stream, root);
    reader.ReadRoot();
}

void ReadComponentResource(TComponent* root) {
    TResourceStream stream(HInstance, UpperCase(root->ClassName()), RT_RCDATA);
    ReadRootComponent(stream, root);
}

}  // namespace Classes
