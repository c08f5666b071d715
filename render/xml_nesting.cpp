/*
 * Finds how deeply the elements of an XML text are nested, without building a tree and without
 * recursion. document() walks the top-level nodes: identify() names the kind of node at a position
 * and parseNode() moves past it. element() handles a whole element with its descendants, keeping
 * the open ones in a vector whose size is the current depth. The position is passed along as a
 * pointer, with null meaning that the walk cannot go on, and the largest depth is kept in
 * deepest_. The walk ends early once that exceeds the limit.
 */
#include "render/xml_nesting.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The walk below follows TinyXML 2.6's parser step by step, with the element's recursion
// replaced by a depth count, so that it finds the depth that parser would reach on the same text
// without recursing itself. Where the parser stops at an error the walk may go on: that can only
// make the depth found larger, never smaller.
enum class Encoding { Unknown, Utf8, Legacy };

// Bytes per UTF-8 character by lead byte, as the parser counts them.
int utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // ASCII, stray continuation bytes and lead bytes outside the ranges above count as one byte.
    return 1;
}

bool isWhiteSpace(char c) {
    // The character functions of the C library are undefined for negative values, so a plain char
    // must be made unsigned first.
    const auto u = static_cast<unsigned char>(c);
    return std::isspace(u) != 0 || c == '\n' || c == '\r';
}
// Bytes from 127 up count as letters, so names in other scripts are accepted without being
// decoded.
bool isAlpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
bool isAlphaNum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }
char lower(char c, Encoding encoding) {
    const auto u = static_cast<unsigned char>(c);
    // A byte of a multi-byte sequence must not be changed by the locale's tolower.
    if (encoding == Encoding::Utf8 && u >= 128) return c;
    return static_cast<char>(std::tolower(u));
}

class NestingWalk {
public:
    explicit NestingWalk(int limit) : limit_(limit) {}

    // Returns 0 for a null or empty text. For a limit of 0 or more the result is at most limit +
    // 1, so a value above the limit says "too deep", not how deep: with limit 2, "<a><b><c><d>"
    // gives 3 and <d> is not reached.
    int document(const char* p) {
        if (p == nullptr || *p == 0) return 0;
        Encoding encoding = Encoding::Unknown;
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        // A byte order mark fixes the encoding as UTF-8, and a later declaration then cannot
        // change it.
        if (u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) encoding = Encoding::Utf8;
        p = skipWhiteSpace(p, encoding);
        while (p != nullptr && *p != 0 && deepest_ <= limit_) {
            const Node kind = identify(p, encoding);
            if (kind == Node::None) break;
            std::string declared;
            p = parseNode(kind, p, encoding, &declared);
            if (encoding == Encoding::Unknown && kind == Node::Declaration) {
                // A declaration without an encoding counts as UTF-8. equal() tests only a prefix
                // and ignores case here, so "utf-8" matches and so does a longer name that begins
                // with it.
                encoding = declared.c_str()[0] == 0 || equal(declared.c_str(), "UTF-8", true, Encoding::Unknown) ||
                                   equal(declared.c_str(), "UTF8", true, Encoding::Unknown)
                               ? Encoding::Utf8
                               : Encoding::Legacy;
            }
            p = skipWhiteSpace(p, encoding);
        }
        return deepest_;
    }

private:
    enum class Node { None, Declaration, Comment, CData, Unknown, Element };

    static const char* skipWhiteSpace(const char* p, Encoding encoding) {
        // An empty text gives null, but white space that runs to the end gives a pointer to the
        // terminator. Callers therefore test for both.
        if (p == nullptr || *p == 0) return nullptr;
        if (encoding == Encoding::Utf8) {
            while (*p != 0) {
                const auto* u = reinterpret_cast<const unsigned char*>(p);
                // In UTF-8 mode the byte order mark and the sequences for U+FFFE and U+FFFF are
                // skipped like white space.
                if (u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
                    p += 3;
                    continue;
                }
                if (!isWhiteSpace(*p)) break;
                ++p;
            }
        } else {
            while (*p != 0 && isWhiteSpace(*p)) ++p;
        }
        return p;
    }

