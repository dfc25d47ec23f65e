// A layout's source: the beat list of data/layouts/<Name>.txt, read and written back line for line.
//
//   # comments and blank lines are kept as they are
//   path Untagged                         header lines (before the first beat), kept verbatim
//   z 10: fruit Apple, lane 0, count 6, step 3
//   z 40: wall
//   z 120: template Level/Crusher, lane 0
//
// A beat is `z <distance>: <kind> [<arg>][, <key> <value>]*`: metres along the layout's path, the kind,
// its one argument where the kind takes one, then its keys. Writing gives back every line that was not
// edited exactly as it was read, and an edited beat in the one canonical form (numbers with at most three
// decimals, no trailing zeros), so moving one beat changes one line of the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// What each kind of beat takes: its argument and the keys it may carry, each with its default (none: the
// generator's own, as the track's heading for `yaw`).
struct BeatKind {
    std::string name;
    enum class Arg { None, Required } arg = Arg::None;
    std::vector<std::pair<std::string, std::optional<double>>> keys;
    bool Has(std::string_view key) const;
    std::optional<double> Default(std::string_view key) const;
};

// The kinds a beat list may use. `Known()` is the shipped layouts' list.
struct BeatSchema {
    std::vector<BeatKind> kinds;
    const BeatKind* Find(std::string_view name) const;
    static const BeatSchema& Known();
};

struct Beat {
    double z = 0;
    std::string kind;
    std::string arg;
    // The keys in the order the line gives them, values as written.
    std::vector<std::pair<std::string, std::string>> keys;
    // A stable identity for the editor (the live scene's group of this beat, undo), kept by copies.
    uint64_t id = 0;

    double lane() const { return Number("lane", 0); }
    // A key's value as given, else its kind's default, else `fallback`.
    double Number(std::string_view key, double fallback) const;
    const std::string* Find(std::string_view key) const;
    // Sets (or adds, after the others) a key; an empty value removes it.
    void Set(std::string_view key, std::string value);
    // The line as the format writes it: "z 60: coins, lane -2.8, count 4".
    std::string Format() const;
    // The name of this beat's group under the layout's "Content": "z40 wall", "z10 fruit Apple lane0",
    // "z120 template Level.Crusher lane0" (a "/" of the argument becomes "." so that the name stays one
    // step of an object path; the lane is named for every kind that has the key).
    std::string GroupName() const;
};

// "2.5", "40", "-2.8": at most three decimals, no trailing zeros, never "-0".
std::string FormatNumber(double v);
// A number as the format writes one; nullopt for anything else (words, "nan", "1e3", trailing text).
std::optional<double> ParseNumber(std::string_view text);

class BeatList {
public:
    // One line of the file: a beat, or any other line kept as it was.
    struct Line {
        std::string text;  // as read; for a beat, its text until it is edited
        std::optional<Beat> beat;
        bool edited = false;
    };

    // nullopt with `error` as "FILE: line N: what is wrong, naming the word".
    static std::optional<BeatList> Parse(std::string_view text, std::string file, std::string& error,
                                         const BeatSchema& schema = BeatSchema::Known());
    static std::optional<BeatList> Load(const std::string& path, std::string& error,
                                        const BeatSchema& schema = BeatSchema::Known());
    std::string Write() const;

    const std::string& file() const { return file_; }
    // A header line's value: Header("path") of "path Untagged" is "Untagged".
    std::optional<std::string> Header(std::string_view word) const;

    size_t size() const;  // beats
    // The beats in file order.
    std::vector<const Beat*> beats() const;
    Beat* Find(uint64_t id);
    const Beat* Find(uint64_t id) const;
    // The beat whose group has that name (the first, or "NAME #2" for the second of that name).
    const Beat* FindByGroup(std::string_view groupName) const;
    // Each beat's group name, " #2" and on for repeats, in file order.
    std::vector<std::pair<uint64_t, std::string>> GroupNames() const;
    // The line a beat is on (1-based), 0 for none.
    int LineOf(uint64_t id) const;

    // Edits. Each returns false when there is no such beat.
    bool Replace(uint64_t id, const Beat& beat);
    bool Remove(uint64_t id);
    // Adds a beat after the last one at or before its z (the list stays in order along the path); gives it
    // a fresh id when it has none and returns that.
    uint64_t Insert(Beat beat);

private:
    std::string file_;
    std::vector<Line> lines_;
    // How the file ends its lines ("\r\n" when it was read so), and whether its last line had an end.
    std::string eol_ = "\n";
    bool finalNewline_ = true;
    uint64_t nextId_ = 1;
};

}  // namespace editor
