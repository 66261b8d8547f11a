/*
 * Turns an XML property list into a tree of PlistValue nodes and reads typed values out of it with
 * fallbacks. readPlist gets the bytes through FileUtils and passes them to parsePlist, which runs
 * SaxParser with a PlistBuilder as its delegate. The builder keeps the open containers on a stack
 * and attaches a finished value to the innermost one, or makes it the document when none is open.
 * Its first fault is remembered and looked at after the parse, so a tree is handed out only when
 * both the XML and the structure are good.
 */
#include "engine/resource/Plist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SaxParser.h"

namespace engine {
namespace {

// The string getters return references, so their empty answer must outlive the call.
const std::string kEmpty;

std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Decimal, or hexadecimal with 0x; a leading 0 is not octal (as "010" in a plist means ten).
bool parseInteger(const std::string& text, int64_t& out) {
    std::string t = trimmed(text);
    if (t.empty()) return false;
    std::size_t digits = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    int base = 10;
    // A bare "0x" stays in base 10, where strtoll stops at the x and the text is refused. For
    // "-0x1F" digits is 1 and the base 16; strtoll takes the sign and prefix itself and gives -31.
    if (t.size() > digits + 2 && t[digits] == '0' && (t[digits + 1] == 'x' || t[digits + 1] == 'X'))
        base = 16;
    if (digits >= t.size()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, base);
    // The whole text must be used up, so "12px" fails, and an overflow is refused instead of
    // clamped. `out` is untouched on failure.
    if (errno == ERANGE || end != t.c_str() + t.size()) return false;
    out = v;
    return true;
}

bool parseReal(const std::string& text, double& out) {
    std::string t = trimmed(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return false;
    // An overflow answers ±HUGE_VAL with ERANGE: keep it as the infinity it is; an underflow
    // answers a tiny or zero value, also fine.
    out = v;
    return true;
}

enum class Scalar { None, Key, String, Integer, Real };

struct TagKind {
    const char* name;
    Scalar scalar;
};

// A date or data element keeps its text as written; nothing is decoded.
const TagKind kScalarTags[] = {
    {"key", Scalar::Key},   {"string", Scalar::String}, {"integer", Scalar::Integer},
    {"real", Scalar::Real}, {"date", Scalar::String},   {"data", Scalar::String},
};

// Builds the tree from the reader's events. Once a fault is seen it ignores the rest: the reader
// cannot be stopped from inside, and the caller throws the half-built tree away.
class PlistBuilder : public SaxDelegate {
public:
    // The error text doubles as the flag, so a reason given to fail() must never be empty.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool hasResult() const { return hasResult_; }
    PlistValue& result() { return result_; }

    void startElement(const char* name, const char**) override {
        if (failed()) return;
        // Counts open elements inside a skipped one: <foo><bar/></foo> takes it through 1, 2, 1,
        // 0, and normal reading resumes. It is tested first so that known tags in there build
        // nothing.
        if (skipDepth_ > 0) {
            ++skipDepth_;
            return;
        }
        if (scalar_ != Scalar::None) {
            // Only unknown markup may sit inside a scalar; a container or another value there
            // is a broken document.
            if (isKnown(name)) return fail(std::string("<") + name + "> inside a scalar value");
            // scalar_ stays set, so text after the skipped element still counts:
            // <string>a<b>x</b>c</string> gives "ac".
            skipDepth_ = 1;
            return;
        }
        // Opens no container, so the values inside it still count as top-level ones.
        if (std::strcmp(name, "plist") == 0) {
            tags_.push_back(Tag::Plist);
            return;
        }
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            // Tested before the push, so at most kPlistMaxDepth containers are open at once. This
            // also bounds the recursion that destroying the tree takes.
            if (containers_.size() >= std::size_t(kPlistMaxDepth)) return fail("nested too deep");
            Frame f;
            f.value.type = name[0] == 'd' ? PlistValue::Type::Dict : PlistValue::Type::Array;
            containers_.push_back(std::move(f));
            tags_.push_back(Tag::Container);
            return;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            boolValue_ = name[0] == 't';
            tags_.push_back(Tag::Bool);
            return;
        }
        for (const TagKind& k : kScalarTags) {
            if (std::strcmp(name, k.name) == 0) {
                // Checked at the start tag so that endScalar can use containers_.back() untested:
                // no container can open or close while the key is being read.
                if (k.scalar == Scalar::Key) {
                    if (containers_.empty() || !containers_.back().value.isDict())
                        return fail("<key> outside a dict");
                    if (containers_.back().hasKey) return fail("two keys in a row");
                }
                scalar_ = k.scalar;
                text_.clear();
                tags_.push_back(Tag::Scalar);
                return;
            }
        }
        skipDepth_ = 1;  // a tag of no plist: skipped with all it holds
    }

    // The name is not needed: a start that was not skipped pushed exactly one tag, and well-formed
    // elements close in reverse order.
    void endElement(const char*) override {
        if (failed()) return;
        if (skipDepth_ > 0) {
            --skipDepth_;
            return;
        }
        if (tags_.empty()) return;
        Tag tag = tags_.back();
        tags_.pop_back();
        switch (tag) {
            case Tag::Plist:
                return;
            case Tag::Bool: {
                PlistValue v;
                v.type = PlistValue::Type::Bool;
                v.boolean = boolValue_;
                return attach(std::move(v));
            }
            case Tag::Scalar:
                return endScalar();
            case Tag::Container: {
                // Taken off the stack before attach runs, so that attach sees the parent as the
                // innermost container.
                Frame f = std::move(containers_.back());
                containers_.pop_back();
                if (f.hasKey) return fail("key '" + f.key + "' has no value");
                return attach(std::move(f.value));
            }
        }
    }

    // Text may come in several pieces, hence the append. Blanks between elements fall away because
    // no scalar is open there.
    void textHandler(const char* text, std::size_t len) override {
        if (failed() || skipDepth_ > 0 || scalar_ == Scalar::None) return;
        text_.append(text, len);
    }

private:
    enum class Tag { Plist, Container, Scalar, Bool };
    struct Frame {
        PlistValue value;
        std::string key;
        // A separate flag, since an empty <key></key> is a key like another.
        bool hasKey = false;
    };

    static bool isKnown(const char* name) {
        for (const char* n : {"plist", "dict", "array", "true", "false"})
            if (std::strcmp(name, n) == 0) return true;
        for (const TagKind& k : kScalarTags)
            if (std::strcmp(name, k.name) == 0) return true;
        return false;
    }

    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }

