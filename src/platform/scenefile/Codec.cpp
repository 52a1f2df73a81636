/*
 * Turns parsed JSON into typed field values: numbers, strings, vectors, rotations, colours,
 * references, enums and registered records. The codecs check the JSON's type and range, then store
 * the value and return true, or report through the LoadContext and return false, in which case the
 * output may be partly written. Records nest: readRecord looks the type up in the TypeRegistry and
 * hands each member to that field's own reader, extending the context's path on the way so
 * messages can say where they arose. The json helpers serve code that sees only a forward
 * declaration of Json, and lineOfPath turns such a path back into a line of the text.
 */
#include "platform/scenefile/Codec.h"

#include "platform/scenefile/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace rr {

namespace json {
bool isNull(const Json& j) { return j.is_null(); }
bool isArray(const Json& j) { return j.is_array(); }
bool isObject(const Json& j) { return j.is_object(); }
bool isString(const Json& j) { return j.is_string(); }
bool isNumber(const Json& j) { return j.is_number(); }
std::size_t size(const Json& j) { return j.size(); }
// The index is not checked, and the library leaves reading past the end of a const array
// undefined, so callers must keep i below size(j).
const Json& at(const Json& j, std::size_t i) { return j[i]; }
// The pointers aim into j, so they are good only while j lives unchanged. Anything but an object
// gives an empty list.
std::vector<std::pair<std::string, const Json*>> members(const Json& j) {
    std::vector<std::pair<std::string, const Json*>> out;
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it) out.emplace_back(it.key(), &it.value());
    return out;
}
// A missing key and a j that is not an object both give nullptr, so callers need no type check
// first. The pointer aims into j.
const Json* find(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(std::string(key));
    return it == j.end() ? nullptr : &*it;
}
// A string comes back without its quotes; any other value comes back as its JSON text, so 12 gives
// "12".
std::string asString(const Json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }
std::string describe(const Json& j) {
    std::string s = j.dump();
    // 37 bytes plus the three dots make 40, so the result never exceeds the limit tested here.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}
namespace {
// A small scanner over JSON text, only to find where a value starts; the text has parsed
// already, so it is well formed.
struct Scanner {
    std::string_view t;
    std::size_t p = 0;
    bool end() const { return p >= t.size(); }
    void ws() {
        while (!end() && (t[p] == ' ' || t[p] == '\n' || t[p] == '\r' || t[p] == '\t')) ++p;
    }
    // Skips a string starting at its quote; returns its text with \" and \\ undone.
    std::string string() {
        std::string out;
        ++p;
        while (!end() && t[p] != '"') {
            // Stepping over the backslash takes the next character literally, so an escaped quote
            // does not end the string.
            if (t[p] == '\\' && p + 1 < t.size()) ++p;
            out += t[p++];
        }
        ++p;
        return out;
    }
    // Skips one value of any kind and leaves p just past it. Braces and brackets share one depth
    // count, which is enough because the text is well formed: {"a": [1]} goes 1, 2, 1, 0 and stops
    // after the last brace.
    void value() {
        ws();
        if (end()) return;
        if (t[p] == '"') {
            string();
            return;
        }
        if (t[p] == '{' || t[p] == '[') {
            int depth = 0;
            while (!end()) {
                const char c = t[p];
                // Strings are skipped whole, so a bracket inside one does not change the depth.
                if (c == '"') {
                    string();
                    continue;
                }
                ++p;
                if (c == '{' || c == '[') ++depth;
                else if ((c == '}' || c == ']') && --depth == 0) return;
            }
            return;
        }
        while (!end() && t[p] != ',' && t[p] != '}' && t[p] != ']' && t[p] != ' ' && t[p] != '\n') ++p;
    }
    // Moves to the value of `segment` inside the object or array at p; false when absent.
    bool enter(std::string_view segment) {
        ws();
        if (end()) return false;
        const char open = t[p];
        if (open != '{' && open != '[') return false;
        std::size_t index = 0, wanted = 0;
        if (open == '[') {
            // For an array the entire segment must be an index: "2" is accepted, while "2x" or a
            // member name makes the lookup fail.
            const auto [ptr, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), wanted);
            if (ec != std::errc() || ptr != segment.data() + segment.size()) return false;
        }
        ++p;
        // Each turn starts at one entry. For segment "2" in [10, 20, 30] the first two turns skip
        // 10 and 20 and the comma after each, and the third returns with p on 30.
        for (;;) {
            ws();
            if (end() || t[p] == '}' || t[p] == ']') return false;
            if (open == '{') {
                if (t[p] != '"') return false;
                const std::string key = string();
                ws();
                if (end() || t[p] != ':') return false;
                ++p;
                ws();
                if (key == segment) return true;
            } else if (index++ == wanted) {
                return true;
            }
            value();
            ws();
            if (end() || t[p] != ',') return false;
            ++p;
        }
    }
};
} // namespace

