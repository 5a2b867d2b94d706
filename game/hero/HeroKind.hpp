#pragma once

#include <compare>
#include <string_view>

namespace lf {

// A hero kind, known by its name in the data files ("smasher", ...). Its behaviour, values and
// looks are in its registry entry (HeroKinds). Holds a view of a name that lives for the program.
class HeroKind {
public:
    constexpr explicit HeroKind(std::string_view dataName) : name_(dataName) {}
    constexpr std::string_view name() const { return name_; }
    // Spelled out: the browser build's standard library has no three-way comparison of views yet.
    constexpr bool operator==(const HeroKind& other) const { return name_ == other.name_; }
    constexpr std::strong_ordering operator<=>(const HeroKind& other) const {
        return name_.compare(other.name_) <=> 0;
    }

    // The shipped kinds, for code and tests that name one; a new kind needs no constant here.
    static const HeroKind Smasher;
    static const HeroKind Thrower;
    static const HeroKind Laser;

private:
    std::string_view name_;
};

inline constexpr HeroKind HeroKind::Smasher{"smasher"};
inline constexpr HeroKind HeroKind::Thrower{"thrower"};
inline constexpr HeroKind HeroKind::Laser{"laser"};

} // namespace lf
