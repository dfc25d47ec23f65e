// A spline path: a smooth curve through control points (centripetal Catmull-Rom), measured by arc length
// in world units, with the three end rules a follower can use, the closest distance along it to a point,
// and a change notice for those who follow it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {

// What happens past either end of a path.
enum class EndOfPath : int32_t {
    Loop,     // start again from the beginning
    Reverse,  // run back and forth
    Stop,     // stay at the end
};
template <>
struct EnumNames<EndOfPath> {
    static constexpr std::array<std::string_view, 3> names{"Loop", "Reverse", "Stop"};
};

namespace path_detail {
struct Listeners;
}

// Keeps a change-notice listener subscribed while it lives; ends with the path or when dropped.
class PathSubscription {
public:
    PathSubscription() = default;
    PathSubscription(PathSubscription&& other) noexcept;
    PathSubscription& operator=(PathSubscription&& other) noexcept;
    PathSubscription(const PathSubscription&) = delete;
    PathSubscription& operator=(const PathSubscription&) = delete;
    ~PathSubscription() { Reset(); }

    void Reset();
    // Subscribed to a path that still exists.
    bool active() const;

private:
    friend class SplinePath;
    std::weak_ptr<path_detail::Listeners> list_;
    uint64_t id_ = 0;
};

class SplinePath : public Component {
public:
    SplinePath();
    ~SplinePath() override;

    // Scene data: control points in the path object's local space. A closed path runs on from the last
    // point back to the first. Change them in code through SetPoints, so followers hear of it.
    std::vector<Vec3> points;
    bool closed = false;

    void SetPoints(std::vector<Vec3> newPoints);
    void SetClosed(bool isClosed);
    // Tells every subscriber that the path changed.
    void NotifyChanged();
    [[nodiscard]] PathSubscription OnChanged(std::function<void()> listener);
    int subscriberCount() const;

    // Arc length in world units.
    float length() const;
    // The world point at `distance` along the path, past the ends by `rule`.
    Vec3 PointAtDistance(float distance, EndOfPath rule = EndOfPath::Loop) const;
    // The unit direction of the path at `distance` (the way the path runs, whatever the rule).
    Vec3 DirectionAtDistance(float distance, EndOfPath rule = EndOfPath::Loop) const;
    // Both of the above at one distance, for a caller that wants the two (one look at the curve).
    struct Sample {
        Vec3 point;
        Vec3 direction;
    };
    Sample SampleAtDistance(float distance, EndOfPath rule = EndOfPath::Loop) const;
    // The distance along the path of its point closest to `worldPoint`.
    float ClosestDistanceAlongPath(Vec3 worldPoint) const;
    // `distance` brought onto the path by `rule`: a distance in [0, length].
    float WrapDistance(float distance, EndOfPath rule) const;

private:
    void Refresh() const;
    // The parts of the queries above, on a curve already refreshed.
    float WrapBuilt(float distance, EndOfPath rule) const;
    Vec3 PointBuilt(float distance, EndOfPath rule) const;
    Vec3 DirectionBuilt(float distance, EndOfPath rule) const;
    // Where the curve lies, in world space, densely sampled; cum[i] is the arc length up to sample i.
    mutable std::vector<Vec3> local_;
    mutable std::vector<Vec3> world_;
    mutable std::vector<float> cum_;
    mutable std::vector<Vec3> builtPoints_;
    mutable bool builtClosed_ = false;
    mutable bool built_ = false;
    mutable uint64_t builtStamp_ = 0;
    std::shared_ptr<path_detail::Listeners> listeners_;
};

}  // namespace engine
