#pragma once

#include <vector>

class TSerializacjaDanych;

namespace zefo::recordings {

// The collected petrol or gas map a recording carries in its file header, as
// four vectors of 256 values each (positions X, values Y).
struct MapVectors {
    std::vector<double>& x;
    std::vector<double>& y;
};

inline constexpr std::size_t kMapSlots = 256;

// Both maps must hold exactly kMapSlots points; throws std::runtime_error
// with `error` otherwise.
void CheckMapSizes(const MapVectors& petrol, const MapVectors& gas, const char* error);

// Table of 256 doubles indexed by position x 10, holding the value; a slot of
// 0.01 or less is empty.
void WriteDoubleTable(TSerializacjaDanych& stream, const MapVectors& map);
void ReadDoubleTable(TSerializacjaDanych& stream, const MapVectors& map);

// Table of 256 bytes indexed by the value rounded, holding the position in
// tenths.
void WriteByteTable(TSerializacjaDanych& stream, const MapVectors& map);
void ReadByteTable(TSerializacjaDanych& stream, const MapVectors& map);

} // namespace zefo::recordings
