#include <gtest/gtest.h>

#include <string>

#include "platform/system/object.h"

class TGlobalForm : public System::TObject {};

namespace Outer::Inner {
class TNestedForm : public System::TObject {};
}  // namespace Outer::Inner

namespace {

class TLocalForm : public System::TObject {};
class TDerivedForm : public TLocalForm {};

TEST(TObject, ClassNameIsTheMostDerivedClassWithoutItsNamespaces) {
    const TGlobalForm global;
    const Outer::Inner::TNestedForm nested;
    const TLocalForm local;
    const TDerivedForm derived;
    const struct Case {
        const System::TObject* object;
        const char* name;
    } cases[] = {
        {&global, "TGlobalForm"},
        {&nested, "TNestedForm"},
        {&local, "TLocalForm"},       // in an anonymous namespace
        {&derived, "TDerivedForm"},   // not its base TLocalForm
    };
    for (const Case& c : cases) EXPECT_EQ(c.object->ClassName().str(), std::string(c.name));
}

}  // namespace
