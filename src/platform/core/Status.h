// The result of a call that can fail: nothing when it worked, the reason when it did not. Every function
// returning one is [[nodiscard]] through the type, so a dropped error does not compile.
//
//   engine::Status Load(...) {
//       if (!file) return "cannot open " + path;    // a failure, with its reason
//       if (auto err = ReadHeader(file)) return err; // passed on
//       return engine::Status::Ok();                 // or std::nullopt, or {}
//   }
//   if (engine::Status s = Load(...); !s.ok()) Log::Error(s.error());
//
// It is the optional error these calls returned before, so `if (auto err = Load(...))`, `*err` and
// comparing with std::nullopt keep their meaning: true (or not nullopt) means it failed.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

class [[nodiscard]] Status : public std::optional<std::string> {
public:
    using std::optional<std::string>::optional;
    Status() = default;
    Status(std::optional<std::string> error) : std::optional<std::string>(std::move(error)) {}

    static Status Ok() { return {}; }
    bool ok() const { return !has_value(); }
    // The reason; only when !ok().
    const std::string& error() const { return **this; }
};

}  // namespace engine
