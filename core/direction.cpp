/*
 * Turns two points given as text into the text of a unit vector. Coordinates become Currency
 * values first; the squared differences and the length are each rounded back to four places, so
 * those roundings carry into the result. Failures surface as exceptions from the conversions, the
 * checked arithmetic or Component.
 */
#include "direction.h"

#include "currency.h"

#include <cmath>

namespace zarvel {
namespace {

Currency CurrencyFromText(std::string_view text) {
    return CurrencyFromDouble(NumberFromText(text));
}

// Rounded to four places before it is summed.
Currency Square(Currency value) {
    // The square must fit Currency too, so a difference beyond about 30.37 million throws
    // Overflow.
    const double d = DoubleFromCurrency(value);
    return CurrencyFromDouble(d * d);
}

// The component in whole hundredths, as a Currency.
Currency Component(Currency difference, Currency length) {
    const double divisor = DoubleFromCurrency(length);
    // Distinct points can get here with length 0: a lone difference of 0.007 squares to 0.000049,
    // which rounds to no counts.
    if (divisor == 0.0) {
        throw DivisionByZero();
    }
    const double quotient = DoubleFromCurrency(difference) / divisor;
    // The quotient can pass 1: a lone 0.0122 squares to one count, so the length is 0.01 and this
    // gives 122.
    const std::int16_t hundredths = IntegerFromDouble(quotient * 100.0);
    return CurrencyFromDouble(hundredths / 100.0);
}

} // namespace

std::string DirectionText(std::string_view ax, std::string_view ay, std::string_view az,
                          std::string_view bx, std::string_view by, std::string_view bz,
                          std::string_view decimalSeparator) {
    const Currency pointA[] = {CurrencyFromText(ax), CurrencyFromText(ay), CurrencyFromText(az)};
    const Currency pointB[] = {CurrencyFromText(bx), CurrencyFromText(by), CurrencyFromText(bz)};
    const Currency dx = pointB[0] - pointA[0];
    const Currency dy = pointB[1] - pointA[1];
    const Currency dz = pointB[2] - pointA[2];

    const Currency zero;
    // Equal points must leave here, since their zero length would make Component throw.
    if (dx == zero && dy == zero && dz == zero) {
        return "(0/0/0)";
    }

    const Currency sx = Square(dx);
    const Currency sy = Square(dy);
    const Currency sz = Square(dz);
    const Currency sum = (sx + sy) + sz;
    const Currency length = CurrencyFromDouble(std::sqrt(DoubleFromCurrency(sum)));

    std::string text = "(";
    text += TextFromCurrency(Component(dx, length), decimalSeparator);
    text += '/';
    text += TextFromCurrency(Component(dy, length), decimalSeparator);
    text += '/';
    text += TextFromCurrency(Component(dz, length), decimalSeparator);
    text += ')';
    return text;
}

} // namespace zarvel
