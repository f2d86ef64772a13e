/*
 * Turns text with colour and bold tags, or plain text, into lines of styled runs. ParseMarkup
 * works in passes: Tokenize cuts the input into text and tag tokens, MatchTags marks the tags that
 * have a partner, and a final loop feeds the text to a RunBuilder while tracking the current
 * style. Tokens hold byte offsets rather than copies, so a tag without a partner can be put back
 * exactly as written. ParsePlain skips tokenizing and hands the whole text to the same builder,
 * which overwrites the caller's lines in place.
 */
#include "engine/ui/TextMarkup.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// Values are 0xRRGGBB, and as in CSS "green" is the darker 0x008000 while "lime" is full green.
// Keep the array size equal to the number of entries: a spare slot would still compile, but with
// an empty name that an empty value matches.
constexpr std::array<NamedColor, 19> kNamedColors{{{"red", 0xFF0000},
                                                   {"green", 0x008000},
                                                   {"blue", 0x0000FF},
                                                   {"yellow", 0xFFFF00},
                                                   {"white", 0xFFFFFF},
                                                   {"black", 0x000000},
                                                   {"orange", 0xFFA500},
                                                   {"cyan", 0x00FFFF},
                                                   {"magenta", 0xFF00FF},
                                                   {"grey", 0x808080},
                                                   {"gray", 0x808080},
                                                   {"lime", 0x00FF00},
                                                   {"purple", 0x800080},
                                                   {"brown", 0xA52A2A},
                                                   {"silver", 0xC0C0C0},
                                                   {"navy", 0x000080},
                                                   {"teal", 0x008080},
                                                   {"maroon", 0x800000},
                                                   {"olive", 0x808000}}};

// Counts the bytes between the brackets: the scan in Tokenize may stop at a '>' up to 41 bytes
// after the '<', which leaves a body of 40.
constexpr size_t kMaxTagLength = 40;  // longer "<...>" stretches are text, not tags

// Folds ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is not a hex digit, which ParseMarkupColor must check
// before combining two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class TokenKind { Text, OpenColor, CloseColor, OpenBold, CloseBold };

// A half-open byte range [begin, end) of the input, brackets included for a tag. ReadTag leaves
// the range at 0 for Tokenize to fill in; `color` matters only for OpenColor, and `matched` is set
// later by MatchTags.
struct Token {
    TokenKind kind;
    size_t begin;
    size_t end;
    Color color{};
    bool matched = false;
};

// Reads a tag body (between '<' and '>'); nothing when it is not a tag we understand.
std::optional<Token> ReadTag(std::string_view body) {
    if (EqualsIgnoreCase(body, "b")) return Token{TokenKind::OpenBold, 0, 0};
    if (EqualsIgnoreCase(body, "/b")) return Token{TokenKind::CloseBold, 0, 0};
    if (EqualsIgnoreCase(body, "/color")) return Token{TokenKind::CloseColor, 0, 0};
    constexpr std::string_view kColor = "color=";
    if (body.size() > kColor.size() && EqualsIgnoreCase(body.substr(0, kColor.size()), kColor)) {
        std::string_view value = body.substr(kColor.size());
        // Quotes are optional but must come as a pair; the size check keeps a lone '"' from
        // counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (const std::optional<Color> c = ParseMarkupColor(value)) return Token{TokenKind::OpenColor, 0, 0, *c};
    }
    return std::nullopt;
}

// The tokens cover the input in order without gaps: "a<b>c" gives text [0,1), OpenBold [1,4) and
// text [4,5). A '<' that starts no understood tag just stays part of the text around it.
void Tokenize(std::string_view text, std::vector<Token>& tokens) {
    size_t textStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = i + 1;
        // Stopping at another '<' lets a real tag follow a stray bracket: in "<<b>" the first '<'
        // stays text and the scan starts again at the second.
        while (close < text.size() && close - i <= kMaxTagLength && text[close] != '>' && text[close] != '<' &&
               text[close] != '\n') {
            ++close;
        }
        if (close >= text.size() || text[close] != '>') {
            ++i;
            continue;
        }
        std::optional<Token> tag = ReadTag(text.substr(i + 1, close - i - 1));
        if (!tag) {
            ++i;
            continue;
        }
        if (i > textStart) tokens.push_back({TokenKind::Text, textStart, i});
        tag->begin = i;
        tag->end = close + 1;
        tokens.push_back(*tag);
        i = close + 1;
        textStart = i;
    }
    if (textStart < text.size()) tokens.push_back({TokenKind::Text, textStart, text.size()});
}

// Pairs each closing tag with the nearest open tag of its kind; the rest stay literal.
void MatchTags(std::vector<Token>& tokens) {
    thread_local std::vector<size_t> open;  // kept between calls, as the parse's other lists
    open.clear();
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TokenKind k = tokens[i].kind;
        if (k == TokenKind::OpenColor || k == TokenKind::OpenBold) {
            open.push_back(i);
            continue;
        }
        if (k != TokenKind::CloseColor && k != TokenKind::CloseBold) continue;
        const TokenKind wanted = k == TokenKind::CloseColor ? TokenKind::OpenColor : TokenKind::OpenBold;
        // Searches from the innermost open tag and skips the other kind, so overlapping tags pair
        // up too: in "<b><color=red>x</b></color>" the "</b>" passes over the colour, which stays
        // in the list for its own closing tag.
        for (size_t j = open.size(); j-- > 0;) {
            if (tokens[open[j]].kind != wanted) continue;
            tokens[open[j]].matched = true;
            tokens[i].matched = true;
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(j));
            break;
        }
    }
}

