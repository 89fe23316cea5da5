#pragma once
// Published properties, fields and methods: a table per class, built once by
// the class itself (or, for classes below this layer such as fonts, by the
// layer that publishes them) and chained to its base class's table.
//
//   const Classes::TClassInfo& TLabel::ClassInfo() {
//       static const auto info = Classes::TClassInfoBuilder<TLabel, TGraphicControl>("TLabel")
//           .Property("Caption", &TLabel::SetCaption)
//           .Enum("Alignment", &TLabel::SetAlignment, {{"taLeftJustify", taLeftJustify}, ...})
//           .Build();
//       return info;
//   }
//
// A writer is a setter `void (C::*)(V)` or a plain data member `V C::*`,
// where C is the class or one of its bases.
#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "exceptions.h"
#include "platform/system/ansistring.h"
#include "valuetype.h"

namespace Classes {

class TComponent;
class TClassInfo;

using TBytesView = std::span<const unsigned char>;

// One property value as stored in a form description.
struct TPropertyValue {
    TValueType Type = vaNull;
    std::int64_t Integer = 0;                  // vaInt8, vaInt16, vaInt32
    System::AnsiString Text;                   // strings and identifiers
    std::vector<System::AnsiString> Elements;  // vaSet
    TBytesView Bytes;                          // vaBinary, valid during the call
};

// What a property needs from the reader besides its value.
class TReadContext {
public:
    virtual ~TReadContext() = default;
    // resolve runs after the whole form is read, with the component of that name.
    virtual void AddFixup(const System::AnsiString& componentName, std::function<void(TComponent*)> resolve) = 0;
    // The root's published method of that name bound to the root, as the
    // std::function of its signature; EReadError when there is none.
    virtual std::any BindMethod(const System::AnsiString& methodName) = 0;
};

struct TPropertyInfo {
    System::AnsiString Name;
    // object points to the class whose table holds the property. EReadError
    // for a value of the wrong kind or an unknown identifier.
    std::function<void(void* object, const TPropertyValue& value, TReadContext& context)> Write;
    // For a sub-object such as Font: its table, and how to reach it.
    const TClassInfo* Nested = nullptr;
    std::function<void*(void* object)> GetNested;
};

struct TFieldInfo {
    System::AnsiString Name;
    // False when the component is not of the field's class.
    std::function<bool(void* object, TComponent* component)> Assign;
};

struct TMethodInfo {
    System::AnsiString Name;
    std::function<std::any(void* object)> Bind;
};

// Letter case is ignored in names and identifiers, as in the classic library.
bool SameText(const System::AnsiString& a, const System::AnsiString& b);

class TClassInfo {
public:
    template <class Entry>
    struct TFound {
        const Entry* Info = nullptr;  // null when neither the class nor a base has it
        void* Object = nullptr;       // object converted to the class that declares it
    };

    const System::AnsiString& Name() const { return FName; }
    std::type_index Type() const { return FType; }
    const TClassInfo* Parent() const { return FParent; }

    // The most derived declaration wins. object points to this table's class.
    TFound<TPropertyInfo> FindProperty(void* object, const System::AnsiString& name) const;
    TFound<TFieldInfo> FindField(void* object, const System::AnsiString& name) const;
    TFound<TMethodInfo> FindMethod(void* object, const System::AnsiString& name) const;

private:
    template <class T, class Base>
    friend class TClassInfoBuilder;
    TClassInfo(System::AnsiString name, std::type_index type) : FName(std::move(name)), FType(type) {}

    template <class Entry>
    TFound<Entry> Find(void* object, const System::AnsiString& name,
                       std::vector<Entry> TClassInfo::*entries) const;

