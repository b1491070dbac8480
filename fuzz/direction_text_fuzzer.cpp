// DirectionText on six arbitrary coordinate texts and either decimal
// separator: it gives "(x/y/z)" with whole hundredths in the shortest form,
// or fails with Overflow or DivisionByZero. Anything else aborts.
#include "currency.h"
#include "direction.h"
#include "output_shape.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const char separator = input.ConsumeBool() ? ',' : '.';
    std::string texts[6];
    for (std::string& text : texts) {
        text = input.ConsumeRandomLengthString();
    }
    try {
        const std::string result =
            zarvel::DirectionText(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                                  std::string_view(&separator, 1));
        if (!zarvel::fuzz::IsDirectionText(result, separator)) {
            std::fprintf(stderr, "malformed direction text: '%s'\n", result.c_str());
            std::abort();
        }
    } catch (const zarvel::Overflow&) {
    } catch (const zarvel::DivisionByZero&) {
    }
    return 0;
}
