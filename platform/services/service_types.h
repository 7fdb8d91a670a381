// Registration of this folder's components that scene files may place: the minimap and
// its compass. Called once by app/setup.cpp.
#pragma once

namespace eng {

class TypeRegistry;

void RegisterServiceTypes(TypeRegistry& registry);

}  // namespace eng
