// The number parser on any text, under both separator conventions: no crash; a number it
// reads is finite, and the texts FormatNumber and GeneralNumber make of it read back (the
// general form exactly).
#include "core/water/units.h"
#include "core/common/utilities.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool comma = data[0] & 1;
    SetLocaleSeparators(comma ? ',' : '.', comma ? '.' : ',');
    InitUnits();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::optional<double> typed = ReadTypedNumber(text);
    const std::optional<double> v = ReadLocaleNumber(text);
    if (typed && !std::isfinite(*typed)) std::abort();
    if (!v) return 0;
    if (!std::isfinite(*v)) std::abort();
    const std::optional<double> shown = ReadLocaleNumber(FormatNumber(*v));
    if (!shown || !std::isfinite(*shown)) std::abort();
    const std::optional<double> general = ReadLocaleNumber(GeneralNumber(*v));
    if (!general || *general != *v) std::abort();
    return 0;
}
