#include <gtest/gtest.h>

#include <string>

#include "formfixture.h"
#include "platform/classes/classregistry.h"
#include "platform/classes/exceptions.h"
#include "platform/classes/reader.h"
#include "platform/windows/resources.h"

namespace {

// Every kind of value; Label1's reference to Button1 comes before Button1.
constexpr std::string_view FullForm = R"(object Form1: TTestForm
  Caption = 'Sch' + #252 + 'sse'#33
  Width = -300
  Tag = 100000
  Visible = False
  Align = taCenter
  Icons = [tiClose, tiMaximize]
  Font.Height = -11
  Font.Color = clWindowText
  Font.Name = 'MS Sans Serif'
  object Panel1: TTestControl
    Icons = []
    object Label1: TTestControl
      Buddy = Button1
      Data = { 0A0b FF }
    end
  end
  object Button1: TTestButton
    Buddy = Form1
    OnClick = Button1Click
  end
end
)";

TEST(FormReader, ReadsEveryKindOfValue) {
    const auto form = ReadForm(Binary(FullForm));
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(form->Caption, "Sch\xFCsse!");
    EXPECT_EQ(form->Width, -300);
    EXPECT_EQ(form->Tag, 100000);
    EXPECT_FALSE(form->Visible);
    EXPECT_EQ(form->Align, taCenter);
    EXPECT_EQ(form->Icons, (TTestIcons{tiClose, tiMaximize}));
    EXPECT_EQ(form->Font.Height, -11);
    EXPECT_EQ(form->Font.Color, -16777208);
    EXPECT_EQ(form->Font.Name, "MS Sans Serif");

    ASSERT_NE(form->Panel1, nullptr);
    ASSERT_NE(form->Label1, nullptr);
    ASSERT_NE(form->Button1, nullptr);
    EXPECT_TRUE(form->Panel1->Icons.Empty());
    EXPECT_EQ(form->Label1->Data, (std::vector<unsigned char>{0x0A, 0x0B, 0xFF}));

    // Owned by the form, parented by the enclosing record.
    EXPECT_EQ(form->ComponentCount(), 3);
    EXPECT_EQ(form->Label1->Owner(), form.get());
    EXPECT_EQ(form->Label1->Parent, form->Panel1);
    EXPECT_EQ(form->Panel1->Parent, form.get());
    EXPECT_EQ(form->Button1->Parent, form.get());

    // References resolved after the whole form, forwards and to the root.
    EXPECT_EQ(form->Label1->Buddy, form->Button1);
    EXPECT_EQ(form->Button1->Buddy, form.get());

    ASSERT_TRUE(form->Button1->OnClick);
    form->Button1->OnClick(form->Button1);
    EXPECT_EQ(form->Clicked, form->Button1);
}

TEST(FormReader, SetsPropertiesWhileLoadingAndCallsLoadedOnceAfterFixups) {
    const auto form = ReadForm(Binary(FullForm));
    for (TTestControl* c : {static_cast<TTestControl*>(form.get()), form->Panel1, form->Label1,
                            static_cast<TTestControl*>(form->Button1)}) {
        SCOPED_TRACE(c->Name().str());
        EXPECT_FALSE(c->SetOutsideLoading);
        EXPECT_EQ(c->LoadedCalls, 1);
        EXPECT_FALSE(c->ComponentState().Contains(Classes::csLoading));
        EXPECT_FALSE(c->ComponentState().Contains(Classes::csReading));
    }
    EXPECT_TRUE(form->Label1->BuddyKnownWhenLoaded);
}

TEST(FormReader, OwnedComponentsGoWithTheFormAndReferencesAreCleared) {
    auto form = ReadForm(Binary(FullForm));
    TTestButton* button = form->Button1;
    TTestControl* label = form->Label1;
    delete button;
    EXPECT_EQ(label->Buddy, nullptr);
    EXPECT_EQ(form->ComponentCount(), 2);
    form.reset();   // the rest goes with it; the sanitizer reports a leak otherwise
}

struct BadText {
    const char* name;
    std::string text;
    std::string message;
};

