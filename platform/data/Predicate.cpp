/*
 * Turns a predicate format string into a tree of nodes and applies that tree in two ways: to
 * values in memory, or as an SQL condition with bound parameters. The parser fills in the
 * arguments while it reads, so the finished tree holds keys and constants but no specifiers. Both
 * uses walk the tree from its root without changing it. Null needs care in both, since SQL's
 * three-valued logic differs from the plain true and false used in memory.
 */
#include "platform/data/Predicate.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace platform {

// One node of the tree. Compare uses op, lhs and rhs; And, Or and Not use children; True and False
// use neither. A fresh node is True, which truePredicate and TRUEPREDICATE rely on.
struct Predicate::Node {
    enum class Kind { True, False, Compare, And, Or, Not };
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, In, Between, EndsWith };
    struct Operand {
        bool isKey = false;
        std::string key;
        Value constant;
    };

    Kind kind = Kind::True;
    Op op = Op::Equal;
    Operand lhs, rhs;
    std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using Node = Predicate::Node;

Error formatError(const std::string& why) {
    return Error(Predicate::kErrorDomain, Predicate::kInvalidFormatError, "Unable to parse the format string: " + why);
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Recursive descent over the format, one method per precedence level: parseOr calls parseAnd,
// which calls parseNot, then parsePrimary. So a = 1 OR b = 2 AND c = 3 becomes Or(a = 1, And(b =
// 2, c = 3)). The text and the arguments are not copied and must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const Array& arguments) : text_(text), arguments_(arguments) {}

    std::shared_ptr<const Node> parse() {
        auto node = parseOr();
        skipSpace();
        // The whole text must be used up: a = 1 b stops with the b at position 6 unread, which is
        // an error and not a shorter predicate.
        if (!failed() && pos_ != text_.size()) fail("unexpected text at " + std::to_string(pos_));
        return failed() ? nullptr : node;
    }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    // Only the first message is kept; failures met while the parser unwinds do not replace it. An
    // empty error_ means success, so why must not be empty.
    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    bool accept(std::string_view symbol) {
        skipSpace();
        if (text_.substr(pos_, symbol.size()) != symbol) return false;
        pos_ += symbol.size();
        return true;
    }
    // A keyword matches whole words only, in any case.
    bool acceptWord(std::string_view word) {
        skipSpace();
        std::size_t end = pos_;
        while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_')) ++end;
        // Only the text is put in capitals, so callers must pass word in capitals. Without a match
        // pos_ stays at the start of the word, ready for another keyword to be tried.
        if (upper(text_.substr(pos_, end - pos_)) != word) return false;
        pos_ = end;
        return true;
    }

    std::shared_ptr<const Node> combine(Node::Kind kind, std::vector<std::shared_ptr<const Node>> children) {
        if (children.size() == 1) return children.front();
        auto node = std::make_shared<Node>();
        node->kind = kind;
        node->children = std::move(children);
        return node;
    }
    std::shared_ptr<const Node> parseOr() {
        std::vector<std::shared_ptr<const Node>> parts{parseAnd()};
        while (!failed() && (acceptWord("OR") || accept("||"))) parts.push_back(parseAnd());
        return combine(Node::Kind::Or, std::move(parts));
    }
    std::shared_ptr<const Node> parseAnd() {
        std::vector<std::shared_ptr<const Node>> parts{parseNot()};
        while (!failed() && (acceptWord("AND") || accept("&&"))) parts.push_back(parseNot());
        return combine(Node::Kind::And, std::move(parts));
    }
    std::shared_ptr<const Node> parseNot() {
        skipSpace();
        // A != at this place is not a negation of =; it is left for parseOperand, which rejects
        // the ! as an unexpected character. NOT covers the next primary only: NOT a = 1 AND b = 2
        // is And(Not(a = 1), b = 2).
        if (acceptWord("NOT") || (text_.substr(pos_, 2) != "!=" && accept("!"))) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Not;
            node->children.push_back(parseNot());
            return node;
        }
        return parsePrimary();
    }
    std::shared_ptr<const Node> parsePrimary() {
        auto node = std::make_shared<Node>();
        if (accept("(")) {
            auto inner = parseOr();
            if (!accept(")")) fail("missing )");
            return inner;
        }
        if (acceptWord("TRUEPREDICATE")) return node;
        if (acceptWord("FALSEPREDICATE")) {
            node->kind = Node::Kind::False;
            return node;
        }
        node->kind = Node::Kind::Compare;
        node->lhs = parseOperand();
        if (failed()) return nullptr;
        if (accept("==") || accept("="))
            node->op = Node::Op::Equal;
        else if (accept("!=") || accept("<>"))
            node->op = Node::Op::NotEqual;
        else if (accept("<=") || accept("=<"))
            node->op = Node::Op::LessOrEqual;
        else if (accept(">=") || accept("=>"))
            node->op = Node::Op::GreaterOrEqual;
        else if (accept("<"))
            node->op = Node::Op::Less;
        else if (accept(">"))
            node->op = Node::Op::Greater;
        else if (acceptWord("IN"))
            node->op = Node::Op::In;
        else if (acceptWord("BETWEEN"))
            node->op = Node::Op::Between;
        else if (acceptWord("ENDSWITH"))
            node->op = Node::Op::EndsWith;
        else {
            fail("expected a comparison at " + std::to_string(pos_));
            return nullptr;
        }
        node->rhs = parseOperand();
        // Evaluation and SQL writing read the list without checking it, so its shape is settled
        // here: a constant array, from braces or a %@ argument, with exactly two bounds for
        // BETWEEN.
        if (node->op == Node::Op::In || node->op == Node::Op::Between) {
            if (node->rhs.isKey || !node->rhs.constant.isArray())
                fail("IN and BETWEEN need a list of values");
            else if (node->op == Node::Op::Between && node->rhs.constant.count() != 2)
                fail("BETWEEN needs two values");
        }
        return node;
    }

    // Hands out the arguments from left to right, one per specifier; those left over at the end
    // are not reported.
    const Value* nextArgument() {
        if (next_ >= arguments_.size()) {
            fail("fewer arguments than format specifiers");
            return nullptr;
        }
        return &arguments_[next_++];
    }

    Node::Operand parseOperand() {
        Node::Operand operand;
        skipSpace();
        if (pos_ >= text_.size()) {
            fail("missing operand");
            return operand;
        }
        const char c = text_[pos_];
        if (c == '%') {
            ++pos_;
            std::string spec;
            while (pos_ < text_.size() && text_[pos_] == 'l') spec += text_[pos_++];
            if (pos_ < text_.size()) spec += text_[pos_++];
            const Value* argument = nextArgument();
            if (!argument) return operand;
            // %K takes a non-empty string as it stands, so it can name an attribute that bare text
            // cannot, such as one called null or one with a dot in it.
            if (spec == "K") {
                if (!argument->isString() || argument->string().empty()) fail("%K needs an attribute name");
                operand.isKey = true;
                operand.key = argument->string();
            } else if (spec == "@") {
                operand.constant = *argument;
            } else if (spec == "d" || spec == "i" || spec == "ld" || spec == "lld" || spec == "u" || spec == "lu" ||
                       spec == "llu") {
                operand.constant = Value(argument->integerValue());
            } else if (spec == "f" || spec == "lf") {
                operand.constant = Value(argument->doubleValue());
            } else {
                fail("unknown format specifier %" + spec);
            }
            return operand;
        }
        if (c == '{') {
            ++pos_;
            Array items;
            // {} is valid and gives an empty list. Items are read by parseOperand itself, so a
            // list can mix literals, specifiers and nested lists.
            if (!accept("}")) {
                do {
                    Node::Operand item = parseOperand();
                    if (item.isKey) fail("a list holds constants only");
                    items.push_back(item.constant);
                } while (!failed() && accept(","));
                if (!accept("}")) fail("missing }");
            }
            operand.constant = Value(std::move(items));
            return operand;
        }
        if (c == '\'' || c == '"') {
            std::string text;
            ++pos_;
            while (pos_ < text_.size() && text_[pos_] != c) {
                // A backslash makes the next character literal, so 'it\'s' reads as it's, and \n
                // gives the letter n, not a line break.
                if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
                text += text_[pos_++];
            }
            if (pos_ >= text_.size()) fail("unterminated string");
            ++pos_;
            operand.constant = Value(std::move(text));
            return operand;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            std::size_t end = pos_ + 1;
            // A point or an exponent makes the number a double; plain digits stay a 64-bit
            // integer, which order compares exactly with another integer.
            bool real = c == '.';
            while (end < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[end])) || text_[end] == '.' ||
                                          text_[end] == 'e' || text_[end] == 'E')) {
                real = real || !std::isdigit(static_cast<unsigned char>(text_[end]));
                ++end;
            }
            const std::string number(text_.substr(pos_, end - pos_));
            pos_ = end;
            char* stop = nullptr;
            if (real)
                operand.constant = Value(std::strtod(number.c_str(), &stop));
            else
                operand.constant = Value(static_cast<std::int64_t>(std::strtoll(number.c_str(), &stop, 10)));
            // strtod and strtoll stop at the first character they cannot use: 1.2.3 stops before
            // .3 and a lone - stops at its start, so both are refused.
            if (!stop || *stop != '\0') fail("bad number " + number);
            return operand;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = pos_;
            while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_')) ++end;
            const std::string word(text_.substr(pos_, end - pos_));
            pos_ = end;
            const std::string keyword = upper(word);
            if (keyword == "NIL" || keyword == "NULL") return operand;
            if (keyword == "YES" || keyword == "TRUE")
                operand.constant = Value(true);
            else if (keyword == "NO" || keyword == "FALSE")
                operand.constant = Value(false);
            else {
                operand.isKey = true;
                operand.key = word;
            }
            return operand;
        }
        fail(std::string("unexpected character ") + c);
        return operand;
    }

    std::string_view text_;
    const Array& arguments_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0;
    std::string error_;
};

