// Pure wait loops: a backward branch over steps that store nothing and write only the flags or
// registers they reload in the same pass. Between two passes of such a loop nothing it reads can
// change unless the attention word is raised, so its back-branch is VX_WAIT_LOOP, which lets the
// game thread sleep there. The loops are found in the step lists' source text: the steps' bodies
// say what each instruction reads and writes, which the labels the routines record at run time
// do not. Step macros are expanded first, and a step address may be a named base plus an offset
// (the offset is all a loop needs).
//
// A loop that only tests the blitter-busy bit of DMACONR needs no mark: the blit runs in the hook
// as soon as its size is stored, so the bit is clear before the loop's first test.

// GCC 12 takes std::regex's compiled states for uninitialised when it inlines them.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Treats the game's sources as plain text and reports back-branches whose mark does not fit what
// their loop does. StepLists takes all files at once, drops comments and preprocessor lines and
// expands the step macros; routines then cuts the text into lists of steps with evaluated
// addresses. For a jump to an earlier or the same step, scan takes the steps on a way round from
// loopSteps, asks impurity for a reason against sleeping there, then readsOutside whether anything
// could end the wait. Faults are collected as strings, so one test demands none for the real tree
// and the other matches them against made-up routines.
struct SourceText {
    std::string name;
    std::string text;
};

// A step address: a named base (empty for none) plus an offset.
struct Address {
    // The base is compared as written, so two spellings of one name count as different addresses,
    // while `e + 2` and `e + 1 + 1` are equal because offsets are summed first.
    std::string base;
    int64_t offset = 0;
    bool operator==(const Address&) const = default;
};

// The `0x` is written by hand because std::showbase together with std::uppercase would print `0X`.
// Base `e` with offset 2 reads `e + 0x2`.
std::string describe(const Address& a) {
    std::ostringstream s;
    if (!a.base.empty()) s << a.base << " + ";
    s << "0x" << std::hex << std::uppercase << a.offset;
    return s.str();
}

