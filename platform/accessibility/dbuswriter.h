#pragma once
// Appending to a D-Bus message: libdbus's iterators with a container per
// nested call, so a reply's shape reads like its signature.
#include <cstdint>
#include <string>

#include "platform/accessibility/dbus.h"

class TDBusWriter {
public:
    explicit TDBusWriter(DBusMessage* message) { dbus_message_iter_init_append(message, &FIter); }
    TDBusWriter(const TDBusWriter&) = delete;
    TDBusWriter& operator=(const TDBusWriter&) = delete;

    TDBusWriter& String(const std::string& value) { return Basic(DBUS_TYPE_STRING, value.c_str()); }
    TDBusWriter& Path(const std::string& value) { return Basic(DBUS_TYPE_OBJECT_PATH, value.c_str()); }
    TDBusWriter& Bool(bool value) {
        const dbus_bool_t flag = value ? TRUE : FALSE;
        dbus_message_iter_append_basic(&FIter, DBUS_TYPE_BOOLEAN, &flag);
        return *this;
    }
    TDBusWriter& Int(std::int32_t value) { return Append(DBUS_TYPE_INT32, value); }
    TDBusWriter& UInt(std::uint32_t value) { return Append(DBUS_TYPE_UINT32, value); }
    TDBusWriter& Short(std::int16_t value) { return Append(DBUS_TYPE_INT16, value); }
    TDBusWriter& Double(double value) { return Append(DBUS_TYPE_DOUBLE, value); }

    // Containers: contents(writer) fills them.
    template <class F>
    TDBusWriter& Struct(F contents) { return Open(DBUS_TYPE_STRUCT, nullptr, contents); }
    template <class F>
    TDBusWriter& Array(const char* elementSignature, F contents) { return Open(DBUS_TYPE_ARRAY, elementSignature, contents); }
    template <class F>
    TDBusWriter& Variant(const char* signature, F contents) { return Open(DBUS_TYPE_VARIANT, signature, contents); }
    template <class F>
    TDBusWriter& Entry(F contents) { return Open(DBUS_TYPE_DICT_ENTRY, nullptr, contents); }

private:
    TDBusWriter() = default;
    TDBusWriter& Basic(int type, const char* text) {
        dbus_message_iter_append_basic(&FIter, type, &text);
        return *this;
    }
    template <class V>
    TDBusWriter& Append(int type, V value) {
        dbus_message_iter_append_basic(&FIter, type, &value);
        return *this;
    }
    template <class F>
    TDBusWriter& Open(int type, const char* signature, F contents) {
        TDBusWriter inner;
        dbus_message_iter_open_container(&FIter, type, signature, &inner.FIter);
        contents(inner);
        dbus_message_iter_close_container(&FIter, &inner.FIter);
        return *this;
    }

    DBusMessageIter FIter{};
};
