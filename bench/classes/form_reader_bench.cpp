// Building a form from its description: a dozen components, one holding a
// picture the size of a 150 x 150, 16-colour bitmap. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/classes/classinfo.h"
#include "platform/classes/classregistry.h"
#include "platform/classes/memorystream.h"
#include "platform/classes/reader.h"
#include "tests/classes/formfixture.h"

namespace {

class TBenchForm : public TTestForm {
public:
    using TTestForm::TTestForm;
    static const Classes::TClassInfo& ClassInfo() {
        static const auto info = Classes::TClassInfoBuilder<TBenchForm, TTestForm>("TBenchForm")
                                     .Field("Child0", &TBenchForm::Child0).Field("Child1", &TBenchForm::Child1)
                                     .Field("Child2", &TBenchForm::Child2).Field("Child3", &TBenchForm::Child3)
                                     .Field("Child4", &TBenchForm::Child4).Field("Child5", &TBenchForm::Child5)
                                     .Field("Child6", &TBenchForm::Child6).Field("Child7", &TBenchForm::Child7)
                                     .Field("Child8", &TBenchForm::Child8)
                                     .Build();
        return info;
    }
    TTestControl *Child0 = nullptr, *Child1 = nullptr, *Child2 = nullptr, *Child3 = nullptr, *Child4 = nullptr,
                 *Child5 = nullptr, *Child6 = nullptr, *Child7 = nullptr, *Child8 = nullptr;
};

std::string DozenComponents() {
    std::string picture;
    for (int i = 0; i < 150 * 150 / 2 + 118; ++i) picture += "5A";
    std::string text = "object Form1: TBenchForm\n  Caption = 'Flitzquast'\n  Font.Height = -11\n"
                       "  Font.Name = 'MS Sans Serif'\n  Icons = [tiClose, tiMinimize]\n"
                       "  object Panel1: TTestControl\n    Width = 97\n    Data = {" + picture + "}\n";
    for (int i = 0; i < 9; ++i)
        text += "    object Child" + std::to_string(i) + ": TTestControl\n      Caption = 'Child'\n"
                "      Width = 85\n      Align = taCenter\n      Buddy = Button1\n    end\n";
    text += "  end\n  object Button1: TTestButton\n    OnClick = Button1Click\n  end\n"
            "  object Label1: TTestControl\n    Caption = 'Geschwindigkeit'\n  end\nend\n";
    return text;
}

void BM_ReadFormWithDozenComponents(benchmark::State& state) {
    RegisterTestClasses();
    Classes::RegisterClass<TBenchForm>();
    const auto bytes = Binary(DozenComponents());
    Classes::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    for (auto _ : state) {
        try {
            stream.SetPosition(0);
            auto form = std::make_unique<TBenchForm>(nullptr);
            Classes::ReadRootComponent(stream, form.get());
            benchmark::DoNotOptimize(form->Child8);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadFormWithDozenComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