// The cast matters: std::isalnum is undefined for negative values, which a signed char holds for
// bytes above 0x7F.
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Comments removed (literals kept whole), continuation lines joined.
std::string withoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Joining here puts a whole macro definition on one line, which StepLists needs
            // because it reads its input with std::getline.
            out += ' ';
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The newline that stopped the skip is put back, so that a #define on the next line
            // still starts a line of its own.
            out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // `end` is the position of the star, so end + 1 is the closing slash and the loop's
            // own increment steps past it. An unclosed comment swallows the rest of the text.
            i = end == std::string::npos ? text.size() : end + 1;
            // The space keeps the words on either side of a comment from growing into one
            // identifier.
            out += ' ';
        } else if (c == '"' || c == '\'') {
            out += c;
            for (++i; i < text.size() && text[i] != c; ++i) {
                // A backslash is copied together with the character after it, so an escaped quote
                // does not end the literal.
                if (text[i] == '\\' && i + 1 < text.size()) out += text[i++];
                out += text[i];
            }
            if (i < text.size()) out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// The arguments of the call whose '(' is at `open`, split at top-level commas; `end` is set past
// its ')'. Empty with end = npos when unbalanced.
std::vector<std::string> arguments(const std::string& text, size_t open, size_t& end) {
    // The pieces keep their blanks and inner parentheses. Empty parentheses give one empty piece,
    // so a balanced call yields at least one, and operationOf can take operands.back() without a
    // check.
    std::vector<std::string> args;
    std::string current;
    int parens = 0;
    int braces = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        // The outermost parenthesis is counted and dropped; nested ones are counted by the same
        // expression and go on to be copied.
        if (c == '(' && parens++ == 0) continue;
        if (c == ')' && --parens == 0) {
            args.push_back(current);
            end = i + 1;
            return args;
        }
        if (c == '{') ++braces;
        if (c == '}') --braces;
        // `cmpWEa(var(kOld), D(0))` gives `var(kOld)` and ` D(0)`. In `f(g(a, b), c)` the first
        // comma stands at depth 2 and is copied instead.
        if (c == ',' && parens == 1 && braces == 0) {
            args.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    end = std::string::npos;
    return {};
}

// Also folds inner runs of white space, newlines included, into one blank, so that a step spread
// over several lines still fits kBranch. A run is just noted in `space` and written when another
// character follows, which leaves none at the end.
std::string trimmed(std::string_view s) {
    std::string out;
    bool space = false;
    for (const char c : s) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            space = !out.empty();
        } else {
            if (space) out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

// A macro with parameters whose body makes steps. Arguments are bound to `parameters` by position.
struct Macro {
    std::vector<std::string> parameters;
    std::string body;
};

// Replaces whole identifiers `name` in `text` by `value`.
std::string substitute(const std::string& text, const std::string& name, const std::string& value) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = text.find(name, i);
        if (at == std::string::npos) break;
        // Both ends must be free: with name `pc`, `(pc) + 2` is changed but `pcNext` is copied as
        // it stands.
        const bool startsWord = at == 0 || !isIdentifierChar(text[at - 1]);
        const bool endsWord = at + name.size() >= text.size() || !isIdentifierChar(text[at + name.size()]);
        out.append(text, i, at - i);
        out += startsWord && endsWord ? value : name;
        // Goes on behind the match in the original text, so a value that contains the name itself
        // is not replaced again and the loop ends.
        i = at + name.size();
    }
    out.append(text, i, std::string::npos);
    return out;
}

// Works in two stages: the constructor collects the macros of all files, and expanded() applies
// them afterwards. Expanding while reading would miss a macro whose definition comes in a later
// file of the list. The macros share one map, so a later definition replaces an earlier one of the
// same name.
class StepLists {
public:
    explicit StepLists(const std::vector<SourceText>& files) {
        for (const SourceText& f : files) {
            const std::string text = withoutComments(f.text);
            std::string code;
            std::stringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                // rfind with position 0 can match the first character alone, so this asks whether
                // the line starts with `#`. Such lines stay out of the code, or a VX_STEP in a
                // macro's definition could be taken for a real step.
                if (trimmed(line).rfind('#', 0) != 0) {
                    code += line + '\n';
                } else {
                    addStepMacro(line);
                }
            }
            code_.push_back({f.name, code});
        }
    }

    // Each file's text without preprocessor lines, its step macros expanded.
    std::vector<SourceText> expanded() const {
        std::vector<SourceText> out;
        for (const SourceText& f : code_) out.push_back({f.name, expand(f.text, 0)});
        return out;
    }

private:
    std::string expand(const std::string& text, int depth) const {
        // The depth limit ends the recursion for a macro that expands to itself.
        if (depth > 8 || macros_.empty()) return text;
        std::string out;
        size_t i = 0;
        while (i < text.size()) {
            // Copies characters that cannot begin an identifier, so that the lookup below gets
            // whole names.
            if (!isIdentifierChar(text[i]) || (i > 0 && isIdentifierChar(text[i - 1]))) {
                out += text[i++];
                continue;
            }
            size_t j = i;
            while (j < text.size() && isIdentifierChar(text[j])) ++j;
            const auto macro = macros_.find(text.substr(i, j - i));
            size_t open = j;
            while (open < text.size() && text[open] == ' ') ++open;
            // A macro's name without an argument list is plain text, as it is to the preprocessor.
            if (macro == macros_.end() || open >= text.size() || text[open] != '(') {
                out.append(text, i, j - i);
                i = j;
                continue;
            }
            size_t end = 0;
            const std::vector<std::string> args = arguments(text, open, end);
            // Where an unbalanced call ends is unknown, so the rest of the text is copied as it
            // stands.
            if (end == std::string::npos) return out + text.substr(i);
            std::string body = macro->second.body;
            for (size_t k = 0; k < macro->second.parameters.size() && k < args.size(); ++k) {
                body = substitute(body, macro->second.parameters[k], trimmed(args[k]));
            }
            // The body is expanded in turn because it may call another step macro. The call is
            // then skipped in the source text, so its arguments are not scanned a second time.
            out += expand(body, depth + 1);
            i = end;
        }
        return out;
    }

    // `#define NAME(parameters) body` whose body makes steps.
    void addStepMacro(const std::string& line) {
        std::string text = trimmed(line);
        if (text.rfind('#', 0) != 0) return;
        // Trimming again behind the `#` accepts blanks between it and `define`.
        text = trimmed(text.substr(1));
        if (text.rfind("define ", 0) != 0) return;
        text = trimmed(text.substr(7));
        size_t nameEnd = 0;
        while (nameEnd < text.size() && isIdentifierChar(text[nameEnd])) ++nameEnd;
        const size_t close = text.find(')', nameEnd);
        // The parenthesis must follow the name at once; that is how the preprocessor tells a
        // parameter list from a body that begins with a parenthesis.
        if (nameEnd == 0 || nameEnd >= text.size() || text[nameEnd] != '(' || close == std::string::npos) return;
        Macro macro;
        macro.body = text.substr(close + 1);
        // A macro whose body names no VX_STEP stays a call in the text, and operationOf judges it
        // by its own name.
        if (macro.body.find("VX_STEP") == std::string::npos) return;
        std::stringstream params(text.substr(nameEnd + 1, close - nameEnd - 1));
        for (std::string p; std::getline(params, p, ',');) macro.parameters.push_back(trimmed(p));
        macros_[text.substr(0, nameEnd)] = macro;
    }

    std::map<std::string, Macro> macros_;
    std::vector<SourceText> code_;
};

