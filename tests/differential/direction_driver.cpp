// Runs the program's own computations on cases read from stdin, one per line,
// and writes one result line per case, for comparison with a second,
// independent implementation. Texts travel as "x" + hex bytes so that any
// byte (blanks, NUL, non-ASCII) survives; doubles as the hex of their bits.
//
//   direction SEP AX AY AZ BX BY BZ  -> text x<hex> | Overflow | DivisionByZero
//   number TEXT                      -> double <bits> | Overflow
//   currency BITS                    -> count <n> | Overflow
//   double COUNT                     -> double <bits>
//   add COUNT COUNT, subtract ...    -> count <n> | Overflow
//   integer BITS                     -> integer <n> | Overflow
//   text COUNT SEP                   -> text x<hex>
#include "currency.h"
#include "direction.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zarvel;

// The views point into the caller's line, which must outlive them and stay unchanged. Blanks
// separate and are dropped, so "add  1 2" with two blanks still gives three fields, and a field
// can never be empty.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        // Without a further blank, find gives npos, which min turns into the length, so the last
        // field is taken like the others.
        const std::size_t end = std::min(line.find(' '), line.size());
        if (end > 0) {
            fields.push_back(line.substr(0, end));
        }
        // Steps over the field and its blank. The cap matters at the end: for "ab", end + 1 is 3
        // but only 2 characters are left, and remove_prefix may not go past them.
        line.remove_prefix(std::min(end + 1, line.size()));
    }
    return fields;
}

// The whole field has to be the number: "12a", an empty field, a leading plus and a value out of
// Integer's range all throw. In base 16 no "0x" is accepted.
template <typename Integer> Integer ParseInteger(std::string_view field, int base = 10) {
    Integer value{};
    const auto [end, error] =
        std::from_chars(field.data(), field.data() + field.size(), value, base);
    if (error != std::errc() || end != field.data() + field.size()) {
        throw std::invalid_argument("bad number field: " + std::string(field));
    }
    return value;
}

std::string DecodeText(std::string_view field) {
    // The "x" plus two digits per byte makes a valid length odd. A lone "x" is the empty text,
    // which could not travel as an empty field because SplitFields drops those.
    if (field.empty() || field.front() != 'x' || field.size() % 2 != 1) {
        throw std::invalid_argument("bad text field: " + std::string(field));
    }
    std::string text;
    for (std::size_t pos = 1; pos < field.size(); pos += 2) {
        text += static_cast<char>(ParseInteger<unsigned char>(field.substr(pos, 2), 16));
    }
    return text;
}

std::string EncodeText(std::string_view text) {
    constexpr std::string_view hexDigits = "0123456789abcdef";
    std::string field = "x";
    for (const char c : text) {
        // A plain char may be signed, and a negative value would give a wrong index. Byte 0xe9
        // gives 14 and 9, hence "e9".
        const auto byte = static_cast<unsigned char>(c);
        field += hexDigits[byte >> 4];
        field += hexDigits[byte & 0xf];
    }
    return field;
}

double DecodeDouble(std::string_view field) {
    return std::bit_cast<double>(ParseInteger<std::uint64_t>(field, 16));
}

std::string EncodeDouble(double value) {
    char digits[17] = {};
    const auto written =
        std::to_chars(digits, digits + 16, std::bit_cast<std::uint64_t>(value), 16);
    // to_chars writes no leading zeros, so they are put in front to make 16 digits: 0.0 comes out
    // as "0" and gets 15 more, while 1.0 already fills all 16 as 3ff0000000000000.
    return std::string(16 - static_cast<std::size_t>(written.ptr - digits), '0') +
           std::string(digits, written.ptr);
}

Currency DecodeCurrency(std::string_view field) {
    return Currency::fromCount(ParseInteger<std::int64_t>(field));
}

// The count includes the operation's own name, and the message reads fields[0], so the list must
// not be empty.
void ExpectFields(const std::vector<std::string_view>& fields, std::size_t count) {
    if (fields.size() != count) {
        throw std::invalid_argument("wrong number of fields for " + std::string(fields[0]));
    }
}

// Needs at least one field, which main makes sure of. What the computations throw passes through
// here and becomes a result, or ends the run, in main.
std::string Evaluate(const std::vector<std::string_view>& fields) {
    const std::string_view operation = fields[0];
    if (operation == "direction") {
        ExpectFields(fields, 8);
        std::string texts[7];
        for (std::size_t i = 0; i < 7; ++i) {
            texts[i] = DecodeText(fields[i + 1]);
        }
        // The separator comes first on the input line but last in the call, hence texts[0] at the
        // end.
        return "text " + EncodeText(DirectionText(texts[1], texts[2], texts[3], texts[4], texts[5],
                                                  texts[6], texts[0]));
    }
    if (operation == "number") {
        ExpectFields(fields, 2);
        return "double " + EncodeDouble(NumberFromText(DecodeText(fields[1])));
    }
    if (operation == "currency") {
        ExpectFields(fields, 2);
        return "count " + std::to_string(CurrencyFromDouble(DecodeDouble(fields[1])).count());
    }
    if (operation == "double") {
        ExpectFields(fields, 2);
        return "double " + EncodeDouble(DoubleFromCurrency(DecodeCurrency(fields[1])));
    }
    if (operation == "add" || operation == "subtract") {
        ExpectFields(fields, 3);
        const Currency lhs = DecodeCurrency(fields[1]);
        const Currency rhs = DecodeCurrency(fields[2]);
        return "count " + std::to_string((operation == "add" ? lhs + rhs : lhs - rhs).count());
    }
    if (operation == "integer") {
        ExpectFields(fields, 2);
        return "integer " + std::to_string(IntegerFromDouble(DecodeDouble(fields[1])));
    }
    if (operation == "text") {
        ExpectFields(fields, 3);
        return "text " +
               EncodeText(TextFromCurrency(DecodeCurrency(fields[1]), DecodeText(fields[2])));
    }
    throw std::invalid_argument("unknown operation: " + std::string(operation));
}

} // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string output;
    while (std::getline(std::cin, line)) {
        // These views refer to line and hold only until the next getline overwrites it.
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty()) {
            continue;
        }
        try {
            // Evaluate finishes before anything is appended, so a throw leaves no half result in
            // front of the word added below.
            output += Evaluate(fields);
        } catch (const Overflow&) {
            output += "Overflow";
        } catch (const DivisionByZero&) {
            output += "DivisionByZero";
        } catch (const std::invalid_argument& badCase) {
            // A malformed case is an error in the input, not a result: the run ends with 2, and
            // results still waiting in output are not written. This handler has to stand before
            // the one for std::exception, its base class.
            std::cerr << "direction_driver: " << badCase.what() << '\n';
            return 2;
        } catch (const std::exception& failure) {
            // Anything else the program throws is a difference worth showing.
            output += "unexpected " + EncodeText(failure.what());
        }
        output += '\n';
        // Results go out in blocks of a little over 65536 bytes instead of line by line.
        if (output.size() > (1 << 16)) {
            std::cout << output;
            output.clear();
        }
    }
    std::cout << output << std::flush;
    // Checked after the flush, so that a failed write shows in the exit code.
    return std::cout ? 0 : 1;
}
