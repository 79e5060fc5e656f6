#pragma once
// A deterministic, realistic outline for benchmarks: about 5% top-level items, depths to 8,
// texts of 10 to 80 bytes of words, TAB indentation, CR LF line ends.
#include <cstdint>
#include <string>

std::string GenerateTree(std::int32_t items, std::uint32_t seed = 20240601);