// A step address expression: sums and differences of numbers and at most one name.
std::optional<Address> evaluate(const std::string& expression) {
    Address a;
    // The stack holds the sign in force inside each open parenthesis, and `next` the sign of the
    // coming term. For `e - (4 - 2)` the parenthesis pushes -1, the 4 adds -4 and the 2 adds
    // (-1)(-1)2 = 2, which leaves base `e` and offset -2.
    std::vector<int> signs{1};
    int next = 1;
    bool named = false;
    for (size_t i = 0; i < expression.size();) {
        const char c = expression[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (c == '(') {
            signs.push_back(signs.back() * next);
            next = 1;
            ++i;
        } else if (c == ')') {
            // The bottom entry belongs to the whole expression and must stay, since the next term
            // reads signs.back().
            if (signs.size() < 2) return std::nullopt;
            signs.pop_back();
            next = 1;
            ++i;
        } else if (c == '+' || c == '-') {
            next = c == '+' ? 1 : -1;
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            size_t used = 0;
            // Base 0 lets std::stoll take 0x1000 as hexadecimal and 12 as decimal; `used` says how
            // many characters the number took.
            a.offset += signs.back() * next * std::stoll(expression.substr(i), &used, 0);
            i += used;
            while (i < expression.size() && (expression[i] == 'u' || expression[i] == 'U')) ++i;
            next = 1;
        } else if (isIdentifierChar(c)) {
            // Two names, or a name that is subtracted, cannot be expressed as one base plus an
            // offset.
            if (named || signs.back() * next != 1) return std::nullopt;
            const size_t start = i;
            while (i < expression.size() && (isIdentifierChar(expression[i]) || expression[i] == ':' || expression[i] == '.')) ++i;
            // Colons and dots are part of the name, so `entry::kQuit` is a single base.
            a.base = expression.substr(start, i - start);
            named = true;
            next = 1;
        } else {
            // Any other operator, a product for one, makes the address unknown.
            return std::nullopt;
        }
    }
    return a;
}

// `at` is empty when the address expression could not be evaluated. Such a step stays in the list
// because control still falls through it, but no jump can be matched to it.
struct Step {
    std::optional<Address> at;
    std::string body;
};

// A routine reaches from its VX_BEGIN to the next VX_END, or to the end of the text if none
// follows: npos is the largest value, so std::min picks the size. The steps keep their source
// order, which loopSteps reads as the order of falling through.
std::vector<std::vector<Step>> routines(const std::string& text) {
    std::vector<std::vector<Step>> out;
    for (size_t begin = text.find("VX_BEGIN("); begin != std::string::npos;
         begin = text.find("VX_BEGIN(", begin + 1)) {
        const size_t last = std::min(text.find("VX_END", begin), text.size());
        std::vector<Step> steps;
        for (size_t s = text.find("VX_STEP(", begin); s < last; s = text.find("VX_STEP(", s + 1)) {
            size_t end = 0;
            // s + 7 is the parenthesis that ends `VX_STEP(`.
            const std::vector<std::string> args = arguments(text, s + 7, end);
            const size_t open = end == std::string::npos ? std::string::npos : text.find('{', end);
            // An unreadable step ends the list here. Leaving it out and going on would make its
            // two neighbours look as if one fell through to the other.
            if (args.size() != 1 || open == std::string::npos) break;
            size_t close = open;
            // Braces are counted so that a block inside the body does not end the step early.
            for (int depth = 0; close < text.size(); ++close) {
                if (text[close] == '{') ++depth;
                if (text[close] == '}' && --depth == 0) break;
            }
            steps.push_back({evaluate(args[0]), trimmed(std::string_view(text).substr(open + 1, close - open - 1))});
        }
        out.push_back(std::move(steps));
    }
    return out;
}

// What one step of a loop does, for the purity test.
enum class Kind { Nothing, Reads, Loads, Modifies };
// For Loads and Modifies the last operand is the destination. Loads replaces it, Modifies uses its
// old value as well, and Reads has none; impurity and readsOutside decide by this which operands
// count as sources.
struct Operation {
    Kind kind = Kind::Nothing;
    std::vector<std::string> operands;
};

// A branch that depends on the flags alone. `if (dbcc(kNE, D(1))) VX_WAIT_LOOP(0x1000);` does not
// match, since it takes a register into its condition, and so is refused as no single operation.
const std::regex kBranch(R"(if \(branchTaken\(k[A-Z]+\)\) (VX_JUMP\(.*\)|VX_WAIT_LOOP\(.*\)|VX_RETURN);)");
const std::regex kReads(R"((tst[BWL]|cmpa?[BWL](Ea|Imm)?|btst[BL](Reg)?))");
// clr belongs here although it names no source: the old value of the register is lost, so nothing
// of the last pass is carried on.
const std::regex kLoads(R"((move[BWL]?(Ea|Imm)?|moveq|movea[WL](Ea|Imm)?|lea|clr[BWL]))");
// These compute from their destination, so they do not count as loading it afresh.
const std::regex kModifies(
    R"(((and|or|eor|add|sub)[BWL](Ea|Imm)?|(addq|subq)[BWL]|(adda|suba)[WL](Ea|Imm)?|(lsl|lsr|asl|asr|rol|ror)[BWL](Reg)?|ext[WL]|swap|(not|neg)[BWL]))");
const std::regex kRegister(R"([DA]\(\d\))");
// The middle part is greedy, so a body of two calls matches too; operationOf finds that out from
// where the first call really ends.
const std::regex kCall(R"((\w+)\((.*)\);)");

// Empty when the step can be in a pure loop, else why not.
std::string operationOf(const std::string& body, Operation& op) {
    op = {};
    // These steps pass as Kind::Nothing, and the loops over operands in impurity and readsOutside
    // skip them.
    if (body.empty() || std::regex_match(body, kBranch)) return {};
    std::smatch m;
    if (!std::regex_match(body, m, kCall)) return "is no single operation";
    const std::string name = m[1].str();
    size_t end = 0;
    op.operands = arguments(body, name.size(), end);
    // The call must close just before the final semicolon. In `tstW(x); tstW(y);` the first call
    // ends at index 7 while the final semicolon is at 16, so the body is refused.
    if (end != body.size() - 1) return "is no single operation";
    // The whole body is searched, operands included: `tstB(eaPostIncB(A(0)))` is a test by its
    // name, yet it moves A(0) on in each pass.
    for (const char* effect : {"PostInc", "PreDec", "push", "pop", "write", "VX_", "CALL"}) {
        if (body.find(effect) != std::string::npos) return "calls, or changes an address register or memory";
    }
    if (std::regex_match(name, kReads)) {
        op.kind = Kind::Reads;
        return {};
    }
    op.kind = std::regex_match(name, kLoads) ? Kind::Loads
              : std::regex_match(name, kModifies) ? Kind::Modifies
                                                  : Kind::Nothing;
    // An operation none of the patterns lists is refused, so a new step name counts as impure
    // until it is added to one of them.
    if (op.kind == Kind::Nothing) return "is no test, load or register operation";
    // A destination other than a bare register is a store, as in `moveBImm(1, var(kSeen))`.
    if (!std::regex_match(trimmed(op.operands.back()), kRegister)) return "stores to memory";
    return {};
}

// Empty when the loop is pure, else the first step that keeps it from being so.
std::string impurity(const std::vector<Step>& loop) {
    std::vector<Operation> ops(loop.size());
    // All writes are gathered before any read is judged, because a write late in the loop reaches
    // an early read in the next pass.
    std::set<std::string> written;
    for (size_t i = 0; i < loop.size(); ++i) {
        if (std::string why = operationOf(loop[i].body, ops[i]); !why.empty()) return loop[i].body + ": " + why;
        if (ops[i].kind == Kind::Loads || ops[i].kind == Kind::Modifies) written.insert(trimmed(ops[i].operands.back()));
    }
    // A register the loop writes must be loaded afresh in each pass before anything reads it.
    std::set<std::string> loaded;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Operation& op = ops[i];
        if (op.kind == Kind::Nothing) continue;
        // A load does not read its destination, so that operand is left out; a Modifies step has
        // all its operands checked. `moveq(7, D(2));` then `subqW(1, D(2));` passes, while
        // `subqW(1, D(0));` without a load is stopped at D(0).
        const size_t sources = op.kind == Kind::Loads ? op.operands.size() - 1 : op.operands.size();
        for (size_t k = 0; k < sources; ++k) {
            for (std::sregex_iterator r(op.operands[k].begin(), op.operands[k].end(), kRegister), end; r != end; ++r) {
                if (written.count(r->str()) != 0 && loaded.count(r->str()) == 0) {
                    return loop[i].body + ": uses " + r->str() + " from the last pass";
                }
            }
        }
        // Recorded after the sources were checked, so a load that takes its own destination as a
        // source is still caught.
        if (op.kind == Kind::Loads) loaded.insert(trimmed(op.operands.back()));
    }
    return {};
}

