// A button click or pointer event bound as data: the object, the component type on it and
// the operation to call, with an integer when the operation takes one. Loaded from scene
// files into the widgets' binding lists and called through TypeRegistry::Invoke.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace eng {

struct Binding {
    Ref<GameObject> object;
    std::string component;  // registered type name, e.g. "MainMenu"
    std::string operation;  // registered operation name, e.g. "Play"
    bool hasArgument = false;
    int argument = 0;  // passed when the operation takes an integer
};

}  // namespace eng