// Follows the path one segment at a time, with found holding the start of the deepest value
// reached. In a text whose second line holds "a": 1, the path "/a" gives 2, while "/b" matches
// nothing and gives the line of the root value.
std::size_t lineOfPath(std::string_view text, std::string_view path) {
    Scanner s{text};
    std::size_t found = 0;
    s.ws();
    found = s.p;
    while (!path.empty()) {
        if (path.front() == '/') path.remove_prefix(1);
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty()) continue;
        const std::size_t before = s.p;
        if (!s.enter(segment)) {
            // A failed enter() may have moved p into the container. The path ends here and found
            // still marks the last segment that matched.
            s.p = before;
            break;
        }
        found = s.p;
    }
    // The line is one more than the number of newlines before the value; min keeps the count
    // inside the text.
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(found, text.size())), '\n'));
}

// On failure out is left as it was. A number written with a fraction or exponent still passes if
// it is whole, so 2.0 gives 2 and 2.5 is refused.
bool toInt(const Json& j, int& out) {
    if (!j.is_number()) return false;
    // The library's is_number_integer() is also true for unsigned numbers, so those are excluded
    // here and compared as unsigned below; a value above the int64 range would not survive
    // get<std::int64_t>().
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}
} // namespace json

namespace {
// A JSON number as a float, false when it is not finite as a float (1e39 overflows).
bool finiteFloat(const Json& j, float& out) {
    // Callers check is_number() first, since get<double>() throws on other types. The range is
    // tested before the cast because converting a double beyond float's range is undefined.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// Needs exactly n entries and room for n floats at out. Entries are stored as they are read, so a
// bad third entry leaves the first two already overwritten.
bool readNumbers(const Json& j, LoadContext& ctx, float* out, std::size_t n, const char* what) {
    if (!j.is_array() || j.size() != n)
        return ctx.fail(std::string("expected ") + what + " as an array of " + std::to_string(n) + " numbers, got " +
                        json::describe(j));
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return ctx.fail(std::string("expected ") + what + ": entry " + std::to_string(i) + " is not a number");
        if (!finiteFloat(j[i], out[i]))
            return ctx.fail(std::string("expected ") + what + ": entry " + std::to_string(i) + " is not a finite number");
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool FieldCodec<bool>::read(bool& out, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.fail("expected true or false, got " + json::describe(j));
    out = j.get<bool>();
    return true;
}

// Shared by the whole-number codecs, with the limits taken from I. For std::uint16_t, 65535 and
// 3.0 are accepted, 65536 and -1 are out of range, and 3.5 is not a whole number.
template <class I>
static bool readInteger(I& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a whole number, got " + json::describe(j));
    const auto outOfRange = [&] {
        return ctx.fail("number out of range " + std::to_string(std::numeric_limits<I>::min()) + ".." +
                        std::to_string(std::numeric_limits<I>::max()) + ": " + json::describe(j));
    };
    // Whole numbers are compared as integers: a double cannot hold every 64-bit value exactly.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return outOfRange();
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())))
            return outOfRange();
        out = static_cast<I>(v);
        return true;
    }
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d) return ctx.fail("expected a whole number, got " + json::describe(j));
    // The range test comes before the cast: converting an out-of-range double is undefined.
    if (d < static_cast<double>(std::numeric_limits<I>::min()) || d > static_cast<double>(std::numeric_limits<I>::max()))
        return outOfRange();
    out = static_cast<I>(d);
    return true;
}

bool FieldCodec<int>::read(int& out, const Json& j, LoadContext& ctx) { return readInteger(out, j, ctx); }
bool FieldCodec<unsigned>::read(unsigned& out, const Json& j, LoadContext& ctx) { return readInteger(out, j, ctx); }
bool FieldCodec<std::uint16_t>::read(std::uint16_t& out, const Json& j, LoadContext& ctx) {
    return readInteger(out, j, ctx);
}

bool FieldCodec<float>::read(float& out, const Json& j, LoadContext& ctx) {
    // Only these two spellings are accepted; "-inf" falls through to the error below.
    if (j.is_string() && (j == "inf" || j == "infinity")) {
        out = std::numeric_limits<float>::infinity();
        return true;
    }
    if (!j.is_number()) return ctx.fail("expected a number, got " + json::describe(j));
    // Infinity is written as "inf" on purpose; a number too large for a float is a mistake.
    if (!finiteFloat(j, out)) return ctx.fail("number out of range for a float: " + json::describe(j));
    return true;
}

bool FieldCodec<double>::read(double& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a number, got " + json::describe(j));
    out = j.get<double>();
    if (!std::isfinite(out)) return ctx.fail("number out of range: " + json::describe(j));
    return true;
}

bool FieldCodec<std::string>::read(std::string& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.fail("expected a string, got " + json::describe(j));
    out = j.get<std::string>();
    return true;
}

