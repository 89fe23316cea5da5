#pragma once
// The game's own forms and components, registered by name for the form
// descriptions as the class library registers its standard classes. The
// program's entry calls it; nothing is registered behind its back.
void RegisterGameClasses();
