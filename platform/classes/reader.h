#pragma once
// Reading a binary form description into an existing root component: the
// root's own properties, then each nested component, created through the
// class registry with the root as owner and its enclosing record's
// component as parent; then references, fields and Loaded on everything.
// The root record's class must be root's own (registered) class, so a form
// reads itself once it is fully constructed.
namespace Classes {

class TComponent;
class TStream;

// EReadError (or EClassNotFound) naming what is wrong.
void ReadRootComponent(TStream& stream, TComponent* root);
// Reads the RCDATA resource of the program's module named after root's
// class in capitals (TForm1: "TFORM1"). EResNotFound when there is none.
void ReadComponentResource(TComponent* root);

}  // namespace Classes