double numberOf(const Value& v) {
    if (v.isDate()) return v.dateValue()->timeIntervalSinceReferenceDate();
    return v.doubleValue();
}

bool isNumeric(const Value& v) { return v.isNumber() || v.isDate(); }

// Three-way order of two non-null values of comparable kinds; nullopt when they do not compare.
std::optional<int> order(const Value& a, const Value& b) {
    if (isNumeric(a) && isNumeric(b)) {
        // Two integers are compared as integers: as doubles, 9007199254740993 and 9007199254740992
        // would both be 9007199254740992 and seem equal.
        if (a.isInteger() && b.isInteger()) {
            const auto x = a.integerValue(), y = b.integerValue();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = numberOf(a), y = numberOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isString() && b.isString()) {
        const int c = a.string().compare(b.string());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.isData() && b.isData()) {
        if (a.data() == b.data()) return 0;
        return a.data() < b.data() ? -1 : 1;
    }
    return std::nullopt;
}

bool compare(Node::Op op, const Value& a, const Value& b) {
    if (op == Node::Op::In) {
        return std::any_of(b.array().begin(), b.array().end(),
                           [&](const Value& item) { return compare(Node::Op::Equal, a, item); });
    }
    if (op == Node::Op::EndsWith) {
        if (!a.isString() || !b.isString()) return false;
        // The values hand out copies: both are kept here for the comparison.
        const std::string text = *a.stringValue();
        const std::string end = *b.stringValue();
        // The size test must come first: for a suffix longer than the text the unsigned
        // subtraction would wrap round and compare would throw.
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
    if (op == Node::Op::Between) {
        // Both bounds are included, so 5 BETWEEN {5, 9} holds. A null value lies between no
        // bounds, because the ordering operators are false for null.
        return compare(Node::Op::GreaterOrEqual, a, b[std::size_t(0)]) && compare(Node::Op::LessOrEqual, a, b[std::size_t(1)]);
    }
    // Null equals only null and has no order: a null name passes name != 'x' but fails both name <
    // 'x' and name >= 'x'.
    if (a.isNull() || b.isNull()) {
        const bool same = a.isNull() && b.isNull();
        if (op == Node::Op::Equal) return same;
        if (op == Node::Op::NotEqual) return !same;
        return false;
    }
    // Values of different kinds have no order, so the text '5' against the number 5 is not equal
    // and also fails <, <=, > and >=.
    const auto o = order(a, b);
    switch (op) {
    case Node::Op::Equal: return o && *o == 0;
    case Node::Op::NotEqual: return !o || *o != 0;
    case Node::Op::Less: return o && *o < 0;
    case Node::Op::LessOrEqual: return o && *o <= 0;
    case Node::Op::Greater: return o && *o > 0;
    case Node::Op::GreaterOrEqual: return o && *o >= 0;
    default: return false;
    }
}

bool evaluateNode(const Node& node, const std::function<Value(const std::string&)>& valueForKey) {
    switch (node.kind) {
    case Node::Kind::True: return true;
    case Node::Kind::False: return false;
    case Node::Kind::Not: return !evaluateNode(*node.children.front(), valueForKey);
    case Node::Kind::And:
        // The walk stops at the first child that settles the result, so valueForKey may not be
        // called for every key.
        return std::all_of(node.children.begin(), node.children.end(),
                           [&](const auto& child) { return evaluateNode(*child, valueForKey); });
    case Node::Kind::Or:
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](const auto& child) { return evaluateNode(*child, valueForKey); });
    case Node::Kind::Compare: {
        auto resolve = [&](const Node::Operand& operand) { return operand.isKey ? valueForKey(operand.key) : operand.constant; };
        return compare(node.op, resolve(node.lhs), resolve(node.rhs));
    }
    }
    return false;
}

