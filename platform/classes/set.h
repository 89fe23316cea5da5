#pragma once
// A set of enumeration values (ordinals 0 to 63), as the class library's
// "set of" types: [biSystemMenu, biMinimize] is
// TSet<TBorderIcon>{biSystemMenu, biMinimize}.
#include <cstdint>
#include <initializer_list>

namespace Classes {

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(E element) : FBits(Bit(element)) {}
    constexpr TSet(std::initializer_list<E> elements) {
        for (E element : elements) FBits |= Bit(element);
    }

    constexpr bool Contains(E element) const { return (FBits & Bit(element)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& operator<<(E element) { FBits |= Bit(element); return *this; }
    constexpr TSet& operator>>(E element) { FBits &= ~Bit(element); return *this; }

    friend constexpr TSet operator|(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TSet operator&(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr std::uint64_t Bit(E element) { return std::uint64_t{1} << static_cast<unsigned>(element); }
    static constexpr TSet FromBits(std::uint64_t bits) { TSet s; s.FBits = bits; return s; }
    std::uint64_t FBits = 0;
};

}  // namespace Classes
