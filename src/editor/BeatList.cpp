/*
 * Parses a line-based text of beats into an editable list and writes it back with the text of
 * untouched lines as it was. Parse keeps each line's text beside the beat read from it, if any;
 * Replace and Insert mark a line as edited, and Write formats only those lines anew from their
 * fields. Beats are addressed by an id that stays the same while lines move, whereas line numbers
 * and group names are worked out from the current order. Parse checks kinds and keys against the
 * schema passed to it, but Beat's own lookups use BeatSchema::Known().
 */
#include "editor/BeatList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace editor {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Cuts the first word off s and leaves s starting at the blank after it, or empty: "fruit apple"
// yields "fruit" and leaves " apple", so callers trim the rest themselves. A blank s yields an
// empty word.
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    return w;
}

// The part of a line before its comment.
std::string_view Code(std::string_view line) {
    return Trim(line.substr(0, line.find('#')));
}

}  // namespace

// True also for a key that has no default, such as "yaw" of "template"; Default returns nothing
// for it, so only Has tells whether a key is allowed.
bool BeatKind::Has(std::string_view key) const {
    return std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
}

std::optional<double> BeatKind::Default(std::string_view key) const {
    for (const auto& [k, v] : keys) {
        if (k == key) return v;
    }
    return std::nullopt;
}

const BeatKind* BeatSchema::Find(std::string_view name) const {
    for (const BeatKind& k : kinds) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

// The kinds tools/make_layouts.py reads (its KINDS), with their keys' defaults.
const BeatSchema& BeatSchema::Known() {
    using A = BeatKind::Arg;
    const std::optional<double> none;
    static const BeatSchema schema{{
        {"fruit", A::Required, {{"lane", 0}, {"count", 1}, {"step", 3}}},
        {"coins", A::None, {{"lane", 0}, {"count", 1}, {"step", 2}, {"height", 0.8}, {"rise", 0}}},
        {"key", A::None, {{"lane", 0}}},
        {"changer", A::Required, {}},
        {"wall", A::None, {}},
        {"jump", A::None, {}},
        {"blades", A::None, {{"lane", 0}}},
        {"hole", A::None, {{"lane", 0}}},
        {"block", A::None, {{"lane", 0}, {"width", 1.2}}},
        {"gates", A::None, {}},
        {"soldier", A::None, {{"lane", 0}}},
        {"doors", A::None, {}},
        {"squad", A::None, {{"lane", 0}, {"count", 3}, {"step", 3}}},
        {"superman", A::None, {{"lane", 0}}},
        {"bricks", A::None, {{"lane", 0}, {"size", 3}}},
        {"tutorial", A::Required, {}},
        {"volume", A::Required, {{"depth", 1}}},
        {"template", A::Required, {{"lane", 0}, {"yaw", none}}},
    }};
    return schema;
}

// Keys whose value is a whole number.
static bool WholeKey(std::string_view key) {
    return key == "count" || key == "size";
}

std::string FormatNumber(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", r);
    // The point is still there while zeros are cut, which protects whole numbers: "100.000"
    // shrinks to "100." and then to "100".
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// Reads the whole text or nothing: "12.5" and "+3" pass, while "1e3", "inf", "." and "3m" give no
// value.
std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Plain decimals only: a sign, digits, one point.
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = false, point = false;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] >= '0' && text[k] <= '9') {
            digits = true;
        } else if (text[k] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    double v = 0;
    // std::from_chars takes a leading '-' but not a '+', so the plus is skipped by hand.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

double Beat::Number(std::string_view key, double fallback) const {
    // A value that is present but not a number gives the fallback, not the kind's default; the
    // default serves only an absent key.
    if (const std::string* v = Find(key)) return ParseNumber(*v).value_or(fallback);
    const BeatKind* k = BeatSchema::Known().Find(kind);
    const auto d = k ? k->Default(key) : std::nullopt;
    return d.value_or(fallback);
}

const std::string* Beat::Find(std::string_view key) const {
    for (const auto& [k, v] : keys) {
        if (k == key) return &v;
    }
    return nullptr;
}

void Beat::Set(std::string_view key, std::string value) {
    auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& kv) { return kv.first == key; });
    // An empty value removes the key, so Number goes back to the kind's default. An existing key
    // keeps its place in the line, a new one goes last.
    if (value.empty()) {
        if (it != keys.end()) keys.erase(it);
        return;
    }
    if (it != keys.end()) {
        it->second = std::move(value);
    } else {
        keys.emplace_back(std::string(key), std::move(value));
    }
}

