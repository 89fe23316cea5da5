#pragma once
// The component palette of a form designer: pages of registered classes.
// The program itself only fills it; a designer would read it.
#include <initializer_list>
#include <vector>

#include "classregistry.h"

namespace Classes {

struct TPalettePage {
    System::AnsiString Name;
    std::vector<const TClassInfo*> Classes;
};

// Registers each class for reading too, and adds it to the page of that
// name (letter case ignored), which is made when it does not exist yet.
void RegisterComponents(const System::AnsiString& page, std::initializer_list<TRegisteredClass> classes);
const std::vector<TPalettePage>& PalettePages();

}  // namespace Classes