// A pure loop waits for something only when it reads what another thread or the hook can change
// between passes: memory, or a register the loop never writes (the hook stores posted answers in
// data registers). One that reads only registers it loads from constants computes the same every
// pass and waits for nothing.
const std::regex kAccessor(R"((^|[^.\w])(\w+)\s*\()");
bool readsOutside(const std::vector<Step>& loop) {
    std::vector<Operation> ops(loop.size());
    std::set<std::string> written;
    for (size_t i = 0; i < loop.size(); ++i) {
        // The returned reason is ignored because scan gets here with loops that impurity has
        // passed; the call serves to fill in kinds and operands.
        operationOf(loop[i].body, ops[i]);
        if (ops[i].kind == Kind::Loads || ops[i].kind == Kind::Modifies) written.insert(trimmed(ops[i].operands.back()));
    }
    for (const Operation& op : ops) {
        if (op.kind == Kind::Nothing) continue;
        const size_t sources = op.kind == Kind::Loads ? op.operands.size() - 1 : op.operands.size();
        for (size_t k = 0; k < sources; ++k) {
            const std::string& operand = op.operands[k];
            for (std::sregex_iterator r(operand.begin(), operand.end(), kRegister), end; r != end; ++r) {
                // A loop of `tstW(D(0));` and its branch ends up here: nothing in it writes D(0),
                // so a new value must come from outside.
                if (written.count(r->str()) == 0) return true;
            }
            for (std::sregex_iterator a(operand.begin(), operand.end(), kAccessor), end; a != end; ++a) {
                const std::string name = (*a)[2].str();
                // Any other call in a source operand, such as `var(kFade)`, counts as a read of
                // memory. D and A name registers, which the loop above has dealt with.
                if (name != "D" && name != "A") return true;
            }
        }
    }
    return false;
}

