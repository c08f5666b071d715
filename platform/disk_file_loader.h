// The program's file loader: files on disk in the data folder and the user folder.
#pragma once

#include "platform/file_loader.h"

class DiskFileLoader final : public IFileLoader {
public:
    bool readDataFile(const std::string& name, std::vector<uint8_t>& data) override;
    bool writeDataFile(const std::string& name, const std::vector<uint8_t>& data) override;
    bool dataFileExists(const std::string& name) override;
    bool readUserFile(const std::string& name, std::vector<uint8_t>& data) override;
    bool writeUserFile(const std::string& name, const std::vector<uint8_t>& data) override;
    bool userFileExists(const std::string& name) override;
};
