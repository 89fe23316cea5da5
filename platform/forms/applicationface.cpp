/*
 * Answers from the application's title and from a list of shown forms fetched for each call, so an
 * index holds only until that list changes.
 */
#include "platform/forms/applicationface.h"

#include "platform/controls/form.h"
#include "platform/forms/application.h"

System::AnsiString TApplicationFace::AccessibleName() const { return FApplication.GetTitle(); }

int TApplicationFace::AccessibleChildCount() const { return static_cast<int>(ShownForms().size()); }

IAccessible* TApplicationFace::AccessibleChild(int index) const {
    const std::vector<TForm*> forms = ShownForms();
    return index >= 0 && index < static_cast<int>(forms.size()) ? forms[static_cast<std::size_t>(index)] : nullptr;
}
