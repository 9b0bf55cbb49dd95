/*
 * Implements Like by compiling a pattern into a token list and then matching text against it.
 * compile turns each pattern character into a token, handing "[" lists to parseSet, and yields
 * nullopt for a malformed list so Like answers false. matchTokens walks text and tokens together,
 * remembering only the most recent "*" to resume from after a mismatch.
 */
#include "core/PatternMatch.h"

#include <optional>
#include <vector>

namespace horalume {

namespace {

struct Range {
    char16_t first;
    char16_t last;
};

struct Token {
    enum Kind { Literal, AnyRun, AnyOne, Digit, Set, Nothing };
    Token(Kind k, char16_t c = 0) : kind(k), literal(c) {}
    Kind kind;
    char16_t literal;
    bool negated = false;
    std::vector<Range> ranges;

    // AnyRun and Nothing never match a single character here; matchTokens handles AnyRun itself,
    // and compile drops Nothing.
    bool matches(char16_t c) const
    {
        switch (kind) {
        case Literal: return c == literal;
        case AnyOne: return true;
        case Digit: return c >= u'0' && c <= u'9';
        case Set: {
            bool inSet = false;
            for (const Range& r : ranges)
                inSet = inSet || (c >= r.first && c <= r.last);
            // negated flips the result, so "[!]", with no ranges, matches any one character.
            return inSet != negated;
        }
        case AnyRun:
        case Nothing: break;
        }
        return false;
    }
};

// Parses "[...]" starting after the "[" at pos; returns the token and moves pos past the "]".
std::optional<Token> parseSet(QStringView pattern, qsizetype& pos)
{
    Token token{Token::Set};
    if (pos < pattern.size() && pattern[pos] == u'!') {
        token.negated = true;
        ++pos;
    }
    const qsizetype listStart = pos;
    while (pos < pattern.size() && pattern[pos] != u']') {
        const char16_t c = pattern[pos].unicode();
        // A '-' counts as a range sign only between two members, so "[-a]" and "[a-]" treat it as
        // a literal; no ']' can be a member, because the first one closes the list.
        const bool hyphenInside = pos + 1 < pattern.size() && pattern[pos + 1] == u'-' && pos + 2 < pattern.size()
                                  && pattern[pos + 2] != u']';
        if (hyphenInside) {
            const char16_t last = pattern[pos + 2].unicode();
            // A backwards range such as "z-a" makes the whole pattern malformed.
            if (last < c)
                return std::nullopt;
            token.ranges.push_back({c, last});
            pos += 3;
        } else {
            token.ranges.push_back({c, c});
            ++pos;
        }
    }
    if (pos >= pattern.size())
        return std::nullopt; // unclosed "["
    ++pos;                   // past "]"
    // "[]" yields a Nothing token, which compile leaves out, so "a[]b" matches "ab".
    if (pos - 1 == listStart && !token.negated)
        return Token{Token::Nothing}; // "[]" stands for the empty text
    return token;
}

std::optional<std::vector<Token>> compile(QStringView pattern)
{
    std::vector<Token> tokens;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const char16_t c = pattern[pos++].unicode();
        switch (c) {
        case u'*':
            // Runs such as "**" collapse into one AnyRun, sparing matchTokens redundant
            // back-tracking points.
            if (tokens.empty() || tokens.back().kind != Token::AnyRun)
                tokens.push_back({Token::AnyRun});
            break;
        case u'?': tokens.push_back({Token::AnyOne}); break;
        case u'#': tokens.push_back({Token::Digit}); break;
        case u'[': {
            auto set = parseSet(pattern, pos);
            if (!set)
                return std::nullopt;
            if (set->kind != Token::Nothing)
                tokens.push_back(std::move(*set));
            break;
        }
        default: tokens.push_back({Token::Literal, c}); break;
        }
    }
    return tokens;
}

bool matchTokens(QStringView text, const std::vector<Token>& tokens)
{
    // Classic wildcard matching with one back-tracking point per "*": linear in practice, never recursive.
    size_t t = 0;
    qsizetype i = 0;
    std::optional<size_t> starToken;
    qsizetype starText = 0;
    while (i < text.size()) {
        // A "*" first matches nothing; its start in the text is kept for back-tracking.
        if (t < tokens.size() && tokens[t].kind == Token::AnyRun) {
            starToken = t++;
            starText = i;
        } else if (t < tokens.size() && tokens[t].matches(text[i].unicode())) {
            ++t;
            ++i;
        } else if (starToken) {
            t = *starToken + 1;
            i = ++starText;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "ab*" matches "ab"; an empty pattern leaves t at 0
    // and so matches only empty text.
    while (t < tokens.size() && tokens[t].kind == Token::AnyRun)
        ++t;
    return t == tokens.size();
}

} // namespace

bool Like(QStringView text, QStringView pattern)
{
    const auto tokens = compile(pattern);
    return tokens && matchTokens(text, *tokens);
}

bool IsValidPattern(QStringView pattern)
{
    return compile(pattern).has_value();
}

} // namespace horalume