// Rebuilds the line from the fields, for example "z 12.5: fruit apple, lane 1". Numbers come out
// normalised, so "1.50" becomes "1.5"; a value that is no number is kept as it stands.
std::string Beat::Format() const {
    std::string s = "z " + FormatNumber(z) + ": " + kind;
    if (!arg.empty()) s += " " + arg;
    for (const auto& [k, v] : keys) {
        const auto n = ParseNumber(v);
        s += ", " + k + " " + (n ? FormatNumber(*n) : v);
    }
    return s;
}

// Builds a name such as "z5 volume a.b" from distance, kind and argument "a/b". The lane is added
// only for kinds that have that key. Beats alike in these parts get equal names, which GroupNames
// tells apart.
std::string Beat::GroupName() const {
    std::string s = "z";
    s += FormatNumber(z);
    s += " ";
    s += kind;
    if (!arg.empty()) {
        std::string a = arg;
        std::replace(a.begin(), a.end(), '/', '.');
        s += " " + a;
    }
    const BeatKind* k = BeatSchema::Known().Find(kind);
    if (k && k->Has("lane")) s += " lane" + FormatNumber(lane());
    return s;
}

std::optional<BeatList> BeatList::Parse(std::string_view text, std::string file, std::string& error,
                                        const BeatSchema& schema) {
    BeatList list;
    list.file_ = std::move(file);
    int lineNo = 0;
    bool seenBeat = false;
    // The first line break decides the ending that Write uses for every line; the loop strips the
    // '\r' from each line, so it is not part of the stored text.
    if (const size_t nl = text.find('\n'); nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') list.eol_ = "\r\n";
    // Remembered because the loop below yields the same lines with or without a last newline;
    // Write needs this to reproduce the end.
    list.finalNewline_ = text.empty() || text.back() == '\n';
    auto fail = [&](const std::string& what) {
        error = list.file_ + ": line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line{std::string(raw), std::nullopt, false};
        std::string_view code = Code(raw);
        if (code.empty()) {
            list.lines_.push_back(std::move(line));
            continue;
        }
        std::string_view rest = code;
        std::string_view first = NextWord(rest);
        if (first != "z") {
            // A header line: a word and its value, before the beats.
            if (seenBeat) return fail("'" + std::string(first) + "' is no beat (a beat starts with 'z')");
            list.lines_.push_back(std::move(line));
            continue;
        }
        seenBeat = true;
        Beat beat;
        const size_t colon = rest.find(':');
        if (colon == std::string_view::npos) return fail("a beat needs 'z DISTANCE: KIND'");
        const std::string_view distance = Trim(rest.substr(0, colon));
        const auto z = ParseNumber(distance);
        if (!z) return fail("distance '" + std::string(distance) + "' is not a number");
        if (*z < 0) return fail("distance '" + std::string(distance) + "' is before the path's start");
        beat.z = *z;
        std::string_view body = rest.substr(colon + 1);
        // Comma-separated parts: the kind (and its argument) first, then the keys.
        std::vector<std::string_view> parts;
        // At least one part is always pushed, so parts[0] exists; a trailing comma after the kind
        // adds an empty part, which is refused below as an empty key.
        while (true) {
            const size_t comma = body.find(',');
            parts.push_back(Trim(body.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            body = body.substr(comma + 1);
        }
        std::string_view head = parts[0];
        const std::string_view kindWord = NextWord(head);
        if (kindWord.empty()) return fail("a beat needs a kind after 'z " + std::string(distance) + ":'");
        const BeatKind* kind = schema.Find(kindWord);
        if (!kind) return fail("unknown kind '" + std::string(kindWord) + "'");
        beat.kind = std::string(kindWord);
        const std::string_view arg = Trim(head);
        if (!arg.empty() && arg.find_first_of(" \t") != std::string_view::npos)
            return fail("'" + beat.kind + "' takes one word, not '" + std::string(arg) + "'");
        if (!arg.empty() && kind->arg == BeatKind::Arg::None)
            return fail("'" + beat.kind + "' takes no argument, not '" + std::string(arg) + "'");
        if (arg.empty() && kind->arg == BeatKind::Arg::Required) return fail("'" + beat.kind + "' needs its argument");
        beat.arg = std::string(arg);
        for (size_t i = 1; i < parts.size(); ++i) {
            std::string_view kv = parts[i];
            const std::string_view key = NextWord(kv);
            const std::string_view value = Trim(kv);
            if (key.empty()) return fail("an empty key after a comma");
            if (!kind->Has(key)) return fail("unknown key '" + std::string(key) + "' for '" + beat.kind + "'");
            if (value.empty() || value.find_first_of(" \t") != std::string_view::npos)
                return fail("key '" + std::string(key) + "' needs one value");
            const auto number = ParseNumber(value);
            if (!number) return fail("key '" + std::string(key) + "': '" + std::string(value) + "' is not a number");
            // The test is on the value, not the spelling: "3.0" passes, "2.5" and "-1" do not.
            if (WholeKey(key) && (*number != std::floor(*number) || *number < 0))
                return fail("key '" + std::string(key) + "': '" + std::string(value) + "' is not a whole number");
            // Find and Set stop at the first match, so a second copy would never be read or
            // changed.
            if (beat.Find(key)) return fail("key '" + std::string(key) + "' given twice");
            beat.keys.emplace_back(std::string(key), std::string(value));
        }
        beat.id = list.nextId_++;
        line.beat = std::move(beat);
        list.lines_.push_back(std::move(line));
    }
    return list;
}

std::optional<BeatList> BeatList::Load(const std::string& path, std::string& error, const BeatSchema& schema) {
    // Binary mode keeps "\r\n" intact on Windows, so Parse can see which line ending the file
    // uses.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    return Parse(buf.str(), path, error, schema);
}

std::string BeatList::Write() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        out += l.beat && l.edited ? l.beat->Format() : l.text;
        if (i + 1 < lines_.size() || finalNewline_) out += eol_;
    }
    return out;
}

// Looks only above the first beat and returns the first match without its comment. A word with no
// value gives an empty string, which differs from no result.
std::optional<std::string> BeatList::Header(std::string_view word) const {
    for (const Line& l : lines_) {
        if (l.beat) break;
        std::string_view rest = Code(l.text);
        if (NextWord(rest) == word) return std::string(Trim(rest));
    }
    return std::nullopt;
}

size_t BeatList::size() const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.beat.has_value(); }));
}

