// Spline path: the curve is sampled densely (about every 5 cm) into a polyline whose arc length stands for
// the curve's; distances, points and directions are read off that polyline in world space.
#include "platform/path/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/scene/Reflection.h"

namespace engine {

namespace path_detail {
// Ids start at 1, which leaves 0 to mean no subscription.
struct Listeners {
    std::vector<std::pair<uint64_t, std::function<void()>>> items;
    uint64_t nextId = 1;
};
}  // namespace path_detail

GOBBLE_REGISTER(SplinePath) {
    GOBBLE_FIELD(points);
    GOBBLE_FIELD(closed);
    GOBBLE_OP(NotifyChanged);
    // A follower on a path without a length would stand still for ever.
    type.Check([](const SplinePath& path) -> Status {
        // Returning nothing means the path is valid. The points are compared exactly, so two that
        // differ even slightly pass.
        const size_t n = path.points.size();
        if (n < 2)
            return "a path needs at least two points, 'points' has " + std::to_string(n);
        if (std::all_of(path.points.begin(), path.points.end(), [&](const Vec3& p) { return p == path.points[0]; }))
            return "all " + std::to_string(n) + " of its 'points' are at one place: the path has no length";
        return std::nullopt;
    });
}

namespace {

constexpr float kSampleSpacing = 0.05f;
constexpr int kMinSamples = 8;
constexpr int kMaxSamples = 4096;
// Knot spacing never collapses, so repeated points do not divide by zero.
constexpr float kMinKnot = 1e-4f;

// Centripetal Catmull-Rom (alpha 0.5) between p1 and p2, u in [0, 1].
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    // Alpha 0.5 makes the spacing the square root of the distance: points 4 apart are 2 apart in
    // t. The lower bound keeps t0 < t1 < t2 < t3, so none of the divisions below has a zero
    // divisor.
    auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(glm::length(b - a)), kMinKnot); };
    float t0 = 0;
    float t1 = t0 + knot(p0, p1);
    float t2 = t1 + knot(p1, p2);
    float t3 = t2 + knot(p2, p3);
    float t = t1 + (t2 - t1) * u;
    // Repeated linear blends narrow four points to three, then two, then one. At u = 0 the result
    // is p1 and at u = 1 it is p2, so neighbouring segments meet at their shared point.
    Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Subscriptions

PathSubscription::PathSubscription(PathSubscription&& other) noexcept
    : list_(std::move(other.list_)), id_(other.id_) {
    // With id 0 the moved-from object matches no listener, so the subscription has a single
    // holder.
    other.id_ = 0;
}

