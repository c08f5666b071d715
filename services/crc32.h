// CRC-32 as IEEE 802.3 and zlib take it (reflected, polynomial 0x04C11DB7, start and final
// complement): the check value of level-start snapshots.
#pragma once

#include <cstddef>
#include <cstdint>

namespace services {

// Filled by buildCrc32Table.
extern uint32_t crc32Table[256];

// Fills crc32Table; later calls do nothing. crc32Of builds it too when nobody has yet.
void buildCrc32Table();

uint32_t crc32Of(const void* data, size_t size);

}  // namespace services
