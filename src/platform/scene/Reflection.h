// Reflection for scene data: every component type registers, next to its class, its name, its fields
// (read from JSON scene files and templates, written back by the scene dump) and its operations callable
// by name (UI bindings, animation events, delayed calls, native messages).
//
//   ReflectionFwd.h   the registration macros and what a component's header needs (enum names)
//   FieldCodec.h      how each field type reads from scene data and writes back
//   TypeRegistry.h    the registered types, their fields and operations, calls by name
//   TypeBuilder.h     what a registration block fills
//
// A source file with a registration block includes this header. A base is not a component of its own in
// scene data; its fields and operations belong to each type built on it (base fields first). The long
// form `type.Field("name", &T::member)` remains for members reached another way (a private member through
// a friend, an overloaded operation picked with a cast).
#pragma once

#include "platform/scene/Binding.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/ReflectionFwd.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/TypeRegistry.h"