// Holds when the steps are empty, branches, or tests that name Dmaconr, as `btstB(6,
// chip(kDmaconrOffset))` does. One more test of something else, or a load, makes the loop an
// ordinary wait that needs its mark.
bool onlyTestsTheBlitter(const std::vector<Step>& loop) {
    Operation op;
    return std::all_of(loop.begin(), loop.end(), [&](const Step& s) {
        return operationOf(s.body, op).empty() &&
               (op.kind == Kind::Nothing || (op.kind == Kind::Reads && s.body.find("Dmaconr") != std::string::npos));
    });
}

// Looks at the start of the body, so `if (branchTaken(kNE)) VX_JUMP(0x1000);` is not included:
// when the branch is not taken, control goes on to the next step.
bool endsControl(const std::string& body) {
    return body.rfind("VX_RETURN", 0) == 0 || body.rfind("VX_JUMP(", 0) == 0 || body.rfind("VX_STUB(", 0) == 0;
}

// The steps from `first` to the back-branch at `last` that lie on a way round the loop: a step on
// an exit path only (one that jumps or returns out, say a key that ends the wait) is no part of
// it. Empty when no way leads from `first` to `last`.
std::vector<Step> loopSteps(const std::vector<Step>& steps, size_t first, size_t last) {
    // Finds the step a jump leads to within first..last. A target outside that range, or one
    // evaluate cannot work out, gives nothing and so adds no way on inside the loop.
    const auto indexOf = [&](const std::string& body, size_t open) -> std::optional<size_t> {
        size_t close = 0;
        const std::vector<std::string> args = arguments(body, open, close);
        const std::optional<Address> target = args.size() == 1 ? evaluate(args[0]) : std::nullopt;
        if (!target) return std::nullopt;
        for (size_t k = first; k <= last; ++k) {
            if (steps[k].at && *steps[k].at == *target) return k;
        }
        return std::nullopt;
    };
    // Where each step can go next inside the range; the back-branch itself ends the pass.
    std::vector<std::vector<size_t>> next(last + 1);
    // A conditional jump within the range gets two successors, a plain step one and a bare return
    // none.
    for (size_t k = first; k < last; ++k) {
        const std::string& body = steps[k].body;
        if (!endsControl(body)) next[k].push_back(k + 1);
        for (const std::string transfer : {"VX_JUMP(", "VX_WAIT_LOOP("}) {
            for (size_t at = body.find(transfer); at != std::string::npos; at = body.find(transfer, at + 1)) {
                // Skips a longer identifier that just ends in the macro's name.
                if (at != 0 && isIdentifierChar(body[at - 1])) continue;
                if (const std::optional<size_t> to = indexOf(body, at + transfer.size() - 1)) next[k].push_back(*to);
            }
        }
    }
    // A step lies on a way round when `first` reaches it and it reaches `last`. Take 0x1000,
    // 0x1002 (may jump to 0x1008), 0x1004, 0x1006 (jumps out to 0x1010), 0x1008 and the
    // back-branch at 0x100C: 0x1004 and 0x1006 are reached but do not lead back, so they drop out.
    std::vector<bool> reached(last + 1, false), leadsBack(last + 1, false);
    std::vector<size_t> work{first};
    reached[first] = true;
    while (!work.empty()) {
        const size_t k = work.back();
        work.pop_back();
        for (size_t to : next[k]) {
            if (!reached[to]) {
                reached[to] = true;
                work.push_back(to);
            }
        }
    }
    leadsBack[last] = true;
    // The sweep runs upwards while the answer spreads down from `last`, often by one step per
    // sweep, so it is repeated until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t k = first; k < last; ++k) {
            if (leadsBack[k]) continue;
            for (size_t to : next[k]) {
                if (leadsBack[to]) {
                    leadsBack[k] = changed = true;
                    break;
                }
            }
        }
    }
    // This happens when, say, the step branched to is a return: the back-branch is then not
    // reached from it.
    if (!reached[last] || !leadsBack[first]) return {};
    std::vector<Step> loop;
    for (size_t k = first; k <= last; ++k) {
        if (reached[k] && leadsBack[k]) loop.push_back(steps[k]);
    }
    return loop;
}