// A date is bound as seconds since the reference date, the same number numberOf uses in memory.
Value bindable(const Value& value) {
    if (value.isDate()) return Value(value.dateValue()->timeIntervalSinceReferenceDate());
    return value;
}

// Builds the condition text and collects its values in one walk from left to right, since ?
// parameters are filled by position. column and binds belong to the caller and must outlive the
// writer.
struct SQLWriter {
    const std::function<std::optional<std::string>(const std::string&)>& column;
    Array& binds;
    std::string error;

    std::string operand(const Node::Operand& operand) {
        if (operand.isKey) {
            auto name = column(operand.key);
            if (!name) {
                error = "no attribute named " + operand.key;
                // This NULL only lets the walk go on; sqlExpression discards the text once error
                // is set.
                return "NULL";
            }
            return *name;
        }
        if (operand.constant.isNull()) return "NULL";
        binds.push_back(bindable(operand.constant));
        return "?";
    }

    std::string write(const Node& node) {
        switch (node.kind) {
        case Node::Kind::True: return "1";
        case Node::Kind::False: return "0";
        // In SQL a < 5 is NULL when a is NULL, and NOT NULL is NULL again, so the row would be
        // dropped. COALESCE turns the NULL into 0 first and NOT then gives 1, as in evaluateNode,
        // where the comparison is false and its negation true.
        case Node::Kind::Not: return "(NOT COALESCE(" + write(*node.children.front()) + ", 0))";
        case Node::Kind::And:
        case Node::Kind::Or: {
            // The parentheses keep the tree's grouping: without them (a OR b) AND c would be read
            // by SQL as a OR (b AND c).
            std::string out = "(";
            for (std::size_t i = 0; i < node.children.size(); ++i) {
                if (i) out += node.kind == Node::Kind::And ? " AND " : " OR ";
                out += write(*node.children[i]);
            }
            return out + ")";
        }
        case Node::Kind::Compare: break;
        }
        const std::string lhs = operand(node.lhs);
        if (node.op == Node::Op::In) {
            const Array& items = node.rhs.constant.array();
            if (items.empty()) return "0";
            std::string out = "(" + lhs + " IN (";
            for (std::size_t i = 0; i < items.size(); ++i) {
                out += i ? ",?" : "?";
                binds.push_back(bindable(items[i]));
            }
            return out + "))";
        }
        if (node.op == Node::Op::Between) {
            const Array& bounds = node.rhs.constant.array();
            binds.push_back(bindable(bounds[0]));
            binds.push_back(bindable(bounds[1]));
            return "(" + lhs + " BETWEEN ? AND ?)";
        }
        // For ENDSWITH this text goes inside length(); the return below calls operand again, so
        // that a constant suffix is pushed a second time for its second ?.
        const std::string rhs = operand(node.rhs);
        // The suffix stays a bound value compared as text, so no character of it is a wildcard.
        if (node.op == Node::Op::EndsWith) return "(substr(" + lhs + ", -length(" + rhs + ")) = " + operand(node.rhs) + ")";
        switch (node.op) {
        // IS treats NULL as a plain value, as compare does: NULL IS NULL is true, where NULL =
        // NULL would be NULL and the row would not match. IS NOT likewise keeps rows with a NULL
        // name for name != 'x'.
        case Node::Op::Equal: return "(" + lhs + " IS " + rhs + ")";
        case Node::Op::NotEqual: return "(" + lhs + " IS NOT " + rhs + ")";
        case Node::Op::Less: return "(" + lhs + " < " + rhs + ")";
        case Node::Op::LessOrEqual: return "(" + lhs + " <= " + rhs + ")";
        case Node::Op::Greater: return "(" + lhs + " > " + rhs + ")";
        case Node::Op::GreaterOrEqual: return "(" + lhs + " >= " + rhs + ")";
        default: return "0";
        }
    }
};

} // namespace

Result<Predicate> Predicate::predicateWithFormat(std::string_view format, const Array& arguments) {
    Parser parser(format, arguments);
    auto root = parser.parse();
    // parse returns null exactly when it failed, so this test is enough. The nodes hold their own
    // keys and constants, so format and arguments need to live only for this call.
    if (!root) return formatError(parser.error());
    return Predicate(std::move(root));
}

Predicate Predicate::truePredicate() { return Predicate(std::make_shared<Node>()); }

bool Predicate::evaluate(const std::function<Value(const std::string&)>& valueForKey) const {
    return evaluateNode(*root_, valueForKey);
}

// binds is appended to, not cleared: the caller must already have pushed the values for any ? that
// comes earlier in its statement. On an error it may already hold some of this predicate's values.
Result<std::string> Predicate::sqlExpression(const std::function<std::optional<std::string>(const std::string&)>& column,
                                             Array& binds) const {
    SQLWriter writer{column, binds, {}};
    std::string sql = writer.write(*root_);
    if (!writer.error.empty()) return formatError(writer.error);
    return sql;
}

} // namespace platform
