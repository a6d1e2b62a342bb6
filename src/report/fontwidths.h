#pragma once

#include <array>
#include <cstdint>

namespace report {

/// The advance width of each WinAnsi byte in 1/1000 em.
using GlyphWidths = std::array<std::uint16_t, 256>;

/// The widths of the standard Helvetica face, or of Helvetica-Bold; 0 for a control byte.
const GlyphWidths& glyphWidths(bool bold);

} // namespace report