std::string Form(const std::string& body) { return "object Form1: TTestForm\n" + body + "end\n"; }

const BadText BadTexts[] = {
    {"UnknownClass", Form("object Panel1: TNoSuchClass\nend\n"), "Class TNoSuchClass not found"},
    {"UnknownProperty", Form("Colour = 5\n"), "Error reading Form1.Colour: Property Colour does not exist"},
    {"UnknownNestedProperty", Form("Font.Size = 5\n"), "Error reading Form1.Font.Size: Property Size does not exist"},
    {"NotNested", Form("Caption.Size = 5\n"), "Property Caption has no sub-properties"},
    {"NestedWithoutValue", Form("Font = 5\n"), "Property Font takes no value of its own"},
    {"UnknownEnumIdent", Form("Align = taMiddle\n"), "Error reading Form1.Align: Invalid property value taMiddle"},
    {"UnknownSetElement", Form("Icons = [tiClose, tiHelp]\n"), "Invalid property value tiHelp"},
    {"UnknownIntegerIdent", Form("Font.Color = clPurple\n"), "Invalid property value clPurple"},
    {"StringForInteger", Form("Width = '5'\n"), "Error reading Form1.Width: Invalid property value of type vaString"},
    {"IntegerForBoolean", Form("Visible = 1\n"), "Invalid property value 1"},
    {"IdentForString", Form("Caption = Hello\n"), "Invalid property value Hello"},
    {"OutOfRangeForShort", Form("Width = 40000\n"), "Error reading Form1.Width: Property value 40000 out of range"},
    {"UnknownMethod", Form("OnClick = Missing\n"), "Method Missing does not exist in TTestForm"},
    {"WrongSignature", Form("OnClick = WrongHandler\n"), "Method WrongHandler does not match the event"},
    {"UnresolvedReference", Form("Buddy = Nobody\n"), "Error reading Form1.Buddy: component Nobody not found"},
    {"ComponentWithoutField", Form("object Extra1: TTestControl\nend\n"), "Field TTestForm.Extra1 does not exist"},
    {"FieldOfWrongClass", Form("object Button1: TTestControl\nend\n"), "Field TTestForm.Button1 does not fit TTestControl"},
    {"DuplicateName", Form("object Panel1: TTestControl\nend\nobject Panel1: TTestControl\nend\n"),
     "A component named Panel1 already exists"},
    {"WrongRootClass", "object Form1: TTestControl\nend\n", "The form description is of class TTestControl, not TTestForm"},
};

class FormReaderBadText : public testing::TestWithParam<BadText> {};

