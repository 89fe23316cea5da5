#include "palette.h"

#include <algorithm>

#include "platform/classes/startuptable.h"

namespace Classes {

namespace {
std::vector<TPalettePage>& Pages() { return StartupTable<std::vector<TPalettePage>>(); }
}  // namespace

void RegisterComponents(const System::AnsiString& page, std::initializer_list<TRegisteredClass> classes) {
    auto& pages = Pages();
    auto it = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return SameText(p.Name, page); });
    if (it == pages.end()) it = pages.insert(pages.end(), TPalettePage{page, {}});
    for (const auto& entry : classes) {
        RegisterClassEntry(entry);
        if (std::find(it->Classes.begin(), it->Classes.end(), entry.Info) == it->Classes.end())
            it->Classes.push_back(entry.Info);
    }
}

const std::vector<TPalettePage>& PalettePages() { return Pages(); }

}  // namespace Classes