    void endScalar() {
        Scalar s = scalar_;
        scalar_ = Scalar::None;
        PlistValue v;
        switch (s) {
            case Scalar::Key:
                // The key is kept untrimmed, so " a " and "a" differ. The moved-from text_ is
                // cleared at the next scalar's start.
                containers_.back().key = std::move(text_);
                containers_.back().hasKey = true;
                return;
            case Scalar::String:
                v.type = PlistValue::Type::String;
                v.string = std::move(text_);
                break;
            case Scalar::Integer:
                v.type = PlistValue::Type::Integer;
                if (!parseInteger(text_, v.integer)) return fail("not an integer: '" + text_ + "'");
                break;
            case Scalar::Real:
                v.type = PlistValue::Type::Real;
                if (!parseReal(text_, v.real)) return fail("not a real: '" + text_ + "'");
                break;
            case Scalar::None:
                return;
        }
        text_.clear();
        attach(std::move(v));
    }

    void attach(PlistValue v) {
        if (containers_.empty()) {
            // The first value at the top is the document; anything after it is ignored.
            if (!hasResult_) {
                result_ = std::move(v);
                hasResult_ = true;
            }
            return;
        }
        Frame& parent = containers_.back();
        if (parent.value.isArray()) {
            parent.value.array.push_back(std::move(v));
            return;
        }
        if (!parent.hasKey) return fail("a value without a key in a dict");
        // The key is used up even when its value is dropped below. With a repeated key the first
        // value stays: a=1 then a=2 leaves 1.
        parent.hasKey = false;
        if (!parent.value.find(parent.key))
            parent.value.dict.push_back(PlistEntry{std::move(parent.key), std::move(v)});
        parent.key.clear();
    }