// In line order, which need not be distance order. The pointers lead into the stored lines, so
// Insert and Remove can leave them dangling.
std::vector<const Beat*> BeatList::beats() const {
    std::vector<const Beat*> out;
    for (const Line& l : lines_) {
        if (l.beat) out.push_back(&*l.beat);
    }
    return out;
}

Beat* BeatList::Find(uint64_t id) {
    for (Line& l : lines_) {
        if (l.beat && l.beat->id == id) return &*l.beat;
    }
    return nullptr;
}

const Beat* BeatList::Find(uint64_t id) const {
    return const_cast<BeatList*>(this)->Find(id);
}

std::vector<std::pair<uint64_t, std::string>> BeatList::GroupNames() const {
    std::vector<std::pair<uint64_t, std::string>> out;
    std::map<std::string, int> seen;
    for (const Line& l : lines_) {
        if (!l.beat) continue;
        std::string name = l.beat->GroupName();
        // The first of several equal names stays bare and the next become "#2", "#3"; removing the
        // first one therefore renames the others.
        const int n = ++seen[name];
        if (n > 1) name += " #" + std::to_string(n);
        out.emplace_back(l.beat->id, std::move(name));
    }
    return out;
}

const Beat* BeatList::FindByGroup(std::string_view groupName) const {
    for (const auto& [id, name] : GroupNames()) {
        if (name == groupName) return Find(id);
    }
    return nullptr;
}

int BeatList::LineOf(uint64_t id) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].beat && lines_[i].beat->id == id) return static_cast<int>(i + 1);
    }
    return 0;
}

bool BeatList::Replace(uint64_t id, const Beat& beat) {
    for (Line& l : lines_) {
        if (l.beat && l.beat->id == id) {
            l.beat = beat;
            // The incoming beat may carry another id; putting the old one back keeps callers' ids
            // valid. The line stays where it is even if the distance changed.
            l.beat->id = id;
            l.edited = true;
            return true;
        }
    }
    return false;
}

bool BeatList::Remove(uint64_t id) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.beat && l.beat->id == id; });
    if (it == lines_.end()) return false;
    lines_.erase(it);
    return true;
}

uint64_t BeatList::Insert(Beat beat) {
    // An id that is free is kept, so a removed beat can come back under its old id; 0 or an id in
    // use gets a new one.
    if (beat.id == 0 || Find(beat.id)) beat.id = nextId_++;
    // Moves the counter past a kept id so that it is not handed out again: after inserting id 9,
    // the next is at least 10.
    nextId_ = std::max(nextId_, beat.id + 1);
    const uint64_t id = beat.id;
    // After the last beat at or before it; with none, after the header (before the first beat, or at the end).
    size_t at = lines_.size();
    std::optional<size_t> firstBeat;
    std::optional<size_t> lastBefore;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].beat) continue;
        if (!firstBeat) firstBeat = i;
        // The last match wins: with beats at 10, 20, 20 and 30, a new one at 20 lands after the
        // second 20.
        if (lines_[i].beat->z <= beat.z) lastBefore = i;
    }
    if (lastBefore) {
        at = *lastBefore + 1;
    } else if (firstBeat) {
        at = *firstBeat;
    }
    // Braces evaluate left to right, so Format reads the beat before it is moved from; the id was
    // copied earlier for the same reason.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{beat.Format(), std::move(beat), true});
    return id;
}

}  // namespace editor