// One entry for a back-branch that closes a loop, with or without a fault. `pure` asks more than
// impurity does: scan sets it when the loop also reads something that can change from outside.
struct BackBranch {
    std::string file;
    Address at;
    bool marked = false;
    bool pure = false;
};

// `branches` is kept beside `faults` because a scan that recognised no loops would also report no
// faults; the test on the real sources uses it to show that known loops were seen.
struct Scan {
    std::vector<BackBranch> branches;
    std::vector<std::string> faults;
};

Scan scan(const std::vector<SourceText>& files) {
    Scan result;
    // All files go into one StepLists so that macros from headers apply everywhere. expanded()
    // must return by value: the StepLists temporary is gone once the loop starts, while the
    // returned vector lives as long as the loop.
    for (const SourceText& file : StepLists(files).expanded()) {
        for (const std::vector<Step>& steps : routines(file.text)) {
            for (size_t i = 0; i < steps.size(); ++i) {
                const Step& branch = steps[i];
                // Where each jump's '(' is, and whether it is marked.
                std::vector<std::pair<size_t, bool>> transfers;
                for (const std::string transfer : {"VX_JUMP(", "VX_WAIT_LOOP("}) {
                    for (size_t at = branch.body.find(transfer); at != std::string::npos; at = branch.body.find(transfer, at + 1)) {
                        if (at == 0 || !isIdentifierChar(branch.body[at - 1])) {
                            transfers.emplace_back(at + transfer.size() - 1, transfer == "VX_WAIT_LOOP(");
                        }
                    }
                }
                for (const auto& [open, marked] : transfers) {
                    size_t close = 0;
                    const std::vector<std::string> args = arguments(branch.body, open, close);
                    const std::optional<Address> target = args.size() == 1 ? evaluate(args[0]) : std::nullopt;
                    const std::string where = file.name + " at " + (branch.at ? describe(*branch.at) : "?");
                    // i + 1 stands for no earlier step found, which the test after the search
                    // relies on.
                    size_t first = i + 1;
                    // Offsets can be compared under the same base alone, since the distance
                    // between two bases is not known here. Equality is allowed, so a step may
                    // branch to itself.
                    if (target && branch.at && target->base == branch.at->base && target->offset <= branch.at->offset) {
                        for (size_t j = 0; j <= i; ++j) {
                            if (steps[j].at && *steps[j].at == *target) first = j;
                        }
                    }
                    if (first > i) {
                        // An unmarked jump forward or to another routine is ordinary control flow
                        // and passes without a fault.
                        if (marked) result.faults.push_back(where + ": marked, but branches to no earlier step");
                        continue;
                    }
                    const std::vector<Step> loop = loopSteps(steps, first, i);
                    if (loop.empty()) {
                        if (marked) result.faults.push_back(where + ": marked, but its steps form no loop");
                        continue;
                    }
                    const std::string why = impurity(loop);
                    // The order matters: readsOutside expects steps that operationOf accepts, so
                    // it is asked after impurity has found nothing.
                    const bool waits = why.empty() && readsOutside(loop);
                    // branch.at can be dereferenced here, because `first` is at most i only if the
                    // comparison above ran, and that requires an address.
                    result.branches.push_back({file.name, *branch.at, marked, waits});
                    if (marked && !why.empty()) {
                        result.faults.push_back(where + ": marked wait loop is not pure: " + why);
                    } else if (marked && !waits) {
                        result.faults.push_back(where + ": marked, but reads nothing another thread can change");
                    } else if (!marked && waits && !onlyTestsTheBlitter(loop)) {
                        result.faults.push_back(where + ": pure wait loop without VX_WAIT_LOOP");
                    }
                }
            }
        }
    }
    return result;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::vector<SourceText> gameSources() {
    std::vector<SourceText> files;
    const std::filesystem::path root = std::filesystem::path(VX_SOURCE_ROOT) / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The name is relative to the game directory because the checks on the real tree look
        // files up in the form `display/startup.cpp`.
        files.push_back({std::filesystem::relative(entry.path(), root).string(), text.str()});
    }
    // Directory iteration has no specified order. Sorting keeps the fault list stable and settles
    // which definition wins if two files define a step macro of the same name.
    std::sort(files.begin(), files.end(), [](const SourceText& a, const SourceText& b) { return a.name < b.name; });
    return files;
}

