// The accessible face of a form.
#include <sstream>

#include "platform/controls/applicationlink.h"
#include "platform/controls/form.h"
#include "platform/windows/window.h"

namespace {

bool FewerThanThreeWords(const std::string& text) {
    std::istringstream words(text);
    std::string word;
    int count = 0;
    while (words >> word) ++count;
    return count < 3;
}

void CollectShortTexts(const IAccessible& parent, std::string& texts) {
    for (int i = 0; i < parent.AccessibleChildCount(); ++i) {
        const IAccessible* child = parent.AccessibleChild(i);
        if (child->AccessibleRole() == TAccessibleRole::Label && !child->AccessibleLabelFor()) {
            const std::string text = child->AccessibleText().str();
            if (!text.empty() && FewerThanThreeWords(text)) texts += (texts.empty() ? "" : ", ") + text;
        }
        CollectShortTexts(*child, texts);
    }
}

}  // namespace

TAccessibleRole TForm::AccessibleRole() const {
    return FBorderStyle == bsDialog ? TAccessibleRole::Dialog : TAccessibleRole::Frame;
}

System::AnsiString TForm::AccessibleDescription() const {
    std::string texts;
    CollectShortTexts(*this, texts);
    return System::AnsiString(texts);
}

unsigned TForm::AccessibleStates() const {
    unsigned states = TCustomControl::AccessibleStates();
    if (HandleAllocated() && GetActiveWindow() == const_cast<TForm*>(this)->Handle())
        states |= asActive;
    if (FModal) states |= asModal;
    return states;
}

IAccessible* TForm::AccessibleParent() const {
    TApplicationLink* link = ApplicationLink();
    return link ? &link->AccessibleApplication() : nullptr;
}