// Builds lines of runs, starting a run whenever the style changes and a line at every '\n'. It
// writes over the lines and runs already there and drops what is left over at Finish, so parsing
// anew into the same lines keeps their storage (a label changing each frame allocates nothing).
class RunBuilder {
public:
    explicit RunBuilder(std::vector<TextLine>& lines) : lines_(&lines) { StartLine(); }

    void SetStyle(Color color, bool bold) {
        color_ = color;
        bold_ = bold;
    }
    // A run is created only when a character arrives, so tags around nothing leave no empty run,
    // and "a<b></b>c" becomes the single run "ac". The line is fetched anew for each character
    // because StartLine may reallocate the vector.
    void Append(std::string_view text) {
        for (char ch : text) {
            if (ch == '\n') {
                EndLine();
                StartLine();
                continue;
            }
            TextLine& line = (*lines_)[lineCount_ - 1];
            if (runCount_ == 0 || !(line[runCount_ - 1].color == color_) || line[runCount_ - 1].bold != bold_) {
                // A run left from an earlier parse is reset field by field, so its string keeps
                // its buffer.
                if (runCount_ < line.size()) {
                    TextRun& run = line[runCount_];
                    run.text.clear();
                    run.color = color_;
                    run.bold = bold_;
                } else {
                    line.push_back({std::string(), color_, bold_});
                }
                ++runCount_;
            }
            line[runCount_ - 1].text.push_back(ch);
        }
    }
    /// Drops the lines and runs the text no longer has.
    void Finish() {
        EndLine();
        lines_->resize(lineCount_);
    }

private:
    // Also called by the constructor, so there is at least one line: empty text gives one empty
    // line, and "a\n" gives two.
    void StartLine() {
        if (lineCount_ == lines_->size()) lines_->emplace_back();
        ++lineCount_;
        runCount_ = 0;
    }
    // Cuts off runs an earlier, longer content left in this line; without it old text would show
    // after the new.
    void EndLine() { (*lines_)[lineCount_ - 1].resize(runCount_); }

    std::vector<TextLine>* lines_;
    size_t lineCount_ = 0;
    size_t runCount_ = 0;
    Color color_{};
    bool bold_ = false;
};

}  // namespace

std::optional<Color> ParseMarkupColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 255 and is replaced only by a fourth pair of digits: "#FF8000" gives
        // 255, 128, 0, 255, and "#FF800080" gives alpha 128.
        int channels[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i / 2] = hi * 16 + lo;
        }
        return Color::FromRgb(channels[0], channels[1], channels[2], channels[3]);
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(value, named.name)) return Color::FromHex(named.rgb);
    }
    return std::nullopt;
}

void ParseMarkup(std::string_view text, Color base, std::vector<TextLine>& lines) {
    // Kept between calls so a parse in the steady state allocates nothing; one per thread, as
    // engines run on several.
    thread_local std::vector<Token> tokens;
    thread_local std::vector<Color> colors;
    tokens.clear();
    Tokenize(text, tokens);
    MatchTags(tokens);

    RunBuilder builder(lines);
    // The base colour sits at the bottom of the stack and is never popped, since a matched closing
    // tag has a matched opening one before it.
    colors.assign(1, base);
    int boldDepth = 0;
    builder.SetStyle(base, false);
    for (const Token& t : tokens) {
        // Unmatched tags are written out, brackets and all, in the style current at that point.
        if (t.kind == TokenKind::Text || !t.matched) {
            builder.Append(text.substr(t.begin, t.end - t.begin));
            continue;
        }
        switch (t.kind) {
            case TokenKind::OpenColor:
                colors.push_back(t.color);
                break;
            case TokenKind::CloseColor:
                colors.pop_back();
                break;
            case TokenKind::OpenBold:
                // A depth rather than a flag, so in "<b>a<b>b</b>c</b>" the "c" is still bold.
                ++boldDepth;
                break;
            case TokenKind::CloseBold:
                --boldDepth;
                break;
            case TokenKind::Text:
                break;
        }
        builder.SetStyle(colors.back(), boldDepth > 0);
    }
    builder.Finish();
}

std::vector<TextLine> ParseMarkup(std::string_view text, Color base) {
    std::vector<TextLine> lines;
    ParseMarkup(text, base, lines);
    return lines;
}

// Tags come out as ordinary characters here, so "<b>" is shown as typed.
void ParsePlain(std::string_view text, Color base, std::vector<TextLine>& lines) {
    RunBuilder builder(lines);
    builder.SetStyle(base, false);
    builder.Append(text);
    builder.Finish();
}

std::vector<TextLine> ParsePlain(std::string_view text, Color base) {
    std::vector<TextLine> lines;
    ParsePlain(text, base, lines);
    return lines;
}

}  // namespace engine
