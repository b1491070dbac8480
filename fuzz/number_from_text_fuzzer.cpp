// NumberFromText on arbitrary bytes: a finite double or Overflow. What it
// gives must also survive the conversions that follow it in the program.
#include "currency.h"
#include "output_shape.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    double number = 0.0;
    try {
        number = zarvel::NumberFromText(text);
    } catch (const zarvel::Overflow&) {
        return 0;
    }
    if (!std::isfinite(number)) {
        std::fprintf(stderr, "NumberFromText gave a non-finite value: %a\n", number);
        std::abort();
    }
    try {
        const std::string written = zarvel::TextFromCurrency(zarvel::CurrencyFromDouble(number));
        if (!zarvel::fuzz::IsCurrencyText(written, '.', 4)) {
            std::fprintf(stderr, "malformed currency text: '%s'\n", written.c_str());
            std::abort();
        }
    } catch (const zarvel::Overflow&) {
    }
    return 0;
}