    // Tells whether the text at p begins with `tag`; what follows is not looked at. Null or
    // exhausted text matches nothing.
    static bool equal(const char* p, const char* tag, bool ignoreCase, Encoding encoding) {
        if (p == nullptr || *p == 0) return false;
        while (*p != 0 && *tag != 0 &&
               (ignoreCase ? lower(*p, encoding) == lower(*tag, encoding) : *p == *tag)) {
            ++p;
            ++tag;
        }
        return *tag == 0;
    }

    static const char* readName(const char* p, std::string* name) {
        if (p == nullptr || *p == 0 || !(isAlpha(static_cast<unsigned char>(*p)) || *p == '_')) return nullptr;
        const char* start = p;
        while (*p != 0 && (isAlphaNum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '-' || *p == '.' ||
                           *p == ':')) {
            ++p;
        }
        if (name != nullptr) name->assign(start, static_cast<size_t>(p - start));
        return p;
    }

    // One character of text, appended to `text` when given: an entity (decoded as the parser
    // decodes it outside UTF-8 mode, the only mode in which a text is kept here), or a UTF-8
    // sequence taken whole without looking inside it.
    static const char* entity(const char* p, std::string* text) {
        if (p[1] != 0 && p[1] == '#' && p[2] != 0) {
            const bool hex = p[2] == 'x';
            if (hex && p[3] == 0) return nullptr;
            // The digits are read backwards from the semicolon with a growing weight: "&#65;"
            // gives 5 * 1 + 6 * 10 = 65, the letter A, and "&#x41;" gives 1 + 4 * 16, the same.
            // Any other character between the marker and the semicolon is an error.
            const char* q = std::strchr(p + (hex ? 3 : 2), ';');
            if (q == nullptr) return nullptr;
            const char* end = q;
            unsigned long code = 0;
            unsigned long weight = 1;
            for (--q; *q != (hex ? 'x' : '#'); --q) {
                unsigned long digit = 0;
                if (*q >= '0' && *q <= '9') digit = static_cast<unsigned long>(*q - '0');
                else if (hex && *q >= 'a' && *q <= 'f') digit = static_cast<unsigned long>(*q - 'a' + 10);
                else if (hex && *q >= 'A' && *q <= 'F') digit = static_cast<unsigned long>(*q - 'A' + 10);
                else return nullptr;
                code += weight * digit;
                weight *= hex ? 16 : 10;
            }
            if (text != nullptr) text->push_back(static_cast<char>(code));
            return end + 1;
        }
        static constexpr struct {
            const char* name;
            char value;
        } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& named : kNamed) {
            const size_t length = std::strlen(named.name);
            if (std::strncmp(named.name, p, length) == 0) {
                if (text != nullptr) text->push_back(named.value);
                return p + length;
            }
        }
        // An ampersand that starts no known entity is taken literally, and only that one character
        // is consumed.
        if (text != nullptr) text->push_back('&');
        return p + 1;
    }
    static const char* character(const char* p, Encoding encoding, std::string* text) {
        const int length = encoding == Encoding::Utf8 ? utf8Length(static_cast<unsigned char>(*p)) : 1;
        if (length == 1 && *p == '&') return entity(p, text);
        for (int i = 0; text != nullptr && i < length && p[i] != 0; ++i) text->push_back(p[i]);
        return p + length;
    }

    // Reads up to `endTag` and returns the position behind it. The result is null when the end tag
    // is missing, and also when nothing follows it, so an end tag that closes the text counts as
    // the end of the walk.
    static const char* readText(const char* p, std::string* text, bool trim, const char* endTag, Encoding encoding) {
        if (trim) p = skipWhiteSpace(p, encoding);
        while (p != nullptr && *p != 0 && !equal(p, endTag, false, encoding)) {
            if (trim && isWhiteSpace(*p)) {
                ++p;
                continue;
            }
            p = character(p, encoding, text);
        }
        if (p != nullptr && *p != 0) p += std::strlen(endTag);
        return p != nullptr && *p != 0 ? p : nullptr;
    }

    static const char* attribute(const char* p, std::string* value, Encoding encoding) {
        p = skipWhiteSpace(p, encoding);
        if (p == nullptr || *p == 0) return nullptr;
        p = readName(p, nullptr);
        if (p == nullptr || *p == 0) return nullptr;
        p = skipWhiteSpace(p, encoding);
        if (p == nullptr || *p != '=') return nullptr;
        p = skipWhiteSpace(p + 1, encoding);
        if (p == nullptr || *p == 0) return nullptr;
        if (*p == '\'' || *p == '"') {
            const char end[2] = {*p, 0};
            return readText(p + 1, value, false, end, encoding);
        }
        // An unquoted value runs to white space, '/' or '>'; a quote inside it is an error. Unlike
        // a quoted value it may end at the terminator, so callers also test for that.
        while (*p != 0 && !isWhiteSpace(*p) && *p != '/' && *p != '>') {
            if (*p == '\'' || *p == '"') return nullptr;
            if (value != nullptr) value->push_back(*p);
            ++p;
        }
        return p;
    }

    static Node identify(const char* p, Encoding encoding) {
        p = skipWhiteSpace(p, encoding);
        if (p == nullptr || *p != '<') return Node::None;
        // The order matters: "<!" is also a prefix of "<!--" and "<![CDATA[", so it is tested
        // after them. A stray "</" at the top level falls through to Unknown.
        if (equal(p, "<?xml", true, encoding)) return Node::Declaration;
        if (equal(p, "<!--", false, encoding)) return Node::Comment;
        if (equal(p, "<![CDATA[", false, encoding)) return Node::CData;
        if (equal(p, "<!", false, encoding)) return Node::Unknown;
        if (isAlpha(static_cast<unsigned char>(p[1])) || p[1] == '_') return Node::Element;
        return Node::Unknown;
    }

    const char* parseNode(Node kind, const char* p, Encoding encoding, std::string* declared) {
        p = skipWhiteSpace(p, encoding);
        if (p == nullptr) return nullptr;
        switch (kind) {
            // The fixed steps here and below skip the opening marks that identify() matched: 5 for
            // "<?xml", 4 for "<!--" and 9 for "<![CDATA[". The kind passed in must therefore come
            // from identify() at the same position.
            case Node::Declaration: return declaration(p + 5, encoding, declared);
            case Node::Comment: {
                p += 4;
                while (*p != 0 && !equal(p, "-->", false, encoding)) ++p;
                return *p != 0 ? p + 3 : p;
            }
            case Node::CData: {
                p += 9;
                while (*p != 0 && !equal(p, "]]>", false, encoding)) ++p;
                // p already stands at "]]>", so this only steps over it, with readText's rule that
                // nothing left behind it gives null. A comment, by contrast, may end the text.
                return readText(p, nullptr, false, "]]>", encoding);
            }
            case Node::Unknown: {
                // The first '>' ends the node, even one that belongs to a declaration nested
                // inside it.
                ++p;
                while (*p != 0 && *p != '>') ++p;
                return *p == '>' ? p + 1 : p;
            }
            case Node::Element: return element(p, encoding);
            case Node::None: break;
        }
        return nullptr;
    }

    static const char* declaration(const char* p, Encoding encoding, std::string* declared) {
        while (p != nullptr && *p != 0) {
            // The '?' of "?>" is passed by the last branch below as an unknown word, which stops
            // before the '>' found here.
            if (*p == '>') return p + 1;
            p = skipWhiteSpace(p, encoding);
            std::string value;
            if (equal(p, "version", true, encoding) || equal(p, "standalone", true, encoding)) {
                p = attribute(p, &value, encoding);
            } else if (equal(p, "encoding", true, encoding)) {
                p = attribute(p, &value, encoding);
                *declared = value;
            } else {
                while (p != nullptr && *p != 0 && *p != '>' && !isWhiteSpace(*p)) ++p;
            }
        }
        return nullptr;
    }

    // An element, with its content; the depth counts the elements open.
    const char* element(const char* p, Encoding encoding) {
        // An open element is remembered by the start of its end tag, such as "</item".
        struct Open {
            std::string endTag;
        };
        std::vector<Open> open;
        // Reads a start tag at p ('<' and the name); returns where its content starts, or the end
        // of an empty element with `empty` set.
        auto startTag = [&](const char* at, bool& empty) -> const char* {
            empty = false;
            at = skipWhiteSpace(at, encoding);
            if (at == nullptr || *at != '<') return nullptr;
            // The parser makes the element before it reads its name.
            open.push_back({"</"});
            // Counted before the name and attributes are read, so an empty element and one with a
            // broken start tag add to the depth too.
            deepest_ = std::max(deepest_, static_cast<int>(open.size()));
            at = skipWhiteSpace(at + 1, encoding);
            std::string name;
            at = readName(at, &name);
            if (at == nullptr || *at == 0) return nullptr;
            open.back().endTag += name;
            while (at != nullptr && *at != 0) {
                at = skipWhiteSpace(at, encoding);
                if (at == nullptr || *at == 0) return nullptr;
                if (*at == '/') {
                    if (at[1] != '>') return nullptr;
                    empty = true;
                    // An empty element has no content, so its parent becomes the innermost open
                    // element again.
                    open.pop_back();
                    return at + 2;
                }
                if (*at == '>') return at + 1;
                at = attribute(at, nullptr, encoding);
                if (at == nullptr || *at == 0) return nullptr;
            }
            return at;
        };

        bool empty = false;
        p = startTag(p, empty);
        if (empty || p == nullptr) return p;
        // The content of the innermost open element, then its end tag.
        while (!open.empty() && deepest_ <= limit_) {
            // A child's start tag pushes an entry and the inner loop simply goes on with the
            // child's content; an end tag leaves that loop, pops the entry and resumes the parent.
            // In "<a><b/>x</a>" the vector grows to 2, falls to 1 at "/>", and is empty after
            // "</a>".
            p = skipWhiteSpace(p, encoding);
            while (p != nullptr && *p != 0) {
                if (*p != '<') {
                    p = readText(p, nullptr, true, "<", encoding);
                    if (p != nullptr) --p;  // the '<' belongs to what follows
                } else if (equal(p, "</", false, encoding)) {
                    break;
                } else {
                    const Node kind = identify(p, encoding);
                    if (kind == Node::None) return nullptr;
                    if (kind == Node::Element) {
                        p = startTag(p, empty);
                        if (p == nullptr) return nullptr;
                        // Returning null also stops the loop in document(), so the rest of a text
                        // that is too deep is not read.
                        if (!empty && deepest_ > limit_) return nullptr;
                    } else {
                        std::string ignored;
                        // A declaration inside an element does not change the encoding; its value
                        // is dropped.
                        p = parseNode(kind, p, encoding, &ignored);
                    }
                }
                p = skipWhiteSpace(p, encoding);
            }
            if (p == nullptr || *p == 0) return nullptr;
            // This is a case-sensitive prefix test, so "</a" also matches "</ab>"; the check for
            // '>' below rejects that. White space before the '>' is allowed.
            if (!equal(p, open.back().endTag.c_str(), false, encoding)) return nullptr;
            p = skipWhiteSpace(p + open.back().endTag.size(), encoding);
            if (p == nullptr || *p != '>') return nullptr;
            ++p;
            open.pop_back();
        }
        return p;
    }

    int limit_;
    // Only grows, and is shared by the elements of the whole document, so siblings do not add up.
    int deepest_ = 0;
};

}  // namespace

// Each call uses a fresh walk, so no depth is carried over from an earlier text.
int xmlNestingDepth(const char* text, int limit) { return NestingWalk(limit).document(text); }
