// Sampling keyframe curves and reading them from clip JSON; every member is checked before it is read, so
// bad data is an error naming the curve, key and field, never an exception.
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace engine {

namespace {

// The order of both name tables must match their enums: ReadCurve casts a table index to the enum,
// and CurvesToJson indexes with the enum's value.
constexpr std::string_view kPropertyNames[] = {"position", "rotation", "scale", "active"};
constexpr std::string_view kInterpNames[] = {"linear", "smooth", "step"};

// A quaternion and its negative are the same rotation; taking the sign nearer the reference makes
// blending go the short way round. A dot product of exactly 0 leaves v as it is.
Vec4 SameSide(Vec4 v, Vec4 reference) {
    return glm::dot(v, reference) < 0 ? -v : v;
}

// A JSON number that fits a float and is finite.
bool FiniteFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // The range is tested on the double because converting a value beyond a float's range, such as
    // 1e39, is undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

// The shortest form that reads back as the same float: 1, 0.25, -0.1.
std::string Number(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

bool ValidChildPath(const std::string& path) {
    // An empty path passes and so does "a/b", while "/a", "a/" and "a//b" are refused for their
    // empty segment.
    if (path.empty()) return true;
    if (path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string::npos;
}

const char* KeyForm(CurveProperty p) {
    switch (p) {
        case CurveProperty::Rotation:
            return "expected [time, [x, y, z]] in degrees or [time, [x, y, z, w]]";
        case CurveProperty::Active:
            return "expected [time, true or false]";
        default:
            return "expected [time, [x, y, z]]";
    }
}

// One key's value; `arity` is fixed by the first key of a rotation curve (3: Euler, 4: quaternion).
bool ReadKeyValue(const Json& v, CurveProperty property, size_t& arity, AnimationCurve& c,
                  std::string& error) {
    if (property == CurveProperty::Active) {
        // The comma operator stores the message first and then returns false.
        if (!v.is_boolean()) return error = KeyForm(property), false;
        // The flag is kept in x as 1 or 0, which CurvesToJson turns back with a threshold of 0.5.
        c.values.emplace_back(v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
        return true;
    }
    // The first rotation key supplies its own length, so 3 and 4 both get through; after it the
    // arity is fixed. If the first key has four numbers, a later one with three is refused. The
    // other properties ask for 3.
    const size_t want = property == CurveProperty::Rotation && arity == 0 ? v.size() : (arity ? arity : 3);
    if (!v.is_array() || v.size() != want || (want != 3 && want != 4))
        return error = KeyForm(property), false;
    if (want == 4 && property != CurveProperty::Rotation) return error = KeyForm(property), false;
    float n[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < want; ++i) {
        if (!v[i].is_number()) return error = KeyForm(property), false;
        if (!FiniteFloat(v[i], n[i])) return error = "expected finite numbers", false;
    }
    arity = want;
    if (property != CurveProperty::Rotation) {
        c.values.emplace_back(n[0], n[1], n[2], 0);
    } else if (want == 3) {
        // The degrees are kept beside the quaternion so that CurvesToJson can write them back as
        // they were read.
        c.eulerKeys.emplace_back(n[0], n[1], n[2]);
        c.values.push_back(Vec4FromQuat(math::FromEuler({n[0], n[1], n[2]})));
    } else {
        Vec4 q(n[0], n[1], n[2], n[3]);
        const float len = glm::length(q);
        // The negated comparison also catches a NaN length. A component of 1e30 overflows when
        // squared, and the second test catches that infinite length.
        if (!(len > 1e-6f) || !std::isfinite(len))
            return error = "a quaternion of length 0 is no rotation", false;
        // Scaled to unit length, so (0, 0, 0, 2) is stored as (0, 0, 0, 1).
        c.values.push_back(q / len);
    }
    return true;
}

bool ReadCurve(const Json& j, float clipLength, AnimationCurve& c, std::string& error) {
    if (!j.is_object()) return error = "expected a curve object", false;
    if (!OnlyMembers(j, {"path", "property", "interp", "keys"}, error)) return false;
    if (j.contains("path")) {
        if (!j["path"].is_string()) return error = "path: expected a string", false;
        c.path = j["path"].get<std::string>();
        if (!ValidChildPath(c.path)) return error = "path: '" + c.path + "' is not a child path", false;
    }
    if (!j.contains("property") || !j["property"].is_string())
        return error = "property: expected \"position\", \"rotation\", \"scale\" or \"active\"", false;
    const std::string property = j["property"].get<std::string>();
    auto p = std::find(std::begin(kPropertyNames), std::end(kPropertyNames), property);
    if (p == std::end(kPropertyNames)) return error = "property: unknown property '" + property + "'", false;
    c.property = static_cast<CurveProperty>(p - std::begin(kPropertyNames));
    // The default has to be in place before the optional member below replaces it.
    c.interp = c.property == CurveProperty::Active ? CurveInterp::Step : CurveInterp::Linear;
    if (j.contains("interp")) {
        const Json& in = j["interp"];
        // The end pointer stands for both a non-string and an unknown name, so one test reports
        // either.
        auto it = in.is_string()
                      ? std::find(std::begin(kInterpNames), std::end(kInterpNames), in.get<std::string>())
                      : std::end(kInterpNames);
        if (it == std::end(kInterpNames))
            return error = "interp: expected \"linear\", \"smooth\" or \"step\"", false;
        c.interp = static_cast<CurveInterp>(it - std::begin(kInterpNames));
        if (c.property == CurveProperty::Active && c.interp != CurveInterp::Step)
            return error = "interp: active flags change in steps", false;
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return error = "keys: expected a non-empty array of keys", false;
    const Json& keys = j["keys"];
    size_t arity = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        const Json& key = keys[k];
        const std::string where = "keys[" + std::to_string(k) + "]: ";
        if (!key.is_array() || key.size() != 2 || !key[0].is_number())
            return error = where + KeyForm(c.property), false;
        float t = 0;
        if (!FiniteFloat(key[0], t)) return error = where + "time: expected a finite number", false;
        if (t < 0) return error = where + "time " + Number(t) + " is negative", false;
        if (t > clipLength)
            return error =
                       where + "time " + Number(t) + " is past the clip's end (" + Number(clipLength) + ")",
                   false;
        // Equal times are refused too: strictly rising times keep each segment longer than zero,
        // which the divisions in Prepare need.
        if (!c.times.empty() && t <= c.times.back()) {
            return error =
                       where + "keys out of time order: " + Number(t) + " after " + Number(c.times.back()),
                   false;
        }
        if (!ReadKeyValue(key[1], c.property, arity, c, error)) return error = where + error, false;
        // Added only once the value has been read, so times and values stay the same length.
        c.times.push_back(t);
    }
    return true;
}

}  // namespace

// Stops at the first member outside the list, so a misspelt name is reported, not ignored.
// ReadCurve has already made sure that j is an object, which key() needs.
bool OnlyMembers(const Json& j, std::initializer_list<std::string_view> allowed, std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            error = "unknown member '" + it.key() + "'";
            return false;
        }
    }
    return true;
}

// Expects unit vectors with a dot product of 0 or more, as Prepare leaves neighbouring rotation
// keys. Theta is then at most 90 degrees, and past the shortcut for close keys its sine is not
// near zero.
Vec4 SlerpNear(Vec4 a, Vec4 b, float u) {
    // Rounding can lift the product slightly above 1, where acos would give NaN.
    const float d = std::min(glm::dot(a, b), 1.0f);
    // Close keys: the straight line is as good and sin(theta) would lose precision.
    if (d > 0.9995f) return glm::normalize(a + (b - a) * u);
    const float theta = std::acos(d);
    const float inv = 1.0f / std::sin(theta);
    // With theta 60 degrees and u 0.5 each weight is sin 30 / sin 60, about 0.577, and the result
    // again has length 1.
    return a * (std::sin((1 - u) * theta) * inv) + b * (std::sin(u * theta) * inv);
}

Vec4 AnimationCurve::Sample(float t, bool unit) const {
    CurveCursor cursor;
    const Vec4 v = Seek(t, cursor);
    // The keys themselves are unit already; only smooth rotations between them drift.
    const bool drifts = interp == CurveInterp::Smooth && property == CurveProperty::Rotation;
    return unit && drifts && cursor.Holds(t) ? glm::normalize(v) : v;
}

// Finds the segment with times[lo] <= t < times[lo + 1], starting from the cursor's last one so
// that forward playback moves few steps. For times 0, 1, 3 and t = 1 that is segment 1. On false
// the cursor is left untouched.
bool AnimationCurve::Locate(float t, CurveCursor& cursor) const {
    const size_t n = times.size();
    if (n == 0 || t <= times[0] || t >= times[n - 1]) return false;
    // A cursor whose segment lies beyond this curve's last one starts again from 0.
    size_t lo = cursor.segment < n - 1 ? cursor.segment : 0;
    // Time went back (the clip looped, or the playhead jumped): search afresh.
    if (t < times[lo])
        lo = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    // Stops before the last key, which lies past t.
    while (t >= times[lo + 1]) ++lo;
    cursor.segment = static_cast<uint32_t>(lo);
    cursor.start = times[lo];
    cursor.end = times[lo + 1];
    return true;
}

// Has to run once the keys are complete: it may flip the sign of rotation keys and builds the
// coefficients of smooth curves from the result.
void AnimationCurve::Prepare(float clipLength, bool clipLoops) {
    const size_t n = values.size();
    const bool rotation = property == CurveProperty::Rotation;
    if (rotation) {
        // Each key is compared with its predecessor as already flipped, so the choice of sign
        // carries along the whole curve.
        for (size_t k = 1; k < n; ++k) values[k] = SameSide(values[k], values[k - 1]);
    }
    // Cleared before the early return, so a curve that is not smooth keeps no old coefficients.
    cubics.clear();
    if (interp != CurveInterp::Smooth || n < 2) return;
    // Tangents per second; open ends are flat, so a two-key curve eases in and out.
    std::vector<Vec4> tangents(n, Vec4(0));
    for (size_t k = 1; k + 1 < n; ++k) {
        // The slope between the two neighbours: times 0, 1, 3 with values 0, 2, 6 give the middle
        // key (6 - 0) / (3 - 0) = 2.
        tangents[k] = (values[k + 1] - values[k - 1]) / (times[k + 1] - times[k - 1]);
    }
    // The end keys must sit exactly on the clip's start and end. With only two keys, the
    // neighbours across the seam would be the end keys themselves.
    const bool wraps = clipLoops && n >= 3 && times[0] == 0 && times[n - 1] == clipLength;
    if (wraps) {
        // The time from the key before the end, across the seam, to the key after the start. Keys
        // at 0, 1, 3, 4 in a clip of 4 give 1 + (4 - 3) = 2.
        const float span = times[1] + (clipLength - times[n - 2]);
        // The first and last rotation keys can have opposite signs, so each end aligns the
        // neighbour from across the seam with itself.
        auto side = [&](Vec4 v, Vec4 ref) { return rotation ? SameSide(v, ref) : v; };
        tangents[0] = (values[1] - side(values[n - 2], values[0])) / span;
        tangents[n - 1] = (side(values[1], values[n - 1]) - values[n - 2]) / span;
    }
    // The Hermite segment between keys k and k + 1, multiplied out.
    cubics.reserve((n - 1) * 4);
    for (size_t k = 0; k + 1 < n; ++k) {
        const float span = times[k + 1] - times[k];
        const Vec4 a = values[k];
        const Vec4 b = values[k + 1];
        // The cubic's parameter runs from 0 to 1 within a segment, so tangents per second are
        // scaled by its length.
        const Vec4 ma = tangents[k] * span;
        const Vec4 mb = tangents[k + 1] * span;
        // Lowest power first, four per segment, so segment k starts at index 4k. At parameter 1
        // the four add up to b.
        cubics.push_back(a);
        cubics.push_back(ma);
        cubics.push_back(-3.0f * a + 3.0f * b - 2.0f * ma - mb);
        cubics.push_back(2.0f * a - 2.0f * b + ma + mb);
    }
}

// Appends to out. On failure the curves added before the bad one stay there.
bool CurvesFromJson(const Json& j, float clipLength, bool clipLoops, std::vector<AnimationCurve>& out,
                    std::string& error) {
    if (!j.is_array()) return error = "curves: expected an array", false;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string where = "curves[" + std::to_string(i) + "]";
        AnimationCurve c;
        if (!ReadCurve(j[i], clipLength, c, error)) {
            // Errors inside a key read "curves[2].keys[1]: ...", others "curves[2]: ...".
            return error = where + (error.rfind("keys[", 0) == 0 ? "." : ": ") + error, false;
        }
        // Two curves for the same path and property would compete for one value. Curves already in
        // out before the call count as well.
        for (const AnimationCurve& other : out) {
            if (other.path == c.path && other.property == c.property) {
                return error = where + ": a second " +
                               std::string(kPropertyNames[static_cast<int>(c.property)]) + " curve for '" +
                               c.path + "'",
                       false;
            }
        }
        c.Prepare(clipLength, clipLoops);
        out.push_back(std::move(c));
    }
    return true;
}

// Quaternion keys are written as stored, so they may differ from the input in length or sign but
// mean the same rotation.
Json CurvesToJson(const std::vector<AnimationCurve>& curves) {
    Json list = Json::array();
    for (const AnimationCurve& c : curves) {
        Json keys = Json::array();
        for (size_t k = 0; k < c.times.size(); ++k) {
            const Vec4& v = c.values[k];
            Json value;
            switch (c.property) {
                case CurveProperty::Active:
                    value = v.x >= 0.5f;
                    break;
                case CurveProperty::Rotation:
                    // Degrees are written only if there is one Euler key for each time; otherwise
                    // the quaternions are.
                    value = c.eulerKeys.size() == c.times.size() ? FloatsToJson(&c.eulerKeys[k].x, 3)
                                                                 : FloatsToJson(&v.x, 4);
                    break;
                default:
                    value = FloatsToJson(&v.x, 3);
                    break;
            }
            keys.push_back(Json::array({FloatToJson(c.times[k]), std::move(value)}));
        }
        Json curve{{"path", c.path}, {"property", kPropertyNames[static_cast<int>(c.property)]}};
        const CurveInterp usual =
            c.property == CurveProperty::Active ? CurveInterp::Step : CurveInterp::Linear;
        // Left out when it is the default, which must agree with the one ReadCurve assumes or the
        // curve would change on reading back.
        if (c.interp != usual) curve["interp"] = kInterpNames[static_cast<int>(c.interp)];
        curve["keys"] = std::move(keys);
        list.push_back(std::move(curve));
    }
    return list;
}

}  // namespace engine
