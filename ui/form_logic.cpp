#include "form_logic.h"

#include "currency.h"
#include "direction.h"

namespace zarvel::ui {

std::string OutputText(const CoordinateTexts& coordinates, std::string_view decimalSeparator) {
    try {
        return DirectionText(coordinates[0], coordinates[1], coordinates[2], coordinates[3],
                             coordinates[4], coordinates[5], decimalSeparator);
    } catch (const ArithmeticFailure& failure) {
        return failure.what();
    }
}

} // namespace zarvel::ui
