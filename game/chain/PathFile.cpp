/*
 * Turns a path file into the steps and overlaps of a PathData, and writes a PathData back out as
 * bytes or text. The extension picks the reader: little-endian records of fixed-point numbers, or
 * a property list whose two strings pack the data into bracketed groups. Both readers clear the
 * result first and report a failure through an error string, possibly leaving a half-filled result
 * behind; loadPathFile then logs the reason and empties it. The two writers mirror the readers
 * field by field, so a change to either layout has to be made on both sides.
 */
#include "game/chain/PathFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/Nesting.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace {

// A cursor over the file's bytes that never reads past the last one.
class ByteReader {
public:
    // Keeps a pointer to the caller's bytes, not a copy, so they must outlive the reader. The read
    // methods do no checking of their own: call has() with the full length first.
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Subtracting cannot wrap because pos_ stays within size_, whereas pos_ + n could overflow for
    // a huge n.
    bool has(std::size_t n) const { return n <= size_ - pos_; }
    std::size_t offset() const { return pos_; }
    int16_t int16() {
        // Low byte first on every platform. The cast on return restores the sign: ff ff becomes
        // -1.
        uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return static_cast<int16_t>(v);
    }
    float float32() {
        uint32_t v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
                     static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
        pos_ += 4;
        float f;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    std::string name32() {
        const char* p = reinterpret_cast<const char*>(data_ + pos_);
        pos_ += 32;
        // The field takes 32 bytes whatever the name's length. A name that fills it has no
        // terminator, hence strnlen rather than a plain C string read.
        return std::string(p, strnlen(p, 32));
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Returns false in every case, so a reader can report and leave in one statement.
bool cutShort(std::string& error, const char* what, std::size_t offset, std::size_t size) {
    char line[160];
    std::snprintf(line, sizeof line, "%s runs past the end of the file (offset %zu of %zu bytes)", what, offset,
                  size);
    error = line;
    return false;
}

float atofText(const std::string& text) {
    // Text that does not start with a number reads as 0, so an empty field is no error.
    double v = std::atof(text.c_str());
    // A double beyond float's range has no float value; it reads as infinite and is refused.
    if (std::fabs(v) > std::numeric_limits<float>::max()) return v > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(v);
}

bool isFinite(eng::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

int atoiText(const std::string& text) {
    long v = std::strtol(text.c_str(), nullptr, 10);
    // Clamps instead of wrapping where long is wider than int: 3000000000 becomes 2147483647.
    return v > 2147483647L ? 2147483647 : v < -2147483647L - 1 ? -2147483647 - 1 : static_cast<int>(v);
}

// text[from, to) with both ends kept inside the text.
std::string slice(const std::string& text, std::size_t from, std::size_t to) {
    // substr throws when its start lies beyond the text, so such a range gives an empty string
    // here.
    if (from >= text.size() || to <= from) return {};
    return text.substr(from, std::min(to, text.size()) - from);
}

// Takes the group up to and including the first `close` off the front of text.
bool takeGroup(std::string& text, char close, std::string& group) {
    std::size_t end = text.find(close);
    // Without a closing character both text and group are left as they were.
    if (end == std::string::npos) return false;
    group = text.substr(0, end + 1);
    text.erase(0, end + 1);
    return true;
}

// The same over a long text read front to back: `from` marks its front, so a path of thousands of
// groups costs linear time.
bool takeGroup(const std::string& text, std::size_t& from, char close, std::string& group) {
    std::size_t end = text.find(close, from);
    // `from` moves just past each group found, so a loop over this ends at the first stretch
    // without `close`, and whatever trails the last group is ignored.
    if (end == std::string::npos) return false;
    group.assign(text, from, end + 1 - from);
    from = end + 1;
    return true;
}

// Groups must follow each other directly. In ",(5,6,0,0)" the skipped character is the comma, so x
// is read from "(5" and becomes 0.
void parseSteps(const std::string& text, std::vector<StepInfo>& steps) {
    std::string g;
    std::size_t at = 0;
    while (takeGroup(text, at, ')', g)) {
        // "(x,y,rx,ry)": the first character is skipped whatever it is.
        std::size_t c1 = g.find(',', 1);
        // Once a comma is missing, the later positions stay npos too, and field() turns an npos
        // start into 0. "(3,4)" has its one comma at 2 and last at 4, giving x = 3, y = 4 and a
        // zero rotation.
        std::size_t c2 = c1 == std::string::npos ? c1 : g.find(',', c1 + 1);
        std::size_t c3 = c2 == std::string::npos ? c2 : g.find(',', c2 + 1);
        const std::size_t last = g.size() - 1;
        auto field = [&](std::size_t from, std::size_t to) {
            return from == std::string::npos ? 0.0f : atofText(slice(g, from, to));
        };
        StepInfo step;
        step.position.x = field(1, c1 == std::string::npos ? last : c1);
        step.position.y = field(c1 == std::string::npos ? c1 : c1 + 1, c2 == std::string::npos ? last : c2);
        step.rotation.x = field(c2 == std::string::npos ? c2 : c2 + 1, c3 == std::string::npos ? last : c3);
        // A fifth number would land in this slice as well, but atof stops at the comma: "4,5"
        // reads as 4.
        step.rotation.y = field(c3 == std::string::npos ? c3 : c3 + 1, last);
        steps.push_back(step);
    }
}

// One "(a,b)" group: a between its first character and the comma, b from the comma to the ")".
void pairOf(const std::string& g, float& a, float& b) {
    // Expects g to end in its closing parenthesis, as takeGroup delivers it. "(3)" has no comma
    // and gives a = 3, b = 0.
    std::size_t comma = g.find(',');
    std::size_t close = g.size() - 1;
    a = atofText(slice(g, 1, comma == std::string::npos ? close : comma));
    b = comma == std::string::npos ? 0.0f : atofText(slice(g, comma + 1, close));
}

// Takes one group such as "[(a.png)(10,20)(90)(0,0)(7,8,)]" apart from the front, so the parts
// must come in this order. g is a copy because each part is erased once it is read.
bool parseOverlap(std::string g, OverlapInfo& overlap) {
    std::size_t close = g.find(')');
    if (close == std::string::npos) return false;
    // Starts at 2 to pass over "[(". The name ends at the first closing parenthesis and so cannot
    // contain one.
    overlap.file = slice(g, 2, close);
    g.erase(0, close + 1);

    std::string part;
    if (!takeGroup(g, ')', part)) return false;
    pairOf(part, overlap.position.x, overlap.position.y);
    if (!takeGroup(g, ')', part)) return false;
    overlap.rotation = atofText(slice(part, 1, part.size() - 1));
    if (!takeGroup(g, ')', part)) return false;  // two numbers nobody reads

    // Every step is followed by a comma; text after the last comma is not a step. The first
    // character (the opening parenthesis) is skipped.
    for (std::size_t from = 1, comma; (comma = g.find(',', from)) != std::string::npos; from = comma + 1)
        overlap.coveredSteps.push_back(atoiText(slice(g, from, comma)));
    overlap.depth = 200;
    return true;
}

// A plist value as text: strings, numbers and booleans; containers read as empty.
std::string valueText(const pugi::xml_node& value) {
    std::string kind = value.name();
    if (kind == "true" || kind == "false") return kind;
    return value.child_value();
}

}  // namespace

// The extension begins at the first dot of the whole path, and case counts: "a.dat" is binary,
// while "a.b.dat", "a.DAT" or a dot in a folder name give Unknown.
PathFormat pathFormatOf(const std::string& pathFile) {
    std::size_t dot = pathFile.find('.');
    if (dot == std::string::npos) return PathFormat::Unknown;
    std::string ext = pathFile.substr(dot + 1);
    if (ext == "dat") return PathFormat::Binary;
    if (ext == "xml") return PathFormat::Xml;
    return PathFormat::Unknown;
}

// Layout: a step count, four 16-bit numbers per step, an overlap count, then the overlap records.
// Bytes after the last record are ignored.
bool readPathBinary(const uint8_t* data, std::size_t size, PathData& out, std::string& error) {
    out = PathData{};
    // With no data the first length check fails and gives an ordinary error instead of reading
    // through null.
    if (!data) size = 0;
    ByteReader in(data, size);
    if (!in.has(2)) return cutShort(error, "the step count", in.offset(), size);
    // The count is signed, so a negative one reads as an empty list.
    int n = in.int16();
    out.hasMapData = true;
    for (int i = 0; i < n; ++i) {
        if (!in.has(8)) return cutShort(error, "the step list", in.offset(), size);
        // Declarators in one declaration are evaluated left to right, which keeps the reads in
        // file order; as arguments of a single call they would have no fixed order.
        int16_t x = in.int16(), y = in.int16(), rx = in.int16(), ry = in.int16();
        StepInfo step;
        // Positions are stored in tenths and rotations in ten-thousandths: 1234 gives 123.4, and a
        // rotation of 10000 gives 1.0.
        step.position = {static_cast<float>(x / 10.0), static_cast<float>(y / 10.0)};
        step.rotation = {static_cast<float>(rx / 10000.0), static_cast<float>(ry / 10000.0)};
        out.steps.push_back(step);
    }
    if (!in.has(2)) return cutShort(error, "the overlap count", in.offset(), size);
    int m = in.int16();
    for (int k = 0; k < m; ++k) {
        // The fixed part of a record: 32 bytes of name, three 4-byte floats and a 2-byte step
        // count make 46.
        if (!in.has(46)) return cutShort(error, "an overlap record", in.offset(), size);
        OverlapInfo overlap;
        overlap.file = in.name32();
        overlap.position.x = in.float32();
        overlap.position.y = in.float32();
        overlap.rotation = in.float32();
        int count = in.int16();
        // The sign is tested first because a negative count cast to size_t would become enormous.
        // Such a count passes and simply adds no steps.
        if (count > 0 && !in.has(2 * static_cast<std::size_t>(count)))
            return cutShort(error, "an overlap's step list", in.offset(), size);
        for (int s = 0; s < count; ++s) overlap.coveredSteps.push_back(in.int16());
        out.overlaps.push_back(std::move(overlap));
    }
    return true;
}

bool readPathXml(const std::string& text, PathData& out, std::string& error) {
    out = PathData{};
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("not a property list: ") + parsed.description();
        return false;
    }
    if (eng::xmlNesting(doc) > eng::kMaxNesting) {
        error = "nested deeper than " + std::to_string(eng::kMaxNesting) + " levels";
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // Accepts a dictionary at the root as well, without the plist element around it.
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        error = "the property list holds no dictionary";
        return false;
    }
    std::map<std::string, std::string> values;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // pugixml's default parsing drops comments and whitespace between elements, so the next
        // sibling is the value element itself.
        pugi::xml_node value = key.next_sibling();
        // emplace keeps the first entry, so a repeated key does not replace the earlier value.
        if (value) values.emplace(key.child_value(), valueText(value));
    }
    // A missing key is no error at this point: hasMapData stays false and the steps stay empty,
    // which loadPathFile refuses later.
    if (auto it = values.find("mapdata"); it != values.end()) {
        out.hasMapData = true;
        parseSteps(it->second, out.steps);
    }
    if (auto it = values.find("overlaps"); it != values.end()) {
        const std::string& laps = it->second;
        std::string group;
        std::size_t from = 0;
        while (takeGroup(laps, from, ']', group)) {
            OverlapInfo overlap;
            if (!parseOverlap(group, overlap)) {
                error = "an overlap group lacks its parts: " + group;
                return false;
            }
            out.overlaps.push_back(std::move(overlap));
        }
    }
    // "nan", "inf" or 1e99 would put balls nowhere and break every distance along the path.
    for (std::size_t i = 0; i < out.steps.size(); ++i)
        if (!isFinite(out.steps[i].position) || !isFinite(out.steps[i].rotation)) {
            // Counted from 1, so the first group in the file is step 1.
            error = "step " + std::to_string(i + 1) + " holds a number that is not finite";
            return false;
        }
    for (std::size_t i = 0; i < out.overlaps.size(); ++i)
        if (!isFinite(out.overlaps[i].position) || !std::isfinite(out.overlaps[i].rotation)) {
            error = "overlap " + std::to_string(i + 1) + " holds a number that is not finite";
            return false;
        }
    return true;
}

// The checks run from the name to the content, so the log gives the earliest cause. When this
// returns false, out is an empty PathData.
bool loadPathFile(const std::string& pathFile, const std::vector<uint8_t>& bytes, bool readOk, PathData& out) {
    out = PathData{};
    PathFormat format = pathFormatOf(pathFile);
    std::string error;
    bool ok = false;
    if (format == PathFormat::Unknown) {
        error = "its extension is neither dat nor xml";
    } else if (!readOk) {
        error = "it is missing or unreadable";
    } else if (bytes.empty()) {
        error = "it is empty";
    } else if (format == PathFormat::Binary) {
        ok = readPathBinary(bytes.data(), bytes.size(), out, error);
    } else {
        ok = readPathXml(std::string(bytes.begin(), bytes.end()), out, error);
    }
    // A well-formed file without steps counts as a failure too, even if it holds overlaps.
    if (ok && out.steps.empty()) {
        ok = false;
        error = "it holds no steps";
    }
    if (!ok) {
        eng::logOnce("path file %s not loaded: %s", pathFile.c_str(), error.c_str());
        out = PathData{};
    }
    return ok;
}

bool loadPathFile(const std::string& pathFile, PathData& out) {
    bool ok = false;
    std::vector<uint8_t> bytes;
    // An unknown extension skips the disk read. ok then stays false, but the other overload tests
    // the format first and still reports the extension as the reason.
    if (pathFormatOf(pathFile) != PathFormat::Unknown)
        bytes = eng::Director::getInstance()->getFileUtils()->getDataFromFile(pathFile, &ok);
    return loadPathFile(pathFile, bytes, ok, out);
}

namespace {

// Keeps the low 16 bits, low byte first, as ByteReader::int16 expects them. Callers check the
// range beforehand, since higher bits are dropped silently.
void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void putFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool scaled(double value, double scale, int& result) {
    double v = std::round(value * scale);
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well. With a scale of 10 the largest value that fits is 3276.7; with 10000 it is 3.2767.
    if (!(v >= -32768 && v <= 32767)) return false;
    result = static_cast<int>(v);
    return true;
}

std::string number(float v) {
    char buf[32];
    // Nine significant digits are enough for any finite float to read back as the same value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string escapeXml(const std::string& text) {
    std::string out;
    // Builds a new string one character at a time, so the ampersands it inserts are not escaped
    // again. Quotes need no escape in element text.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

// Positions are rounded to tenths, so 12.34 is stored as 123 and reads back as 12.3. On failure
// out may already hold part of the file and must not be used.
bool writePathBinary(const PathData& path, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    // The counts are written as signed 16-bit numbers, which end at 32767.
    if (path.steps.size() > 32767 || path.overlaps.size() > 32767) {
        error = "too many steps or overlaps for a binary path";
        return false;
    }
    put16(out, static_cast<int>(path.steps.size()));
    for (std::size_t i = 0; i < path.steps.size(); ++i) {
        const StepInfo& s = path.steps[i];
        int x, y, rx, ry;
        if (!scaled(s.position.x, 10, x) || !scaled(s.position.y, 10, y) || !scaled(s.rotation.x, 10000, rx) ||
            !scaled(s.rotation.y, 10000, ry)) {
            error = "step " + std::to_string(i) + " does not fit a binary path";
            return false;
        }
        for (int v : {x, y, rx, ry}) put16(out, v);
    }
    put16(out, static_cast<int>(path.overlaps.size()));
    for (const OverlapInfo& o : path.overlaps) {
        // A name of exactly 32 bytes fits, because name32 needs no terminator. A zero byte inside
        // the name would cut it short on reading.
        if (o.file.size() > 32 || o.file.find('\0') != std::string::npos || o.coveredSteps.size() > 32767) {
            error = "overlap " + o.file + " does not fit a binary path";
            return false;
        }
        std::size_t at = out.size();
        // Reserves the whole name field as zeros, so a shorter name comes out padded.
        out.resize(at + 32, 0);
        std::memcpy(out.data() + at, o.file.data(), o.file.size());
        putFloat(out, o.position.x);
        putFloat(out, o.position.y);
        putFloat(out, o.rotation);
        put16(out, static_cast<int>(o.coveredSteps.size()));
        for (int s : o.coveredSteps) {
            // put16 would wrap such a step: 40000 would read back as -25536.
            if (s < -32768 || s > 32767) {
                error = "overlap " + o.file + " covers a step beyond a binary path";
                return false;
            }
            put16(out, s);
        }
    }
    return true;
}

std::string writePathXml(const PathData& path) {
    std::string steps;
    for (const StepInfo& s : path.steps)
        steps += "(" + number(s.position.x) + "," + number(s.position.y) + "," + number(s.rotation.x) + "," +
                 number(s.rotation.y) + ")";
    std::string overlaps;
    for (const OverlapInfo& o : path.overlaps) {
        // The "(0,0)" fills the part that parseOverlap takes and discards; without it the step
        // list would be consumed in its place.
        overlaps += "[(" + o.file + ")(" + number(o.position.x) + "," + number(o.position.y) + ")(" +
                    number(o.rotation) + ")(0,0)(";
        // The comma after the last step is needed, since parseOverlap counts a step only when a
        // comma follows it.
        for (int s : o.coveredSteps) overlaps += std::to_string(s) + ",";
        overlaps += ")]";
    }
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // An empty mapdata string is still written when the flag is set, so hasMapData survives a
    // round trip through readPathXml.
    if (path.hasMapData || !path.steps.empty())
        xml += "\t<key>mapdata</key>\n\t<string>" + escapeXml(steps) + "</string>\n";
    xml += "\t<key>overlaps</key>\n\t<string>" + escapeXml(overlaps) + "</string>\n</dict>\n</plist>\n";
    return xml;
}