// The vector codecs pass the address of x and rely on the components lying one after another in
// memory.
bool FieldCodec<Vec2>::read(Vec2& out, const Json& j, LoadContext& ctx) { return readNumbers(j, ctx, &out.x, 2, "a 2-vector"); }
bool FieldCodec<Vec3>::read(Vec3& out, const Json& j, LoadContext& ctx) { return readNumbers(j, ctx, &out.x, 3, "a 3-vector"); }
bool FieldCodec<Vec4>::read(Vec4& out, const Json& j, LoadContext& ctx) { return readNumbers(j, ctx, &out.x, 4, "a 4-vector"); }

// Rotations: Euler angles in degrees [x, y, z], or {"quat": [x, y, z, w]}.
bool FieldCodec<Quat>::read(Quat& out, const Json& j, LoadContext& ctx) {
    if (j.is_object() && j.contains("quat")) {
        float q[4];
        auto guard = ctx.at("quat");
        if (!readNumbers(j["quat"], ctx, q, 4, "a quaternion [x, y, z, w]")) return false;
        // The file puts w last but the constructor takes it first, hence q[3] in front.
        const Quat raw(q[3], q[0], q[1], q[2]);
        // A zero (or vanishing) quaternion is no rotation at all: normalising it gives NaN.
        const float length = glm::length(raw);
        // Written as !(length > ...) so that a NaN length fails too. The isfinite test catches
        // components so large that the length overflows. [0, 0, 0, 2] has length 2 and is stored
        // with w = 1.
        if (!(length > 1e-6f) || !std::isfinite(length)) return ctx.fail("a rotation quaternion must not be zero");
        out = raw / length;
        return true;
    }
    float e[3];
    if (!readNumbers(j, ctx, e, 3, "Euler angles [x, y, z] in degrees")) return false;
    out = math::euler(Vec3(e[0], e[1], e[2]));
    return true;
}

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool FieldCodec<Color>::read(Color& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1, so a colour given without it is opaque.
            float c[4] = {1, 1, 1, 1};
            // Two digits per channel: 7 characters give 3 channels and 9 give 4. In "#FF8000" the
            // second channel reads '8' and '0', so 8 * 16 + 0 = 128, stored as 128 / 255, about
            // 0.502.
            for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                const int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
                if (hi < 0 || lo < 0) return ctx.fail("bad colour \"" + s + "\"");
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = Color(c[0], c[1], c[2], c[3]);
            return true;
        }
        return ctx.fail("bad colour \"" + s + "\" (use \"#RRGGBB\" or [r, g, b, a])");
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number() || !finiteFloat(j[i], c[i])) return ctx.fail("colour entries must be finite numbers");
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return ctx.fail("expected a colour, got " + json::describe(j));
}

// Checks only the form of a reference. Null and "" both leave out empty, which the Ref codec takes
// as no target; other text is queued there as a fixup and looked up later, when the target object
// is at hand.
bool readRefText(const Json& j, LoadContext& ctx, std::string& out) {
    out.clear();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.fail("expected a reference \"#id\", got " + json::describe(j));
    out = j.get<std::string>();
    if (!out.empty() && out[0] != '#') return ctx.fail("a reference must start with '#': \"" + out + "\"");
    return true;
}

// Numbers need no registered enum and are not compared with the registered values. Names do need
// one and must match exactly, including case.
bool readEnumValue(std::type_index type, const Json& j, LoadContext& ctx, long long& out) {
    const EnumInfo* info = TypeRegistry::instance().findEnum(type);
    if (j.is_number()) {
        int v = 0;
        if (!json::toInt(j, v)) return ctx.fail("expected an enum name or a whole number, got " + json::describe(j));
        out = v;
        return true;
    }
    if (j.is_string() && info) {
        const std::string s = j.get<std::string>();
        for (const auto& [name, value] : info->values)
            if (name == s) {
                out = value;
                return true;
            }
        std::string names;
        // Lists the valid names, separated by commas, so the message shows what could have been
        // written.
        for (const auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
        return ctx.fail("\"" + s + "\" is not a " + info->name + " (one of: " + names + ")");
    }
    return ctx.fail("expected an enum name or number, got " + json::describe(j));
}

// object must point to an instance of the type that type names, as the void pointer carries no
// check. Reading stops at the first bad member, and members read before it stay written.
bool readRecord(std::type_index type, void* object, const Json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info) return ctx.fail(std::string("field type ") + type.name() + " is not registered for scene files");
    if (!j.is_object()) return ctx.fail("expected an object for " + info->name + ", got " + json::describe(j));
    // This has to come before the members are read, or it could undo them. For a type without a
    // reset function, fields missing from the JSON keep what the object already held.
    if (info->resetRecord) info->resetRecord(object);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "//") continue; // a comment
        auto guard = ctx.at(it.key());
        const FieldInfo* f = info->findField(it.key());
        // An unknown member is an error rather than ignored, so a misspelt field name is reported.
        // The guard is already in place, so the path in the context includes that name.
        if (!f) return ctx.fail(info->name + " has no field \"" + it.key() + "\"");
        if (!f->read(object, it.value(), ctx)) return false;
    }
    return true;
}

} // namespace rr
