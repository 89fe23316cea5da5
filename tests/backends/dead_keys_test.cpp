// Dead keys from X keysyms, typed as on Windows.
#include "platform/backends/sdl/x11/x11_dead_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::nullopt_t kOwn = std::nullopt;   // the key types what it always does

struct Case {
    const char* name;
    std::vector<unsigned long> keysyms;
    std::vector<std::optional<std::string>> typed;   // for each press
};

const Case kCases[] = {
    {"a letter it combines with", {XK_dead_acute, XK_e}, {"", "é"}},
    {"a capital one", {XK_dead_circumflex, XK_A}, {"", "Â"}},
    {"the letters of other accents", {XK_dead_tilde, XK_n, XK_dead_diaeresis, XK_y, XK_dead_grave, XK_U},
     {"", "ñ", "", "ÿ", "", "Ù"}},
    {"a key it does not combine with", {XK_dead_circumflex, XK_5}, {"", "^5"}},
    {"a letter it has none with in Windows-1252", {XK_dead_acute, XK_x}, {"", "´x"}},
    {"a digit on the keypad", {XK_dead_acute, XK_KP_5}, {"", "´5"}},
    {"a character beyond Latin-1", {XK_dead_circumflex, XK_EuroSign}, {"", "^€"}},
    {"a character beyond the first plane", {XK_dead_acute, 0x1010348}, {"", "´\U00010348"}},
    {"Space", {XK_dead_circumflex, XK_space}, {"", "^"}},
    {"the same dead key again", {XK_dead_circumflex, XK_dead_circumflex, XK_a}, {"", "^^", kOwn}},
    {"another dead key", {XK_dead_acute, XK_dead_grave, XK_e}, {"", "´`", kOwn}},
    {"Shift on the way to a capital", {XK_dead_acute, XK_Shift_L, XK_E}, {"", kOwn, "É"}},
    {"keys without a character between", {XK_dead_circumflex, XK_Left, XK_ISO_Level3_Shift, XK_o}, {"", kOwn, kOwn, "ô"}},
    {"an accent Windows-1252 has only on letters", {XK_dead_caron, XK_s, XK_dead_caron, XK_5}, {"", "š", "", "5"}},
    {"keys after the combined letter", {XK_dead_acute, XK_e, XK_e, XK_5}, {"", "é", kOwn, kOwn}},
    {"no dead key at all", {XK_a, XK_5, XK_space, XK_udiaeresis}, {kOwn, kOwn, kOwn, kOwn}},
};

TEST(X11DeadKeys, TypeAsOnWindows) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.keysyms.size(), c.typed.size());
        X11DeadKeys keys;
        for (std::size_t i = 0; i < c.keysyms.size(); ++i)
            EXPECT_EQ(keys.Press(c.keysyms[i]), c.typed[i]) << "press " << i;
    }
}

}  // namespace