TEST_P(FormReaderBadText, RaisesReadErrorNamingIt) {
    const auto bytes = Binary(GetParam().text);
    try {
        ReadForm(bytes);
        FAIL() << "no error";
    } catch (const Classes::EReadError& e) {
        EXPECT_NE(e.Message().str().find(GetParam().message), std::string::npos)
            << "expected: " << GetParam().message << "\ngot: " << e.Message().str();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FormReaderBadText, testing::ValuesIn(BadTexts),
                         [](const auto& c) { return std::string(c.param.name); });

// Damage the converter cannot produce, written into the bytes.
std::vector<unsigned char> SmallForm() { return Binary(Form("Width = 5\n")); }
// Offset of the value type byte of Width: signature, class, name, property name.
constexpr std::size_t WidthType = 4 + 1 + 9 + 1 + 5 + 1 + 5;

struct BadBytes {
    const char* name;
    std::vector<unsigned char> (*make)();
    std::string message;
};

const BadBytes BadByteCases[] = {
    {"Signature", [] { auto b = SmallForm(); b[3] = '1'; return b; }, "Invalid stream format"},
    {"InheritedFlags", [] { auto b = SmallForm(); b.insert(b.begin() + 4, 0xF1); return b; }, "Inherited or inline"},
    {"ExtendedValue", [] { auto b = SmallForm(); b[WidthType] = Classes::vaExtended; return b; },
     "Unsupported value type vaExtended"},
    {"ListValue", [] { auto b = SmallForm(); b[WidthType] = Classes::vaList; return b; }, "Unsupported value type vaList"},
    {"UnknownValueType", [] { auto b = SmallForm(); b[WidthType] = 77; return b; }, "Unsupported value type value type 77"},
    {"StringLongerThanStream",
     [] {
         auto b = SmallForm();
         b[WidthType] = Classes::vaString;
         b[WidthType + 1] = 200;
         return b;
     },
     "Length 200 runs past the end"},
    {"BinaryLongerThanStream",
     [] {
         auto b = Binary(Form("Data = { 00 }\n"));
         b[b.size() - 4] = 0x7F;   // the length's top byte
         return b;
     },
     "Binary length 2130706433 runs past the end"},
    {"NegativeLString",
     [] {
         auto b = SmallForm();
         b[WidthType] = Classes::vaLString;
         b.insert(b.begin() + WidthType + 2, {0xFF, 0xFF, 0xFF});
         return b;
     },
     "Length -"},
};

class FormReaderBadBytes : public testing::TestWithParam<BadBytes> {};

TEST_P(FormReaderBadBytes, RaisesReadErrorNamingIt) {
    try {
        ReadForm(GetParam().make());
        FAIL() << "no error";
    } catch (const Classes::EReadError& e) {
        EXPECT_NE(e.Message().str().find(GetParam().message), std::string::npos)
            << "expected: " << GetParam().message << "\ngot: " << e.Message().str();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FormReaderBadBytes, testing::ValuesIn(BadByteCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(FormReader, EveryTruncationIsAReadError) {
    const auto whole = Binary(FullForm);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<unsigned char> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(ReadForm(part), Classes::EReadError) << "truncated to " << length << " bytes";
    }
}

TEST(FormReader, DeepNestingIsAReadErrorNotACrash) {
    // Written byte by byte: the converter refuses such nesting itself.
    std::vector<unsigned char> bytes{'T', 'P', 'F', '0'};
    const auto record = [&](const std::string& className, const std::string& name) {
        for (const std::string* s : {&className, &name}) {
            bytes.push_back(static_cast<unsigned char>(s->size()));
            bytes.insert(bytes.end(), s->begin(), s->end());
        }
        bytes.push_back(0);   // no properties
    };
    record("TTestForm", "Form1");
    for (int i = 0; i < 200; ++i) record("TTestControl", "");
    bytes.insert(bytes.end(), 201, 0);   // every record's list of children ends
    EXPECT_THROW(ReadForm(bytes), Classes::EReadError);
}

TEST(FormReader, ReadsTheResourceNamedAfterTheClassInCapitals) {
    RegisterTestClasses();
    TTestControl control(nullptr);
    EXPECT_THROW(Classes::ReadComponentResource(&control), Classes::EResNotFound);

    TTestButton button(nullptr);
    static const auto bytes = Binary("object Button9: TTestButton\n  Caption = 'OK'\nend\n");
    static const ResourceEntry entries[] = {{RT_RCDATA, "TTESTBUTTON", bytes.data(), bytes.size()}};
    RegisterModuleResources(HInstance, entries);
    Classes::ReadComponentResource(&button);
    EXPECT_EQ(button.Name(), "Button9");
    EXPECT_EQ(button.Caption, "OK");
}

TEST(ClassRegistry, FindsByNameIgnoringCaseAndRefusesAnotherClassOfTheSameName) {
    RegisterTestClasses();
    EXPECT_EQ(Classes::FindClass("ttestbutton").Info, &TTestButton::ClassInfo());
    EXPECT_EQ(Classes::GetClass("TNothing"), nullptr);
    EXPECT_THROW(Classes::FindClass("TNothing"), Classes::EClassNotFound);
    EXPECT_NO_THROW(Classes::RegisterClass<TTestButton>());
    struct TOther : Classes::TComponent {
        using TComponent::TComponent;
        static const Classes::TClassInfo& ClassInfo() {
            static const auto info = Classes::TClassInfoBuilder<TOther, Classes::TComponent>("TTestButton").Build();
            return info;
        }
    };
    EXPECT_THROW(Classes::RegisterClass<TOther>(), Classes::EComponentError);
}

}  // namespace
