#include "formfixture.h"

#include "platform/classes/memorystream.h"
#include "platform/classes/reader.h"
#include "tools/dfmconv/formtext.h"

std::vector<unsigned char> Binary(std::string_view text) {
    return DfmConv::ConvertFormText(text, "test.dfm", ".");
}

std::unique_ptr<TTestForm> ReadForm(const std::vector<unsigned char>& bytes) {
    RegisterTestClasses();
    Classes::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    auto form = std::make_unique<TTestForm>(nullptr);
    Classes::ReadRootComponent(stream, form.get());
    return form;
}
