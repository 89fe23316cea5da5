#pragma once
// The standard controls and components, registered by name so that a form
// description may name any of them, whether or not a form has a field of
// its class.
void RegisterStandardClasses();