    std::vector<Frame> containers_;
    std::vector<Tag> tags_;
    int skipDepth_ = 0;
    Scalar scalar_ = Scalar::None;
    std::string text_;
    bool boolValue_ = false;
    PlistValue result_;
    bool hasResult_ = false;
    std::string error_;
};

}  // namespace

// A linear search, so a large dict costs more per lookup. The pointer leads into this dict and
// holds only while the dict is unchanged.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::Dict) return nullptr;
    for (const PlistEntry& e : dict)
        if (e.key == key) return &e.value;
    return nullptr;
}

double PlistValue::asNumber(double fallback) const {
    switch (type) {
        case Type::Integer:
            return double(integer);
        case Type::Real:
            return real;
        case Type::Bool:
            return boolean ? 1 : 0;
        // A text must be numeric as a whole: "2.5" gives 2.5, while "true" gives the fallback here
        // although asBool accepts it.
        case Type::String: {
            double v;
            return parseReal(string, v) ? v : fallback;
        }
        default:
            return fallback;
    }
}

int64_t PlistValue::asInteger(int64_t fallback) const {
    // Returned directly because a double cannot hold all integers above 2^53. Integers written as
    // strings do take that way: "9007199254740993" comes out as 9007199254740992.
    if (type == Type::Integer) return integer;
    // NaN marks "no number" and fails the test below, which brings the caller's fallback.
    double v = asNumber(std::nan(""));
    // Out of range or not a number: a cast would be undefined.
    if (!std::isfinite(v) || v < -9.2e18 || v > 9.2e18) return fallback;
    // The cast drops the fraction towards zero: 12.9 gives 12 and -12.9 gives -12.
    return int64_t(v);
}

bool PlistValue::asBool(bool fallback) const {
    switch (type) {
        case Type::Bool:
            return boolean;
        case Type::Integer:
            return integer != 0;
        case Type::Real:
            return real != 0;
        case Type::String: {
            std::string t = trimmed(string);
            // Compared exactly, case included: "True" or "yes" gives the fallback.
            if (t == "true" || t == "YES" || t == "1") return true;
            if (t == "false" || t == "NO" || t == "0") return false;
            return fallback;
        }
        default:
            return fallback;
    }
}

// Numbers and booleans are not turned into text; they answer the empty string.
const std::string& PlistValue::asString() const {
    return type == Type::String ? string : kEmpty;
}

double PlistValue::numberAt(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    // A missing key, a value that is no dict and an entry that cannot be converted all end in the
    // same fallback.
    return v ? v->asNumber(fallback) : fallback;
}

bool PlistValue::boolAt(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}

const std::string& PlistValue::stringAt(const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? v->asString() : kEmpty;
}

bool parsePlist(const char* data, std::size_t size, PlistValue& out, std::string* error) {
    // Emptied first and filled only on success, so a failed parse never leaves an old or partial
    // tree behind.
    out = PlistValue();
    auto setError = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!data && size > 0) return setError("no data");
    PlistBuilder builder;
    SaxParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&builder);
    bool xmlOk = parser.parse(data ? data : "", size);
    // Asked before the builder's own fault, so when both are present the XML error is the one
    // reported.
    if (!xmlOk) return setError("not well-formed XML");
    if (builder.failed()) return setError(builder.error());
    if (!builder.hasResult()) return setError("no value in the document");
    out = std::move(builder.result());
    return true;
}

bool readPlist(const std::string& assetPath, PlistValue& out) {
    out = PlistValue();
    std::string contents;
    if (!FileUtils::getInstance().getContents(assetPath, contents)) {
        log("Plist: cannot read '%s'", assetPath.c_str());
        return false;
    }
    std::string why;
    // The builder copies the text it keeps, so the tree does not depend on `contents` after the
    // return.
    if (!parsePlist(contents.data(), contents.size(), out, &why)) {
        log("Plist: '%s' is malformed: %s", assetPath.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