    System::AnsiString FName;
    std::type_index FType;
    const TClassInfo* FParent = nullptr;
    void* (*FToParent)(void*) = nullptr;
    std::vector<TPropertyInfo> FProperties;
    std::vector<TFieldInfo> FFields;
    std::vector<TMethodInfo> FMethods;
};

namespace Detail {

template <class W>
struct TWriterTraits;
template <class C, class P>
struct TWriterTraits<void (C::*)(P)> {
    using Class = C;
    using Value = std::remove_cvref_t<P>;
    static void Write(void (C::*writer)(P), C& object, Value value) { (object.*writer)(std::move(value)); }
};
template <class C, class V>
struct TWriterTraits<V C::*> {
    using Class = C;
    using Value = V;
    static void Write(V C::*writer, C& object, Value value) { object.*writer = std::move(value); }
};

[[noreturn]] void InvalidValue(const TPropertyValue& value);
[[noreturn]] void OutOfRange(std::int64_t value);
[[noreturn]] void WrongClass(const System::AnsiString& componentName);
[[noreturn]] void WrongSignature(const System::AnsiString& methodName);

template <class V>
V Identifier(const std::vector<std::pair<System::AnsiString, V>>& table, const System::AnsiString& name,
             const TPropertyValue& value) {
    for (const auto& [identifier, v] : table)
        if (SameText(identifier, name)) return v;
    InvalidValue(value);
}

template <class V>
std::vector<std::pair<System::AnsiString, V>> Table(std::initializer_list<std::pair<const char*, V>> entries) {
    std::vector<std::pair<System::AnsiString, V>> table;
    for (const auto& [name, v] : entries) table.emplace_back(name, v);
    return table;
}

}  // namespace Detail

// Base is void for a class without a published base.
template <class T, class Base = void>
class TClassInfoBuilder {
public:
    explicit TClassInfoBuilder(const char* name) : FInfo(name, typeid(T)) {
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            FInfo.FParent = &Base::ClassInfo();
            FInfo.FToParent = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
        }
    }

    // bool, System::AnsiString or an integer type. An integer takes 8-, 16- and
    // 32-bit values within its type's range.
    template <class W>
    TClassInfoBuilder& Property(const char* name, W writer) {
        return Property(name, writer, {});
    }
    // An integer that may also be given by one of these identifiers (clWindowText).
    template <class W>
    TClassInfoBuilder& Property(const char* name, W writer,
                                std::initializer_list<std::pair<const char*, typename Detail::TWriterTraits<W>::Value>> identifiers) {
        using Traits = Detail::TWriterTraits<W>;
        using V = typename Traits::Value;
        auto table = Detail::Table(identifiers);
        return Add(name, [writer, table](void* object, const TPropertyValue& value, TReadContext&) {
            if constexpr (std::is_same_v<V, bool>) {
                if (value.Type != vaTrue && value.Type != vaFalse) Detail::InvalidValue(value);
                Traits::Write(writer, Target<Traits>(object), value.Type == vaTrue);
            } else if constexpr (std::is_same_v<V, System::AnsiString>) {
                if (value.Type != vaString && value.Type != vaLString) Detail::InvalidValue(value);
                Traits::Write(writer, Target<Traits>(object), value.Text);
            } else {
                static_assert(std::is_integral_v<V>, "Property takes bool, AnsiString or an integer type");
                if (value.Type == vaIdent) {
                    Traits::Write(writer, Target<Traits>(object), Detail::Identifier(table, value.Text, value));
                    return;
                }
                if (value.Type != vaInt8 && value.Type != vaInt16 && value.Type != vaInt32) Detail::InvalidValue(value);
                if (!std::in_range<V>(value.Integer)) Detail::OutOfRange(value.Integer);
                Traits::Write(writer, Target<Traits>(object), static_cast<V>(value.Integer));
            }
        });
    }

    // An enumeration stored by identifier.
    template <class W>
    TClassInfoBuilder& Enum(const char* name, W writer,
                            std::initializer_list<std::pair<const char*, typename Detail::TWriterTraits<W>::Value>> identifiers) {
        using Traits = Detail::TWriterTraits<W>;
        static_assert(std::is_enum_v<typename Traits::Value>);
        auto table = Detail::Table(identifiers);
        return Add(name, [writer, table](void* object, const TPropertyValue& value, TReadContext&) {
            if (value.Type != vaIdent) Detail::InvalidValue(value);
            Traits::Write(writer, Target<Traits>(object), Detail::Identifier(table, value.Text, value));
        });
    }

    // A set of identifiers; the set type V has operator| (TSet does).
    template <class W>
    TClassInfoBuilder& Set(const char* name, W writer,
                           std::initializer_list<std::pair<const char*, typename Detail::TWriterTraits<W>::Value>> elements) {
        using Traits = Detail::TWriterTraits<W>;
        using V = typename Traits::Value;
        auto table = Detail::Table(elements);
        return Add(name, [writer, table](void* object, const TPropertyValue& value, TReadContext&) {
            if (value.Type != vaSet) Detail::InvalidValue(value);
            V result{};
            for (const auto& element : value.Elements) {
                TPropertyValue one;
                one.Type = vaIdent;
                one.Text = element;
                result = static_cast<V>(result | Detail::Identifier(table, element, one));
            }
            Traits::Write(writer, Target<Traits>(object), result);
        });
    }