TEST(WaitLoops, EveryPureWaitLoopOfTheGameIsMarkedAndEveryMarkedOneIsPure) {
    const Scan found = scan(gameSources());
    EXPECT_TRUE(found.faults.empty()) << joined(found.faults);
    // The scan reaches plain steps, steps made by a macro and steps at named bases.
    const auto markedAt = [&](const std::string& file, const Address& at) {
        return std::any_of(found.branches.begin(), found.branches.end(), [&](const BackBranch& b) {
            return b.file == file && b.at == at && b.marked && b.pure;
        });
    };
    EXPECT_TRUE(markedAt("display/startup.cpp", {"", 0x91E83})) << "the frame wait";
    EXPECT_TRUE(markedAt("display/flip.cpp", {"", 0x8468F})) << "the flip's wait";
    EXPECT_TRUE(markedAt("frontend/front_end.cpp", {"", 0x8BBEF})) << "the fade-out macro's wait";
    EXPECT_TRUE(std::any_of(found.branches.begin(), found.branches.end(),
                            [](const BackBranch& b) { return !b.at.base.empty(); }))
        << "no loop at a named base was seen";
}

// One routine around `steps`, with a step macro defined before it when `macro` is given.
std::vector<SourceText> routine(const std::string& steps, const std::string& macro = {}) {
    // routines finds steps by the VX_BEGIN and VX_END put round them here. The newline behind
    // `macro` ends a #define, which would otherwise take in the function's first line.
    return {{"fixture.cpp", macro + "\nvoid r(uint32_t e0) {\n    VX_BEGIN(e0);\n" + steps + "\n    VX_END;\n}\n"}};
}

