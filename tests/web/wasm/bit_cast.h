// std::bit_cast for the differential driver where the C++ library lacks it
// (emscripten 3.1.6's libc++ 13); its compiler has the builtin.
#pragma once

#include <bit>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