    // A component of the same form by name, set after the whole form is read;
    // vaNil sets none.
    template <class W>
    TClassInfoBuilder& Reference(const char* name, W writer) {
        using Traits = Detail::TWriterTraits<W>;
        using Pointer = typename Traits::Value;
        using Referenced = std::remove_pointer_t<Pointer>;
        static_assert(std::is_pointer_v<Pointer> && std::is_base_of_v<TComponent, Referenced>);
        return Add(name, [writer](void* object, const TPropertyValue& value, TReadContext& context) {
            if (value.Type == vaNil) {
                Traits::Write(writer, Target<Traits>(object), nullptr);
                return;
            }
            if (value.Type != vaIdent) Detail::InvalidValue(value);
            context.AddFixup(value.Text, [writer, object, componentName = value.Text](TComponent* component) {
                auto* referenced = dynamic_cast<Pointer>(component);
                if (!referenced) Detail::WrongClass(componentName);
                Traits::Write(writer, Target<Traits>(object), referenced);
            });
        });
    }

    // A sub-object with a table of its own: "Font.Height".
    template <class C, class Sub>
    TClassInfoBuilder& Nested(const char* name, Sub* (C::*getter)(), const TClassInfo& info) {
        static_assert(std::is_base_of_v<C, T>);
        if (info.Type() != typeid(Sub)) throw std::logic_error("nested table of the wrong class");
        TPropertyInfo property;
        property.Name = name;
        property.Nested = &info;
        property.GetNested = [getter](void* object) -> void* {
            return (static_cast<C&>(*static_cast<T*>(object)).*getter)();
        };
        FInfo.FProperties.push_back(std::move(property));
        return *this;
    }

    // Binary data (vaBinary), e.g. a whole .bmp file.
    template <class W>
    TClassInfoBuilder& Binary(const char* name, W writer) {
        using Traits = Detail::TWriterTraits<W>;
        static_assert(std::is_same_v<typename Traits::Value, TBytesView>);
        return Add(name, [writer](void* object, const TPropertyValue& value, TReadContext&) {
            if (value.Type != vaBinary) Detail::InvalidValue(value);
            Traits::Write(writer, Target<Traits>(object), value.Bytes);
        });
    }

    // An event member, bound to the root's published method of the given name.
    template <class C, class Signature>
    TClassInfoBuilder& Event(const char* name, std::function<Signature> C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return Add(name, [member](void* object, const TPropertyValue& value, TReadContext& context) {
            auto& target = static_cast<C&>(*static_cast<T*>(object));
            if (value.Type == vaNil) {
                target.*member = nullptr;
                return;
            }
            if (value.Type != vaIdent) Detail::InvalidValue(value);
            std::any bound = context.BindMethod(value.Text);
            auto* handler = std::any_cast<std::function<Signature>>(&bound);
            if (!handler) Detail::WrongSignature(value.Text);
            target.*member = std::move(*handler);
        });
    }

    // A published field: filled with the component of that name after reading.
    template <class C, class F>
    TClassInfoBuilder& Field(const char* name, F* C::*member) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<TComponent, F>);
        FInfo.FFields.push_back({name, [member](void* object, TComponent* component) {
                                     auto* typed = dynamic_cast<F*>(component);
                                     if (!typed) return false;
                                     static_cast<C&>(*static_cast<T*>(object)).*member = typed;
                                     return true;
                                 }});
        return *this;
    }

    // A published method, for events.
    template <class C, class R, class... A>
    TClassInfoBuilder& Method(const char* name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        FInfo.FMethods.push_back({name, [method](void* object) {
                                      C* self = static_cast<T*>(object);
                                      return std::any(std::function<R(A...)>(
                                          [self, method](A... args) { return (self->*method)(std::forward<A>(args)...); }));
                                  }});
        return *this;
    }

    TClassInfo Build() { return std::move(FInfo); }

private:
    template <class Traits>
    static typename Traits::Class& Target(void* object) {
        static_assert(std::is_base_of_v<typename Traits::Class, T>);
        return static_cast<typename Traits::Class&>(*static_cast<T*>(object));
    }

    TClassInfoBuilder& Add(const char* name, decltype(TPropertyInfo::Write) write) {
        TPropertyInfo property;
        property.Name = name;
        property.Write = std::move(write);
        FInfo.FProperties.push_back(std::move(property));
        return *this;
    }

    TClassInfo FInfo;
};

}  // namespace Classes
