// Bytes the model file writer writes, as its tests expect them and as the
// model file reader's tests read them back: one copy, so that the two cannot
// drift. Each holds the one triangle of the writer's byte-exact test:
// P1 (0, 0, 0), P2 (1, 0, 0), P3 (0.1, 1, -2.5) with the normals
// N1 (0, 0, 1), N2 (0, 0.6, 0.8), N3 (-0.5, 0.1, 2.5).
#pragma once

#include <string>

#include "test_util.h"

namespace model_golden {

inline const std::string kPolygonTextHead = "TORVANE-model\nVersion-3.0\n1\n1 1 1\n";
inline const std::string kPolygonBinaryHead = "TORVANE-model\nVersion-3.0\n1\n1 1 0\n";

// The polygon text file: its head, then a three-normal record.
inline const std::string kPolygonText = hlm_test::lines({
    "TORVANE-model",
    "Version-3.0",
    "1",
    "1 1 1",
    "3",
    "0.000000 0.000000 0.000000",
    "1.000000 0.000000 0.000000",
    "0.100000 1.000000 -2.500000",
    "0.000000 0.000000 1.000000",
    "0.000000 0.600000 0.800000",
    "-0.500000 0.100000 2.500000",
});

// The same triangle with N1 alone.
inline const std::string kPolygonTextOneNormal = hlm_test::lines({
    "TORVANE-model",
    "Version-3.0",
    "1",
    "1 1 1",
    "1",
    "0.000000 0.000000 0.000000",
    "1.000000 0.000000 0.000000",
    "0.100000 1.000000 -2.500000",
    "0.000000 0.000000 1.000000",
});

// The binary polygon record: the normal count, then P1 P2 P3 N1 N2 N3 as
// big-endian doubles.
inline const std::string kPolygonBinaryRecord = hlm_test::unhex(
    "03"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "3F F0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "3F B9 99 99 99 99 99 9A 3F F0 00 00 00 00 00 00 C0 04 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3F F0 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 3F E3 33 33 33 33 33 33 3F E9 99 99 99 99 99 9A"
    "BF E0 00 00 00 00 00 00 3F B9 99 99 99 99 99 9A 40 04 00 00 00 00 00 00");
inline const std::string kPolygonBinary = kPolygonBinaryHead + kPolygonBinaryRecord;
// The one-normal record is the three-normal record cut after N1.
inline const std::string kPolygonBinaryOneNormal =
    kPolygonBinaryHead + "\x01" + kPolygonBinaryRecord.substr(1, 96);

// The STL text file: the facet normal is N1.
inline const std::string kStlText = hlm_test::lines({
    "solid part_name",
    "   facet normal 0.000000 0.000000 1.000000",
    "      outer loop",
    "         vertex 0.000000 0.000000 0.000000",
    "         vertex 1.000000 0.000000 0.000000",
    "         vertex 0.100000 1.000000 -2.500000",
    "      endloop",
    "   endfacet",
    "endsolid",
});

// The binary STL file: the 80-byte title, the count (little-endian) and the
// record: N1 P1 P2 P3 as little-endian floats and two zero bytes.
inline const std::string kStlTitle =
    std::string("Halmor generated STL binary polygon file") + std::string(40, '\0');
inline const std::string kStlBinaryRecord = hlm_test::unhex(
    "00 00 00 00 00 00 00 00 00 00 80 3F"
    "00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 80 3F 00 00 00 00 00 00 00 00"
    "CC CC CC 3D 00 00 80 3F 00 00 20 C0"
    "00 00");
inline const std::string kStlBinary = kStlTitle + hlm_test::unhex("01 00 00 00") + kStlBinaryRecord;

}  // namespace model_golden
