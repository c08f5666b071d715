// The few cloud-file calls the input code needs; the application hands in the real cloud.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ICloudFiles {
public:
    virtual ~ICloudFiles() = default;
    // False when the file is missing or could not be read whole; `data` is then unspecified.
    virtual bool readCloudFile(const std::string& name, std::vector<uint8_t>& data) = 0;
    virtual bool writeCloudFile(const std::string& name, const void* data, size_t size) = 0;
};