TEST(WaitLoops, TheScanTellsPureLoopsFromOthers) {
    const std::string fadeWait = "VX_STEP(0x1000) { tstW(var(kFade)); }\n";
    struct Case {
        const char* what;
        std::vector<SourceText> files;
        const char* fault;  // a part of the one fault expected, or null for none
    };
    // Most cases differ from a plain pure loop in one respect, so the expected text shows which
    // check answered. Those with nullptr must give no fault: correctly marked loops, the blitter
    // wait, and an unmarked loop that works on constants alone.
    const std::vector<Case> cases = {
        {"unmarked pure loop", routine(fadeWait + "VX_STEP(0x1002) { if (branchTaken(kNE)) VX_JUMP(0x1000); }"),
         "without VX_WAIT_LOOP"},
        {"marked pure loop", routine(fadeWait + "VX_STEP(0x1002) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x1000); }"),
         nullptr},
        {"marked loop that stores",
         routine("VX_STEP(0x1000) { moveBImm(1, var(kSeen)); }\n"
                 "VX_STEP(0x1004) { tstW(var(kFade)); }\nVX_STEP(0x1006) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x1000); }"),
         "stores to memory"},
        {"marked loop that counts in a register",
         routine("VX_STEP(0x1000) { subqW(1, D(0)); }\nVX_STEP(0x1002) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x1000); }"),
         "uses D(0) from the last pass"},
        {"marked loop that walks memory",
         routine("VX_STEP(0x1000) { tstB(eaPostIncB(A(0))); }\nVX_STEP(0x1002) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x1000); }"),
         "changes an address register"},
        {"marked loop that calls",
         routine("VX_STEP(0x1000) { VX_CALL(0x2000); }\n"
                 "VX_STEP(0x1004) { tstW(D(0)); }\nVX_STEP(0x1006) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x1000); }"),
         "calls, or changes an address register or memory"},
        {"marked dbra loop",
         routine("VX_STEP(0x1000) { tstW(var(kFade)); }\nVX_STEP(0x1002) { if (dbcc(kNE, D(1))) VX_WAIT_LOOP(0x1000); }"),
         "is no single operation"},
        {"unmarked loop reloading its register each pass",
         routine("VX_STEP(0x1000) { moveWEa(var(kKeys), D(0)); }\nVX_STEP(0x1002) { andWImm(3, D(0)); }\n"
                 "VX_STEP(0x1004) { cmpWEa(var(kOld), D(0)); }\nVX_STEP(0x1006) { if (branchTaken(kEQ)) VX_JUMP(0x1000); }"),
         "without VX_WAIT_LOOP"},
        {"unmarked loop with an exit to another routine",
         routine("VX_STEP(0x1000) { cmpBImm(27, var(kKey)); }\nVX_STEP(0x1002) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuit); }\n"
                 "VX_STEP(0x1004) { tstB(var(kKey)); }\nVX_STEP(0x1006) { if (branchTaken(kNE)) VX_JUMP(0x1000); }"),
         "without VX_WAIT_LOOP"},
        {"unmarked loop with its exit path laid inside it",
         routine("VX_STEP(0x1000) { cmpBImm(27, var(kKey)); }\nVX_STEP(0x1002) { if (branchTaken(kNE)) VX_JUMP(0x1008); }\n"
                 "VX_STEP(0x1004) { moveq(1, D(0)); }\nVX_STEP(0x1006) { VX_JUMP(0x1010); }\n"
                 "VX_STEP(0x1008) { moveBEa(var(kInput), D(0)); }\nVX_STEP(0x100A) { btstL(7, D(0)); }\n"
                 "VX_STEP(0x100C) { if (branchTaken(kEQ)) VX_JUMP(0x1000); }\nVX_STEP(0x1010) { VX_RETURN; }"),
         "without VX_WAIT_LOOP"},
        {"unmarked blitter wait",
         routine("VX_STEP(0x1000) { btstB(6, chip(kDmaconrOffset)); }\nVX_STEP(0x1002) { if (branchTaken(kNE)) VX_JUMP(0x1000); }"),
         nullptr},
        {"unmarked loop made by a macro",
         routine("WAIT_KEY(0x1000)", "#define WAIT_KEY(pc) \\\n    VX_STEP(pc) { tstB(var(kKey)); } \\\n"
                                     "    VX_STEP((pc) + 2) { if (branchTaken(kEQ)) VX_JUMP(pc); }\n"),
         "without VX_WAIT_LOOP"},
        {"unmarked loop at a named base",
         routine("VX_STEP(e) { tstB(var(kKey)); }\nVX_STEP(e + 2) { if (branchTaken(kEQ)) VX_JUMP(e + 0); }"),
         "without VX_WAIT_LOOP"},
        {"marked branch back to a return",
         routine("VX_STEP(0x1000) { VX_RETURN; }\nVX_STEP(0x1002) { tstW(D(6)); }\n"
                 "VX_STEP(0x1004) { if (branchTaken(kMI)) VX_WAIT_LOOP(0x1000); }"),
         "form no loop"},
        {"marked forward branch",
         routine(fadeWait + "VX_STEP(0x1002) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x1006); }\nVX_STEP(0x1006) {}"),
         "no earlier step"},
        {"marked loop whose only register is loaded by a constant",
         routine("VX_STEP(0x1000) { moveq(7, D(2)); }\nVX_STEP(0x1002) { subqW(1, D(2)); }\n"
                 "VX_STEP(0x1004) { if (branchTaken(kMI)) VX_WAIT_LOOP(0x1000); }"),
         "reads nothing another thread can change"},
        {"unmarked loop whose only register is loaded by a constant",
         routine("VX_STEP(0x1000) { moveq(7, D(2)); }\nVX_STEP(0x1002) { subqW(1, D(2)); }\n"
                 "VX_STEP(0x1004) { if (branchTaken(kMI)) VX_JUMP(0x1000); }"),
         nullptr},
        {"marked loop on a register the hook posts",
         routine("VX_STEP(0x1000) { tstW(D(0)); }\nVX_STEP(0x1002) { if (branchTaken(kMI)) VX_WAIT_LOOP(0x1000); }"),
         nullptr},
        {"comments are no steps",
         routine("// VX_STEP(0x0FFE) { tstB(var(kKey)); }\n" + fadeWait +
                 "VX_STEP(0x1002) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x1000); } /* VX_JUMP(0x1000) */"),
         nullptr},
    };
    for (const Case& c : cases) {
        // Each case is scanned on its own, so a macro defined in one fixture is not known to the
        // next.
        const std::vector<std::string> faults = scan(c.files).faults;
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << c.what << ":\n" << joined(faults);
        } else {
            // ASSERT rather than EXPECT, because faults[0] is read next and would not exist in an
            // empty list.
            ASSERT_EQ(faults.size(), 1u) << c.what << ":\n" << joined(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
        }
    }
}

}  // namespace
