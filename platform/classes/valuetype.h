#pragma once
// The binary form format: "TPF0", then object records. A record is the class
// name and the object name as short strings (a length byte, then the bytes),
// properties (a short-string name, a value type byte, the value) up to a 0,
// child records up to a 0. Integers are little-endian.
#include <string>

namespace Classes {

enum TValueType : unsigned char {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent,
    vaFalse, vaTrue, vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle,
    vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String
};

inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

inline std::string ValueTypeName(unsigned char type) {
    static constexpr const char* names[] = {
        "vaNull", "vaList", "vaInt8", "vaInt16", "vaInt32", "vaExtended", "vaString", "vaIdent",
        "vaFalse", "vaTrue", "vaBinary", "vaSet", "vaLString", "vaNil", "vaCollection", "vaSingle",
        "vaCurrency", "vaDate", "vaWString", "vaInt64", "vaUTF8String"};
    if (type < sizeof names / sizeof names[0]) return names[type];
    return "value type " + std::to_string(type);
}

}  // namespace Classes