PathSubscription& PathSubscription::operator=(PathSubscription&& other) noexcept {
    if (this != &other) {
        // Drops the subscription held so far, which would otherwise stay in its list with nobody
        // able to remove it. The self-assignment test is needed because this would drop the very
        // one being assigned.
        Reset();
        list_ = std::move(other.list_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void PathSubscription::Reset() {
    // The list is held weakly: once the path is gone, lock() gives nothing and there is nothing to
    // remove. Calling Reset again does no harm.
    if (auto list = list_.lock()) {
        std::erase_if(list->items, [this](const auto& item) { return item.first == id_; });
    }
    list_.reset();
    id_ = 0;
}

bool PathSubscription::active() const {
    auto list = list_.lock();
    if (!list) return false;
    return std::any_of(list->items.begin(), list->items.end(),
                       [this](const auto& i) { return i.first == id_; });
}

// Shared so that subscriptions can hold the list weakly and outlive the path.
SplinePath::SplinePath() : listeners_(std::make_shared<path_detail::Listeners>()) {}

SplinePath::~SplinePath() = default;

PathSubscription SplinePath::OnChanged(std::function<void()> listener) {
    PathSubscription sub;
    sub.id_ = listeners_->nextId++;
    sub.list_ = listeners_;
    listeners_->items.emplace_back(sub.id_, std::move(listener));
    return sub;
}

int SplinePath::subscriberCount() const {
    return static_cast<int>(listeners_->items.size());
}

// Listeners added during the round are not in the id snapshot and wait for the next change.
void SplinePath::NotifyChanged() {
    // A listener may subscribe or drop others while we call: call only those still there, each once.
    std::vector<uint64_t> ids;
    for (const auto& item : listeners_->items) ids.push_back(item.first);
    // Holds the list in case a listener destroys this path; the loop below touches no member for
    // the same reason.
    auto keep = listeners_;
    for (uint64_t id : ids) {
        auto it = std::find_if(keep->items.begin(), keep->items.end(),
                               [id](const auto& i) { return i.first == id; });
        if (it == keep->items.end()) continue;
        // Called through a copy, because a listener that unsubscribes itself, or adds others and
        // so moves the vector's storage, would destroy the function while it runs.
        std::function<void()> fn = it->second;
        fn();
    }
}

// Notifies even when the new points equal the old ones, unlike SetClosed.
void SplinePath::SetPoints(std::vector<Vec3> newPoints) {
    points = std::move(newPoints);
    NotifyChanged();
}

void SplinePath::SetClosed(bool isClosed) {
    if (closed == isClosed) return;
    closed = isClosed;
    NotifyChanged();
}

// ---------------------------------------------------------------------------------------------------------
// The curve

void SplinePath::Refresh() const {
    const Transform& t = transform();
    // The points are compared with the copy last built from, so writing the field directly is
    // noticed as well. If only the transform moved, the local samples are kept and just the world
    // positions and distances are redone.
    const bool pointsChanged = !built_ || closed != builtClosed_ || points != builtPoints_;
    if (!pointsChanged && t.worldChangeStamp() <= builtStamp_) return;
    if (pointsChanged) {
        builtPoints_ = points;
        builtClosed_ = closed;
        local_.clear();
        const size_t n = points.size();
        if (n == 1) local_.push_back(points[0]);
        if (n >= 2) {
            // Two points cannot enclose anything, so a closed path needs three; with fewer it is
            // treated as open. A loop has one more segment, from the last point back to the first.
            const bool loop = closed && n >= 3;
            const size_t segments = loop ? n : n - 1;
            auto at = [&](long i) -> Vec3 {
                const long count = static_cast<long>(n);
                // Adding `count` before the second remainder handles negative indexes: with 4
                // points, -1 becomes 3 and 4 becomes 0.
                if (loop) return points[static_cast<size_t>(((i % count) + count) % count)];
                // Open ends continue straight, so a path of points on a line stays that line.
                if (i < 0) return 2.0f * points[0] - points[1];
                if (i >= count) return 2.0f * points[n - 1] - points[n - 2];
                return points[static_cast<size_t>(i)];
            };
            // Each segment adds its samples after its own start, so a shared point is stored once.
            local_.push_back(points[0]);
            for (size_t s = 0; s < segments; ++s) {
                const long i = static_cast<long>(s);
                Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
                float chord = glm::length(p2 - p1);
                // A chord of 0.97 gives 19.4, rounded up to 20 steps. It is measured in local
                // space, so the transform's scale stretches the spacing.
                int steps =
                    std::clamp(static_cast<int>(std::ceil(chord / kSampleSpacing)), kMinSamples, kMaxSamples);
                if (chord <= 0) continue;
                for (int k = 1; k <= steps; ++k) {
                    // The last step stores p2 itself, so the polyline passes through the given
                    // points without rounding error.
                    local_.push_back(k == steps ? p2
                                                : CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / steps));
                }
            }
        }
    }
    const Vec3 origin = t.position();
    const Quat rot = t.rotation();
    const Vec3 scale = t.lossyScale();
    world_.resize(local_.size());
    cum_.resize(local_.size());
    for (size_t i = 0; i < local_.size(); ++i) {
        // Lengths are summed after scaling, so distances are in world units: a uniform scale of 2
        // doubles the length. cum_[i] is the distance from the start to sample i and never
        // decreases, which PieceAt's binary search needs.
        world_[i] = origin + rot * (scale * local_[i]);
        cum_[i] = i == 0 ? 0.0f : cum_[i - 1] + glm::length(world_[i] - world_[i - 1]);
    }
    built_ = true;
    builtStamp_ = Transform::CurrentStamp();
}

float SplinePath::length() const {
    Refresh();
    return cum_.empty() ? 0.0f : cum_.back();
}

float SplinePath::WrapDistance(float distance, EndOfPath rule) const {
    Refresh();
    return WrapBuilt(distance, rule);
}

// Expects Refresh to have run. On a path of length 10, distance 13 becomes 3 with Loop, 7 with
// Reverse (three back from the end) and 10 with Stop; -3 becomes 7, 3 and 0.
float SplinePath::WrapBuilt(float distance, EndOfPath rule) const {
    const float len = cum_.empty() ? 0.0f : cum_.back();
    // Also keeps fmod from being given a zero divisor.
    if (!(len > 0)) return 0;
    switch (rule) {
        case EndOfPath::Loop: {
            float d = std::fmod(distance, len);
            return d < 0 ? d + len : d;
        }
        case EndOfPath::Reverse: {
            float d = std::fmod(distance, 2 * len);
            if (d < 0) d += 2 * len;
            return d <= len ? d : 2 * len - d;
        }
        case EndOfPath::Stop:
            return std::clamp(distance, 0.0f, len);
    }
    return 0;
}

namespace {
// The polyline piece holding distance d: i such that cum[i] <= d <= cum[i + 1].
size_t PieceAt(const std::vector<float>& cum, float d) {
    auto it = std::upper_bound(cum.begin(), cum.end(), d);
    size_t i = it == cum.begin() ? 0 : static_cast<size_t>(it - cum.begin()) - 1;
    // Needs at least two entries, which the callers check. At the very end of the path the search
    // lands on the last sample, and the min steps back to the last piece so that i + 1 exists.
    return std::min(i, cum.size() - 2);
}
}  // namespace

Vec3 SplinePath::PointAtDistance(float distance, EndOfPath rule) const {
    Refresh();
    return PointBuilt(distance, rule);
}

Vec3 SplinePath::DirectionAtDistance(float distance, EndOfPath rule) const {
    Refresh();
    return DirectionBuilt(distance, rule);
}

SplinePath::Sample SplinePath::SampleAtDistance(float distance, EndOfPath rule) const {
    Refresh();
    // One Refresh serves both reads, so point and direction come from the same build.
    return {PointBuilt(distance, rule), DirectionBuilt(distance, rule)};
}

Vec3 SplinePath::PointBuilt(float distance, EndOfPath rule) const {
    if (world_.empty()) return transform().position();
    if (world_.size() == 1) return world_[0];
    float d = WrapBuilt(distance, rule);
    size_t i = PieceAt(cum_, d);
    float span = cum_[i + 1] - cum_[i];
    // How far along the piece d lies: with ends at 2.00 and 2.05, d = 2.02 gives 0.4. A piece
    // without length uses its start.
    float f = span > 0 ? (d - cum_[i]) / span : 0.0f;
    return world_[i] + (world_[i + 1] - world_[i]) * std::clamp(f, 0.0f, 1.0f);
}

// The direction points towards growing distance along the path, also where Reverse is on its way
// back.
Vec3 SplinePath::DirectionBuilt(float distance, EndOfPath rule) const {
    if (world_.size() < 2) return transform().forward();
    float d = WrapBuilt(distance, rule);
    size_t i = PieceAt(cum_, d);
    // Skip zero-length pieces (repeated points).
    for (size_t k = i; k + 1 < world_.size(); ++k) {
        Vec3 v = world_[k + 1] - world_[k];
        if (glm::length(v) > 0) return glm::normalize(v);
    }
    return transform().forward();
}

// Tries every piece, so the cost grows with the number of samples. The result is a distance that
// PointAtDistance accepts.
float SplinePath::ClosestDistanceAlongPath(Vec3 worldPoint) const {
    Refresh();
    if (world_.size() < 2) return 0;
    float best = 0;
    float bestDist2 = INFINITY;
    for (size_t i = 0; i + 1 < world_.size(); ++i) {
        Vec3 a = world_[i];
        Vec3 ab = world_[i + 1] - a;
        float len2 = glm::dot(ab, ab);
        // Projects the point onto the piece and clamps to its ends; a piece of no length counts as
        // its start point.
        float f = len2 > 0 ? std::clamp(glm::dot(worldPoint - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        Vec3 q = a + ab * f;
        float d2 = glm::dot(worldPoint - q, worldPoint - q);
        // Squared distances give the same order without a square root. The strict comparison keeps
        // the earliest place on the path when two are equally near.
        if (d2 < bestDist2) {
            bestDist2 = d2;
            best = cum_[i] + (cum_[i + 1] - cum_[i]) * f;
        }
    }
    return best;
}

}  // namespace engine
